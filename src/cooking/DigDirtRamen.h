#pragma once
// A scripted dig that needs no input: the shovel moves to where the digging
// starts (0.3 s), hides, and the dig animation "Shovel_soil" plays in its
// place; any event of that animation removes the dirt (with the dig sound).
// 0.6 s later the animation moves to the shovel's end point (0.3 s, InBack),
// the shovel reappears there, the animation hides and the step ends: 1.2 s
// after the start, whatever the player does.
//
// Without shovel or animation the dirt (when set) is removed and the step
// ends at once; without anything to dig it logs an error and ends at once
// too, so that a level never waits for a dig that cannot happen.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Delegate.h"
#include "engine/tween/Tween.h"
#include "sequence/TweenEventModel.h"

namespace engine {
class SkeletonAnimation;
}

namespace game {

class DraggableItem;

class DigDirtRamen : public InteractiveItem {
  ENGINE_OBJECT(DigDirtRamen, InteractiveItem)
 public:
  static constexpr float kMoveIn = 0.3f, kDig = 0.6f, kMoveOut = 0.3f;

  engine::Ref<DraggableItem> m_Shovel;
  engine::Ref<engine::GameObject> m_Dirt;
  engine::Ref<engine::SkeletonAnimation> m_AnimDig;
  std::shared_ptr<engine::AudioClip> m_DigSound;  // optional
  engine::Ref<engine::Transform> m_ShovelStartDig, m_ShovelEndMove;

  void Start() override;
  void OnDestroy() override;
  engine::Routine IETween() override;
  void PlayAction() override;
  // An event of the dig animation: the dirt goes.
  void HandleEvent();
  void OnEndInterativeTask() override;

  static void Reflect(engine::TypeBuilder<DigDirtRamen>& t);

 private:
  void Subscribe();
  engine::tween::Sequence m_Sequence;
  engine::DelegateHandle m_EventHandle;
  bool m_Ended = false;
};

}  // namespace game
