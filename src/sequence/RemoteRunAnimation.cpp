/*
 * Restarts a skeleton on a new list of animations, dropping whatever was playing or queued on its
 * tracks.
 */
#include "sequence/RemoteRunAnimation.h"

#include "engine/core/Serialize.h"

namespace game {

void RemoteAnimationStep::Reflect(engine::TypeBuilder<RemoteAnimationStep>& t) {
  t.Field("name", &RemoteAnimationStep::name)
      .Field("track", &RemoteAnimationStep::track)
      .Field("loop", &RemoteAnimationStep::loop);
}

void RemoteRunAnimation::PlayAction() {
  if (!m_SkeletonAnimation || !m_SkeletonAnimation->AnimationState()) return;
  auto* state = m_SkeletonAnimation->AnimationState();
  state->ClearTracks();
  // Clearing tracks leaves the skeleton in its last pose, so without this reset, parts the new
  // animations do not key would keep old values.
  m_SkeletonAnimation->Skeleton()->SetToSetupPose();
  bool first = true;
  // With A and B on track 0 and C on track 1, B waits for A, while C finds its track empty and
  // starts alongside A.
  for (auto& step : m_ListAnimStep) {
    if (first)
      state->SetAnimation(step.track, step.name, step.loop);
    else
      state->AddAnimation(step.track, step.name, step.loop, 0);
    first = false;
  }
}

void RemoteRunAnimation::Reflect(engine::TypeBuilder<RemoteRunAnimation>& t) {
  t.Field("m_SkeletonAnimation", &RemoteRunAnimation::m_SkeletonAnimation)
      .Field("m_ListAnimStep", &RemoteRunAnimation::m_ListAnimStep)
      .Field("m_SkeletonGraphic", &RemoteRunAnimation::m_SkeletonGraphic);
}

ENGINE_REGISTER(RemoteRunAnimation)

}  // namespace game
