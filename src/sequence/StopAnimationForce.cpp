/*
 * Resets a skeleton's pose and clears its tracks together, since a track left in place could pose
 * it again.
 */
#include "sequence/StopAnimationForce.h"

#include "engine/core/Serialize.h"

namespace game {

void StopAnimationForce::PlayAction() {
  if (!ske || !ske->Skeleton()) return;
  ske->Skeleton()->SetToSetupPose();
  ske->AnimationState()->ClearTracks();
}

void StopAnimationForce::Reflect(engine::TypeBuilder<StopAnimationForce>& t) {
  t.Field("ske", &StopAnimationForce::ske);
}

ENGINE_REGISTER(StopAnimationForce)

}  // namespace game
