#include "tracking/AdConfig.h"

namespace tracking {

std::string MyAdType::GetNetWorkName() const {
  switch (adType) {
    case ADMOB:
      return "admob";
    case UNITY:
      return "unity";
    case IRONSOURCE:
      return "ironsource";
    case APPLOVIN:
      return "applovin";
    case FACEBOOK:
      return "facebook";
    default:
      return "null";
  }
}

int CompareAdType::Compare(const MyAdType& x, const MyAdType& y) const {
  return static_cast<int>((y.weight - x.weight) * 1000);
}

AdController* AdNetworkMgr::GetAdController(int) { return nullptr; }

}  // namespace tracking
