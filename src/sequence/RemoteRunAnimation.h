#pragma once
// A step action that plays a list of animations on a skeleton from its setup
// pose: the first replaces what its track plays, every later one is queued
// on its own track after that track's last entry.
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "sequence/TweenEventModel.h"

namespace game {

// One animation of a RemoteRunAnimation list.
struct RemoteAnimationStep {
  std::string name;
  int track = 0;
  bool loop = false;
  static void Reflect(engine::TypeBuilder<RemoteAnimationStep>& t);
};

class RemoteRunAnimation : public TweenEventModel {
  ENGINE_OBJECT(RemoteRunAnimation, TweenEventModel)
 public:
  engine::Ref<engine::SkeletonAnimation> m_SkeletonAnimation;
  std::vector<RemoteAnimationStep> m_ListAnimStep;
  engine::Ref<engine::SkeletonGraphic> m_SkeletonGraphic;  // not read

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<RemoteRunAnimation>& t);
};

}  // namespace game
