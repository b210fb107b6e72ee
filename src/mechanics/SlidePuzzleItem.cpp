/*
 * Registers the marker type with the engine and holds nothing else.
 */
#include "mechanics/SlidePuzzleItem.h"

#include "engine/core/Serialize.h"

namespace game {

ENGINE_REGISTER(SlidePuzzleItem)

}  // namespace game
