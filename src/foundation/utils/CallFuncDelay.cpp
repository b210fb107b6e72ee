/*
 * Runs delayed actions as coroutines on a single persistent runner object. CallFunc fetches or
 * creates the runner through getInstance, and ICallFunc waits on the chosen clock before calling
 * the action.
 */
#include "foundation/utils/CallFuncDelay.h"

#include "engine/core/Serialize.h"
#include "engine/core/World.h"

namespace game {

CallFuncDelay* CallFuncDelay::getInstance() {
  if (instance) return instance.get();
  if (auto* found = engine::World::Current().FindObjectOfType<CallFuncDelay>()) {
    instance = found;
    return found;
  }
  // Awake of the new component sets instance, which the next line returns.
  engine::GameObject::Create("CallFuncDelay")->AddComponent<CallFuncDelay>();
  return instance.get();
}

void CallFuncDelay::Awake() {
  // A second runner destroys its own object, so the first stays in charge.
  if (instance && instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
  gameObject()->SetName("CallFuncDelay");
}

engine::Coroutine CallFuncDelay::CallFunc(float delay, bool isRealTime, std::function<void()> function) {
  return getInstance()->DoCallFunc(delay, isRealTime, std::move(function));
}

engine::Coroutine CallFuncDelay::DoCallFunc(float delay, bool isRealTime, std::function<void()> function) {
  return StartCoroutine(ICallFunc(delay, isRealTime, std::move(function)));
}

// The action is taken by value so that the coroutine owns it after the caller has returned.
engine::Routine CallFuncDelay::ICallFunc(float delay, bool isRealTime, std::function<void()> function) {
  if (isRealTime)
    co_await engine::RealSeconds{delay};
  else
    co_await engine::Seconds{delay};
  if (function) {
    try {
      function();
    } catch (...) {
      // Dropped: a failing delayed action must not stop the others.
    }
  }
}

ENGINE_REGISTER(CallFuncDelay)

}  // namespace game
