#pragma once
// The handle of a roll station: forwards presses and releases on its collider.
#include <functional>

#include "engine/core/Script.h"

namespace game {

class RollCreamHandle : public engine::Script {
  ENGINE_OBJECT(RollCreamHandle, engine::Script)
 public:
  std::function<void()> onStartCkickHandle;
  std::function<void()> onEndHoldHandle;

  void OnMouseDown() override {
    if (onStartCkickHandle) onStartCkickHandle();
  }
  void OnMouseUp() override {
    if (onEndHoldHandle) onEndHoldHandle();
  }

  static void Reflect(engine::TypeBuilder<RollCreamHandle>&) {}
};

}  // namespace game
