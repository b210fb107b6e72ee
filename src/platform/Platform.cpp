#include "platform/Platform.h"

namespace platform {

void ResetAll() {
  Services::Reset();
  EventLog::Reset();
  MaxSdk::Reset();
  ResetFirebase();
  AppsFlyer::Reset();
  FB::Reset();
  AndroidBridge::Reset();
  Device::Reset();
  Permission::Reset();
  AndroidNotificationCenter::Reset();
  Haptics::Reset();
}

}  // namespace platform
