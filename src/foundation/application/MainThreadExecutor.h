#pragma once
// A locked queue that hands actions from any thread to the frame loop: each
// frame the whole queue is taken under the lock and its actions run outside
// it, in order, so an action may queue more (they run in the next frame).
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Script.h"

namespace game {

class MainThreadExecutor : public engine::Script {
  ENGINE_OBJECT(MainThreadExecutor, engine::Script)
 public:
  static inline engine::Ref<MainThreadExecutor> instance;

  // Makes the executor object (kept across scenes) when none is alive.
  static void Initialize();
  static bool IsActive() { return static_cast<bool>(instance); }
  // Any thread.
  static void ExecuteInUpdate(std::function<void()> action);
  static void InvokeInUpdate(engine::Delegate<> events);
  // Queued actions not yet run (tests, diagnostics).
  static size_t Pending();
  static void ClearQueue();

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  static inline std::mutex s_Lock;
  static inline std::vector<std::function<void()>> adEventsQueue;
  // Read without the lock as a quick test, so it is atomic.
  static inline std::atomic<bool> adEventsQueueEmpty{true};
};

}  // namespace game
