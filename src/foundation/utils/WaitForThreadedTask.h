#pragma once
// A custom wait for timed routines: constructing it runs a task on a new
// thread; the waiting routine resumes in the first frame after the task has
// returned. A task that throws is logged and still releases its waiter. The
// world that started a task waits for it when the world is torn down.
#include <atomic>
#include <functional>
#include <memory>

namespace game {

class WaitForThreadedTask {
 public:
  explicit WaitForThreadedTask(std::function<void()> task);
  bool keepWaiting() const { return m_Running->load(std::memory_order_acquire); }
  bool isRunning() const { return keepWaiting(); }

 private:
  std::shared_ptr<std::atomic<bool>> m_Running;
};

}  // namespace game
