#pragma once
// A cutting line of the roll ice cream game: while armed, the carried
// spatula touching the line asks the controller to cut it; the cut hides the
// spatula, plays "Cut_Cream" on the cut skeleton and, when that ends, shows
// the spatula again and reports the line done (it cannot be cut again).
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/Script.h"

namespace engine {
class Animator;
class AudioClip;
class Collider2D;
class SkeletonAnimation;
}  // namespace engine

namespace game {

class RollCreamDraggableItem;

class RollCreamCutting : public engine::Script {
  ENGINE_OBJECT(RollCreamCutting, engine::Script)
 public:
  static constexpr float kSoundDelay = 0.5f;  // scaled seconds after the cut starts

  bool ACTIVE = false;  // the line can be cut
  engine::Ref<engine::SkeletonAnimation> m_AnimCut;  // shown only while cutting
  engine::Delegate<RollCreamCutting*> onTriggerCutting;
  engine::Delegate<> onCuttingDone;
  engine::Ref<RollCreamDraggableItem> m_Knife;  // the spatula
  std::shared_ptr<engine::AudioClip> m_SoundCutCream;
  engine::Ref<engine::Animator> m_Animator;  // states "None" and "Cut" (optional)

  // Armed; the animator shows "None".
  void StartActive();
  void DoActive() { ACTIVE = true; }
  // The spatula hides, the cut plays, its sound 0.5 s later.
  void StartShowCutting();
  // The spatula shows again, the line is done and reports it.
  void OnCuttingDone();
  // The carried spatula's drag collider touching the armed line.
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  static void Reflect(engine::TypeBuilder<RollCreamCutting>& t);
};

}  // namespace game
