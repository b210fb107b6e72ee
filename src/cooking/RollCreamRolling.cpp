/*
 * Registers the component type, which reflects no fields of its own.
 */
#include "cooking/RollCreamRolling.h"

#include "engine/core/Serialize.h"

namespace game {
ENGINE_REGISTER(RollCreamRolling)
}  // namespace game
