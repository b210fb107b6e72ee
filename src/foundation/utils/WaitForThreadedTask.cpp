#include "foundation/utils/WaitForThreadedTask.h"

#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "foundation/utils/SimpleLog.h"

namespace game {
namespace {
// The task threads still to be joined, kept by the world that started them:
// tearing the world down (a test's end, the program's) waits for its tasks
// instead of pulling the state they use away under them.
class TaskThreads : public engine::WorldSystem {
 public:
  ~TaskThreads() {
    std::vector<Entry> all;
    {
      std::lock_guard lock(m_Mutex);
      all.swap(m_Threads);
    }
    for (auto& e : all)
      if (e.thread.joinable()) e.thread.join();
  }
  void Add(std::thread thread, std::shared_ptr<std::atomic<bool>> running) {
    std::vector<Entry> done;
    {
      std::lock_guard lock(m_Mutex);
      // Finished tasks are joined here, so the list stays short.
      for (auto it = m_Threads.begin(); it != m_Threads.end();) {
        if (!it->running->load(std::memory_order_acquire)) {
          done.push_back(std::move(*it));
          it = m_Threads.erase(it);
        } else {
          ++it;
        }
      }
      m_Threads.push_back({std::move(thread), std::move(running)});
    }
    for (auto& e : done) e.thread.join();
  }

 private:
  struct Entry {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> running;
  };
  std::mutex m_Mutex;
  std::vector<Entry> m_Threads;
};

TaskThreads& Threads() {
  if (auto* world = engine::World::CurrentOrNull()) return world->GetSystem<TaskThreads>();
  static TaskThreads outsideAnyWorld;
  return outsideAnyWorld;
}
}  // namespace

WaitForThreadedTask::WaitForThreadedTask(std::function<void()> task)
    : m_Running(std::make_shared<std::atomic<bool>>(true)) {
  auto& threads = Threads();
  threads.Add(std::thread([running = m_Running, task = std::move(task)] {
                try {
                  if (task) task();
                } catch (const std::exception& e) {
                  SimpleLog::LogError("Threaded task failed: " + std::string(e.what()));
                } catch (...) {
                  SimpleLog::LogError("Threaded task failed with an unknown error");
                }
                running->store(false, std::memory_order_release);
              }),
              m_Running);
}

}  // namespace game
