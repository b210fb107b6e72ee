#pragma once
// Marks an object that exists only in test mode: when it wakes, its object
// stays on only while TEST_MODE is on.
#include "engine/core/Script.h"

namespace game {

class UITest : public engine::Script {
  ENGINE_OBJECT(UITest, engine::Script)
 public:
  void Awake() override;
  static void Reflect(engine::TypeBuilder<UITest>&) {}
};

}  // namespace game
