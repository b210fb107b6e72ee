#pragma once
// Every stand-in of the platform layer, and one call that puts them all back
// to their start-of-run state (tests, and a fresh run in one process).
#include "platform/Android.h"
#include "platform/AppsFlyer.h"
#include "platform/EventLog.h"
#include "platform/Facebook.h"
#include "platform/Firebase.h"
#include "platform/Haptics.h"
#include "platform/MaxSdk.h"
#include "platform/Notifications.h"
#include "platform/Services.h"
#include "platform/VendorSettings.h"

namespace platform {

void ResetAll();

}  // namespace platform
