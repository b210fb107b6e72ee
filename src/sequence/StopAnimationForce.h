#pragma once
// A step action that returns a skeleton to its setup pose and clears its
// tracks.
#include "engine/skeleton/SkeletonAnimation.h"
#include "sequence/TweenEventModel.h"

namespace game {

class StopAnimationForce : public TweenEventModel {
  ENGINE_OBJECT(StopAnimationForce, TweenEventModel)
 public:
  engine::Ref<engine::SkeletonAnimation> ske;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<StopAnimationForce>& t);
};

}  // namespace game
