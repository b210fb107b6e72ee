/*
 * Registers an empty marker script, so templates can carry it.
 */
#include "cooking/RollCreamKnife.h"

#include "engine/core/Serialize.h"

namespace game {
ENGINE_REGISTER(RollCreamKnife)
}  // namespace game
