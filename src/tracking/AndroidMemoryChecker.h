#pragma once
// Asks the studio's Android memory plugin how much memory remains and
// compares it with a threshold (MB). The plugin and activity handles are
// looked up once and kept for the life of the process.
#include <functional>

#include "platform/Android.h"

namespace tracking {

class AndroidMemoryChecker {
 public:
  // True when the remaining memory is at most weakMemThreshold; then also
  // invokes s_OnLowMemory when it is set.
  static bool IsDeviceWeak(int weakMemThreshold);
  // False whenever the plugin or the activity cannot be reached or anything throws.
  static bool CheckLowFreeMemoryOnNativeFunction(int weakMemThreshold);

  static inline std::function<void()> s_OnLowMemory;

  // Forgets the cached handles (tests, a fresh run).
  static void ResetCache();

 private:
  static inline platform::AndroidJavaObject _AndroidMemoryCheckClass;
  static inline bool _HasClass = false;
  static inline platform::AndroidJavaObject _AndroidMemoryCheckInstance;
  static inline platform::AndroidJavaObject _currentActivity;
};

}  // namespace tracking
