/*
 * Queues functions from any thread and runs the due ones when RunDue is called. One mutex guards
 * the queue and is held only while tasks are added, sorted out, counted or dropped. The tasks
 * themselves run with it released.
 */
#include "engine/core/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
struct Task {
  double due;
  uint64_t seq;
  std::function<void()> fn;
};
std::mutex g_Mutex;
std::vector<Task> g_Tasks;
uint64_t g_Seq = 0;
std::thread::id g_Main = std::this_thread::get_id();
}  // namespace

void MainThread::Post(std::function<void()> fn) { PostDelayed(0, std::move(fn)); }

// With the clock at 10, a delay of 2 is due at 12; a delay of zero or less gives due 0, and an
// empty function is dropped.
void MainThread::PostDelayed(double realSeconds, std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard lock(g_Mutex);
  // Reading the clock from another thread is a benign race on a double the
  // main thread writes; a task posted "now" is due at the next pass anyway.
  g_Tasks.push_back({realSeconds > 0 ? Time::realtimeSinceStartup + realSeconds : 0.0, ++g_Seq, std::move(fn)});
}

void MainThread::RunDue() {
  std::vector<Task> due;
  {
    std::lock_guard lock(g_Mutex);
    double now = Time::realtimeSinceStartup;
    std::vector<Task> keep;
    // Both lists keep posting order, so of two due tasks the one posted first runs first, even if
    // its time came later.
    for (auto& t : g_Tasks) (t.due <= now ? due : keep).push_back(std::move(t));
    g_Tasks.swap(keep);
  }
  // Works on a local list without the lock, so a task may post again; that work waits for the next
  // RunDue.
  for (auto& t : due) {
    try {
      t.fn();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Main-thread task failed: ") + e.what());
    } catch (...) {
      Debug::LogError("Main-thread task failed: unknown exception");
    }
  }
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == g_Main; }
void MainThread::BindToCurrentThread() { g_Main = std::this_thread::get_id(); }

void MainThread::Clear() {
  std::lock_guard lock(g_Mutex);
  g_Tasks.clear();
}

size_t MainThread::pending() {
  std::lock_guard lock(g_Mutex);
  return g_Tasks.size();
}

}  // namespace engine
