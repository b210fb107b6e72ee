#pragma once
// A marker that roll ice cream templates may carry; it does nothing.
#include "engine/core/Script.h"

namespace game {

class RollCreamRolling : public engine::Script {
  ENGINE_OBJECT(RollCreamRolling, engine::Script)
 public:
  static void Reflect(engine::TypeBuilder<RollCreamRolling>&) {}
};

}  // namespace game
