#pragma once
// Work handed to the main thread from any thread. Posted work runs in the
// frame's routine pass (after due routines), in the order it was posted.
// Delayed work waits the given seconds of real time (realtimeSinceStartup).
#include <functional>

namespace engine {

class MainThread {
 public:
  // Runs `fn` on the main thread in the next routine pass (safe from any thread).
  static void Post(std::function<void()> fn);
  // Runs `fn` on the main thread once `realSeconds` of real time have passed.
  static void PostDelayed(double realSeconds, std::function<void()> fn);
  // Runs everything due now; called by the world once a frame. Exceptions
  // escaping a task are logged and do not stop the others.
  static void RunDue();
  // The calling thread is the one bound as the main thread.
  static bool IsMainThread();
  // Marks the calling thread as the main thread (the world does this).
  static void BindToCurrentThread();
  // Drops every posted task without running it.
  static void Clear();
  // Tasks posted and not run yet.
  static size_t pending();
};

}  // namespace engine
