#pragma once
// A marker that roll ice cream templates may carry; it does nothing.
#include "engine/core/Script.h"

namespace game {

class RollCreamKnife : public engine::Script {
  ENGINE_OBJECT(RollCreamKnife, engine::Script)
 public:
  static void Reflect(engine::TypeBuilder<RollCreamKnife>&) {}
};

}  // namespace game
