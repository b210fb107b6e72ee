#pragma once
// A step action that sets the animation speed of a skeleton and of a UI
// skeleton (0 freezes, 1 is normal speed).
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "sequence/TweenEventModel.h"

namespace game {

class SetTimescaleAnimation : public TweenEventModel {
  ENGINE_OBJECT(SetTimescaleAnimation, TweenEventModel)
 public:
  engine::Ref<engine::SkeletonAnimation> m_SkeletionAnimation;
  engine::Ref<engine::SkeletonGraphic> m_SkeletionGraphic;
  float m_TimeScale = 0;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<SetTimescaleAnimation>& t);
};

}  // namespace game
