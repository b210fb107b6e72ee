#pragma once
// Template names of ScratchMode; include from .cpp files only.
#include "engine/core/Serialize.h"
#include "mechanics/ScratchCard.h"

namespace game {
ENGINE_ENUM(ScratchMode, {ScratchMode::Erase, "Erase"}, {ScratchMode::Restore, "Restore"})
}  // namespace game
