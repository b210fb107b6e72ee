/*
 * Registers a component type whose empty Reflect exposes no fields.
 */
#include "sequence/PlaySkeletonAnim.h"

#include "engine/core/Serialize.h"

namespace game {

void PlaySkeletonAnim::Reflect(engine::TypeBuilder<PlaySkeletonAnim>&) {}

ENGINE_REGISTER(PlaySkeletonAnim)

}  // namespace game
