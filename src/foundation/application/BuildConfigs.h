#pragma once
// The packaged build configuration ("BuildConfigs"): version numbers,
// ad-unit identifiers, vendor keys and links. Values come from the packaged
// asset; vendor keys may instead come from the vendor settings file, so that
// no key lives in the repository.
#include <array>
#include <memory>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Resources.h"

namespace game {

enum class AdBannerPosition { Top = 0, Bottom = 1 };
ENGINE_ENUM(AdBannerPosition, {AdBannerPosition::Top, "Top"}, {AdBannerPosition::Bottom, "Bottom"})

class BuildConfigs : public engine::Asset {
 public:
  int CONFIG_VERSION = 1;
  int CLIENT_VERSION = 1;
  int BUILD_NUMBER = 2;

  std::string AdmobAppOpenAdAndroid, AdmobAppOpenAdIOS;
  std::string MaxInterAndroid, MaxRewardAndroid, MaxBannerAndroid, MaxBannerMRECAndroid, MaxAppOpenAndroid;
  std::string MaxInterAndroid_LowDevice, MaxRewardAndroid_LowDevice, MaxBannerAndroid_LowDevice,
      MaxBannerMRECAndroid_LowDevice, MaxAppOpenAndroid_LowDevice;
  std::string MaxInterIOS, MaxRewardIOS, MaxBannerIOS, MaxBannerMRECIOS, MaxAppOpenIOS;
  AdBannerPosition m_BannerPosition = AdBannerPosition::Bottom;
  AdBannerPosition m_MRECBannerPosition = AdBannerPosition::Bottom;

  std::string IronSrcKeyAndroid, IronSrcKeyIOS, OneSignalKey, AdjustKey, AdjustDeeplinkToken,
      AdjustDeeplinkSeasonEventToken, AppsFlyerDevKey, AppsFlyerAppID;
  std::array<int, 5> AdjustSecrets{0, 0, 0, 0, 0};

  std::string URL_DISCORD, URL_FANPAGE;
  // Scheme and host of the content-bundle server (empty: none).
  std::string ASSET_SERVER;
  std::string URL_STORE_IOS = "https://apps.apple.com/us/app/";
  // The access code that unlocks the hidden test mode (empty: it cannot be
  // unlocked). Compared exactly; never logged.
  std::string TEST_MODE_ACCESS_CODE;

  // The loaded asset, cached on first use; null when it is missing.
  static std::shared_ptr<BuildConfigs> NullableInstance();
  static void ResetInstance();
  int GetVersionCode() const { return 10000000 + CONFIG_VERSION * 10000 + CLIENT_VERSION * 100 + BUILD_NUMBER; }
};

// The platform's build-number text; empty on Android.
struct GetBuildNum {
  static std::string GetIOSBuildNum() { return ""; }
};

}  // namespace game
