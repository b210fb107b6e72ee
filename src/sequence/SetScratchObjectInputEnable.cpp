/*
 * Registers a step action that has no fields of its own.
 */
#include "sequence/SetScratchObjectInputEnable.h"

#include "engine/core/Serialize.h"

namespace game {

void SetScratchObjectInputEnable::Reflect(engine::TypeBuilder<SetScratchObjectInputEnable>&) {}

ENGINE_REGISTER(SetScratchObjectInputEnable)

}  // namespace game
