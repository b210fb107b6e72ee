#include "foundation/utils/WaitForThreadedTask.h"

#include <exception>
#include <string>
#include <thread>

#include "foundation/utils/SimpleLog.h"

namespace game {

WaitForThreadedTask::WaitForThreadedTask(std::function<void()> task)
    : m_Running(std::make_shared<std::atomic<bool>>(true)) {
  std::thread([running = m_Running, task = std::move(task)] {
    try {
      if (task) task();
    } catch (const std::exception& e) {
      SimpleLog::LogError("Threaded task failed: " + std::string(e.what()));
    } catch (...) {
      SimpleLog::LogError("Threaded task failed with an unknown error");
    }
    running->store(false, std::memory_order_release);
  }).detach();
}

}  // namespace game
