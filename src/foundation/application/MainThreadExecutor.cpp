/*
 * Lets any thread queue work for the frame loop. Producers append under the lock, and Update takes
 * the batch and runs it on the engine's thread. The queue is static, so actions can be added
 * before Initialize and wait until an executor is updating.
 */
#include "foundation/application/MainThreadExecutor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"

namespace game {

void MainThreadExecutor::Initialize() {
  if (instance) return;
  instance = engine::GameObject::Create("MainThreadExecutor")->AddComponent<MainThreadExecutor>();
}

void MainThreadExecutor::ExecuteInUpdate(std::function<void()> action) {
  std::lock_guard<std::mutex> lock(s_Lock);
  adEventsQueue.push_back(std::move(action));
  // Cleared under the same lock as the append, so flag and queue agree whenever the lock is free.
  adEventsQueueEmpty = false;
}

void MainThreadExecutor::InvokeInUpdate(engine::Delegate<> events) {
  ExecuteInUpdate([events = std::move(events)] { events.Invoke(); });
}

size_t MainThreadExecutor::Pending() {
  std::lock_guard<std::mutex> lock(s_Lock);
  return adEventsQueue.size();
}

void MainThreadExecutor::ClearQueue() {
  std::lock_guard<std::mutex> lock(s_Lock);
  adEventsQueue.clear();
  adEventsQueueEmpty = true;
}

void MainThreadExecutor::Awake() { engine::Object::DontDestroyOnLoad(gameObject()); }

void MainThreadExecutor::Update() {
  // Saves locking on idle frames; an action queued just after this test waits for the next one.
  if (adEventsQueueEmpty) return;
  std::vector<std::function<void()>> actions;
  {
    std::lock_guard<std::mutex> lock(s_Lock);
    actions.swap(adEventsQueue);
    adEventsQueueEmpty = true;
  }
  for (auto& action : actions)
    if (action) action();
}

void MainThreadExecutor::OnDisable() {
  // Only the registered executor clears the reference, so disabling another leaves it intact.
  if (instance.get() == this) instance = nullptr;
}

ENGINE_REGISTER(MainThreadExecutor)

}  // namespace game
