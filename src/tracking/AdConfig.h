#pragma once
// The ad-network configuration model: per format, a list of networks with
// their weights, ad ids and names; CompareAdType orders them heaviest first.
// AdNetworkMgr is the network factory, which has no networks.
#include <cstdint>
#include <string>
#include <vector>

namespace tracking {

struct MyAdType {
  static constexpr int32_t ADMOB = 0, UNITY = 1, IRONSOURCE = 2, APPLOVIN = 3, FACEBOOK = 4;
  int32_t adType = ADMOB;
  float weight = 0;
  std::string adID;
  std::string name;

  // The network's short name for types 0 to 4; "null" for any other type.
  std::string GetNetWorkName() const;
};

// Heavier first: (y.weight - x.weight) x 1000, truncated, so weights closer
// than 0.001 compare equal.
struct CompareAdType {
  int Compare(const MyAdType& x, const MyAdType& y) const;
  // A strict ordering for sorts built on Compare.
  bool operator()(const MyAdType& x, const MyAdType& y) const { return Compare(x, y) < 0; }
};

struct AdConfig {
  std::vector<MyAdType> reward_video;
  std::vector<MyAdType> banner;
  std::vector<MyAdType> interstitial;
};

class AdController;

class AdNetworkMgr {
 public:
  // The controller of a network: none, for every type.
  static AdController* GetAdController(int adType);
};

}  // namespace tracking
