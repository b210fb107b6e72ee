#pragma once
// A component that level templates may carry; it does nothing.
#include "engine/core/Script.h"

namespace game {

class DragMultiWithoutSequence : public engine::Script {
  ENGINE_OBJECT(DragMultiWithoutSequence, engine::Script)
};

}  // namespace game
