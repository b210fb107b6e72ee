#include "tracking/AndroidMemoryChecker.h"

#include "foundation/application/ApplicationConfig.h"
#include "foundation/utils/SimpleLog.h"

namespace tracking {

bool AndroidMemoryChecker::IsDeviceWeak(int weakMemThreshold) {
  bool weak = CheckLowFreeMemoryOnNativeFunction(weakMemThreshold);
  if (weak && s_OnLowMemory) s_OnLowMemory();
  return weak;
}

bool AndroidMemoryChecker::CheckLowFreeMemoryOnNativeFunction(int weakMemThreshold) {
  try {
    if (_AndroidMemoryCheckInstance.IsNull()) {
      if (!_HasClass) {
        _AndroidMemoryCheckClass = platform::AndroidJavaClass(platform::AndroidBridge::MemoryPluginClass);
        _HasClass = true;
      }
      _AndroidMemoryCheckInstance = _AndroidMemoryCheckClass.Call<platform::AndroidJavaObject>("instance");
    }
    if (_currentActivity.IsNull()) {
      platform::AndroidJavaClass player(platform::AndroidBridge::PlayerClass);
      _currentActivity = player.GetStatic<platform::AndroidJavaObject>("currentActivity");
    }
    if (_AndroidMemoryCheckInstance.IsNull() || _currentActivity.IsNull()) {
      if (game::ApplicationConfig::SHOW_LOG) game::SimpleLog::Log("remainMemory nullllll");
      return false;
    }
    auto remain = _AndroidMemoryCheckInstance.Call<int64_t>("GetAndroidRemainMemory", _currentActivity);
    if (game::ApplicationConfig::SHOW_LOG) game::SimpleLog::Log("remainMemory: " + std::to_string(remain));
    return remain <= weakMemThreshold;
  } catch (...) {
    return false;
  }
}

void AndroidMemoryChecker::ResetCache() {
  _AndroidMemoryCheckClass = {};
  _HasClass = false;
  _AndroidMemoryCheckInstance = {};
  _currentActivity = {};
}

}  // namespace tracking
