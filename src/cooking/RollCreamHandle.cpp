/*
 * Registers the handle script with the engine; its handlers are inline.
 */
#include "cooking/RollCreamHandle.h"

#include "engine/core/Serialize.h"

namespace game {
ENGINE_REGISTER(RollCreamHandle)
}  // namespace game
