/*
 * Registers the component with the engine and adds no behaviour.
 */
#include "mechanics/DragMultiWithoutSequence.h"

#include "engine/core/Serialize.h"

namespace game {
ENGINE_REGISTER(DragMultiWithoutSequence)
}  // namespace game
