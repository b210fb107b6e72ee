#pragma once
// Runs an action once after a delay in scaled or real time, on one runner
// object that survives scene changes.
#include <functional>

#include "engine/core/Script.h"

namespace game {

class CallFuncDelay : public engine::Script {
  ENGINE_OBJECT(CallFuncDelay, engine::Script)
 public:
  static inline engine::Ref<CallFuncDelay> instance;
  static CallFuncDelay* getInstance();

  // The action runs in a later frame, never inside this call; a delay counted
  // in scaled time stands still at time scale 0. An action that throws is
  // dropped; the other calls go on.
  static engine::Coroutine CallFunc(float delay, bool isRealTime, std::function<void()> function);
  engine::Coroutine DoCallFunc(float delay, bool isRealTime, std::function<void()> function);
  engine::Routine ICallFunc(float delay, bool isRealTime, std::function<void()> function);

  void Awake() override;
};

}  // namespace game
