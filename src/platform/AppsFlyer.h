#pragma once
// Attribution service stand-in in the shape the attribution wrapper calls.
// After startSDK the listener gets the services file's conversion data (or
// its failure), then the app-open attribution (or its failure), on the main
// thread after the latency. In-app events and ad revenue sent while the SDK
// runs are appended to the vendor-event log. Main thread only.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"

namespace platform {

// Event values and additional revenue values: text pairs, sent in the order given.
using AppsFlyerValues = std::vector<std::pair<std::string, std::string>>;

class IAppsFlyerConversionData {
 public:
  virtual ~IAppsFlyerConversionData() = default;
  virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void onConversionDataFail(const std::string& error) = 0;
  virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

struct AppsFlyerConsent {
  bool isUserSubjectToGDPR = false;
  bool hasConsentForDataUsage = false;
  bool hasConsentForAdsPersonalization = false;
  static AppsFlyerConsent ForGDPRUser(bool dataUsage, bool adsPersonalization) { return {true, dataUsage, adsPersonalization}; }
  static AppsFlyerConsent ForNonGDPRUser() { return {false, false, false}; }
};

enum class MediationNetwork { ApplovinMax, GoogleAdMob, IronSource };
ENGINE_ENUM(MediationNetwork, {MediationNetwork::ApplovinMax, "ApplovinMax"},
            {MediationNetwork::GoogleAdMob, "GoogleAdMob"}, {MediationNetwork::IronSource, "IronSource"})

struct AFAdRevenueData {
  std::string monetizationNetwork;
  MediationNetwork mediationNetwork = MediationNetwork::ApplovinMax;
  std::string currencyIso4217Code = "USD";
  double eventRevenue = 0;
};

class AppsFlyer {
 public:
  static void setCustomerUserId(const std::string& id);
  static void setIsDebug(bool debug);
  // The listener must outlive the SDK's use of it (until stopSDK or Reset).
  static void initSDK(const std::string& devKey, const std::string& appId, IAppsFlyerConversionData* listener);
  static void setConsentData(const AppsFlyerConsent& consent);
  static void startSDK();
  static void stopSDK(bool isStopped);
  static bool isSDKStopped();
  static void sendEvent(const std::string& eventName, const AppsFlyerValues& eventValues);
  static void logAdRevenue(const AFAdRevenueData& data, const AppsFlyerValues& additionalParameters);
  static std::string getAppsFlyerId();
  static void AFLog(const std::string& methodName, const std::string& message);

  static std::string CustomerUserId();
  static AppsFlyerConsent Consent();
  static void Reset();
};

}  // namespace platform
