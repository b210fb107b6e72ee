#include "tracking/KravelAdsManager.h"

#include "engine/core/Log.h"
#include "platform/Android.h"
#include "platform/MaxSdk.h"

namespace tracking {

void KravelAdsManager::SetupTestENV() {
  platform::Device::RequestAdvertisingIdentifierAsync(
      [](const std::string& id, bool trackingEnabled, const std::string& error) {
        // The identifier is personal: the log shows only its last characters.
        std::string masked = id.size() > 4 ? std::string(id.size() - 4, '*') + id.substr(id.size() - 4) : id;
        engine::Debug::Log("AdvertisingId " + masked + " " + (trackingEnabled ? "True" : "False") + " " + error);
        SetTestDevice(id);
      });
}

void KravelAdsManager::SetTestDevice(const std::string& advertisingId) {
  platform::MaxSdk::SetTestDeviceAdvertisingIdentifiers({advertisingId});
}

}  // namespace tracking
