#pragma once
// The studio's advertisement front: test-environment support.
#include <string>

namespace tracking {

class KravelAdsManager {
 public:
  // Asks for the device's advertising identifier and registers it as the
  // mediation SDK's test device.
  static void SetupTestENV();
  static void SetTestDevice(const std::string& advertisingId);
};

}  // namespace tracking
