#pragma once
// Plays a skeletal animation only while the player holds the dragged
// object after picking it up on the target: it takes over the hold step's
// pick-up and release callbacks (assigned), queues the animation at time
// scale 0 when it wakes, and plays (1) or pauses (0) it at those moments.
#include <string>

#include "engine/core/Script.h"

namespace engine {
class SkeletonAnimation;
}

namespace game {

class InteractiveItem;

class RunAnimationByDragProgress : public engine::Script {
  ENGINE_OBJECT(RunAnimationByDragProgress, engine::Script)
 public:
  engine::Ref<InteractiveItem> m_DragHold;  // a hold step offering HoldProgressSource
  engine::Ref<engine::SkeletonAnimation> m_Anim;
  std::string anim_name;
  float progress = 0;

  void Awake() override;
  void PlayAnim();
  void PauseAnim();
  static void Reflect(engine::TypeBuilder<RunAnimationByDragProgress>& t);
};

}  // namespace game
