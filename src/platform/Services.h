#pragma once
// The services file: how the vendor-service stand-ins behave in this run
// (fill rates, latencies, failures, remote-config values, conversion data,
// login result, device state). JSON in the data folder, "services.json"
// unless another path is set; the format is documented in
// docs/services-file.md. A missing file gives the defaults (ads fill,
// nothing fails); a malformed or unreadable one is reported once, naming the
// file and the field (or what kept it from being read), and the defaults
// are used.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/EnumNames.h"

namespace platform {

struct AdFormatConfig {
  double fillRate = 1.0;           // share of loads that fill, 0..1
  double loadLatency = 0.5;        // seconds from load to loaded / load failed
  std::vector<int> failureCodes{204};  // codes of unfilled loads, used in turn
  int displayFailureCode = 0;      // non-zero: every show fails with this code
  double adLength = 5.0;           // seconds a full-screen ad runs
  double closeEarlyAfter = -1;     // >= 0: the player closes the ad after this many seconds
  bool playerClicks = false;       // the player clicks the ad halfway through
  double revenue = 0.001;          // per impression, USD
  std::string revenuePrecision = "estimated";
  std::string networkName = "StandInNetwork";
  float height = 0;                // dp of banners and MRECs; 0: the format's usual height
  std::string rewardLabel = "coins";
  int rewardAmount = 1;
};

struct AdsConfig {
  double initLatency = 0.2;
  double showLatency = 0.05;
  AdFormatConfig banner, mrec, interstitial, rewarded, appOpen;
};

enum class PermissionAnswer { Granted, Denied, DeniedAndDontAskAgain };
// As the services file names the answers.
ENGINE_ENUM(PermissionAnswer, {PermissionAnswer::Granted, "granted"}, {PermissionAnswer::Denied, "denied"},
            {PermissionAnswer::DeniedAndDontAskAgain, "deniedAndDontAskAgain"})

struct DeviceConfig {
  std::optional<engine::NetworkReachability> reachability;  // applied when the file is loaded
  float batteryLevel = 1.0f;
  int sdkInt = 34;
  std::string release = "14";
  float density = 2.0f;
  bool tablet = false;
  std::string secureId;       // empty: a per-install random id
  std::string advertisingId;  // empty: a per-install random id
  bool limitAdTracking = false;
  bool notificationPermissionGranted = false;
  PermissionAnswer permissionAnswer = PermissionAnswer::Granted;
};

struct AnalyticsConfig {
  std::string dependencyStatus = "Available";
  std::string projectId = "stand-in-project";
};

struct RemoteConfigConfig {
  std::map<std::string, std::string> values;  // remote values as text
  std::string url;                            // non-empty: fetch the values from here
  std::string fetchFailure = "none";          // none | error | throttled
  double fetchLatency = 0.3;
  double throttleSeconds = 60;
};

struct AttributionConfig {
  std::string conversionData = R"({"af_status":"Organic","is_first_launch":true})";  // JSON object text
  std::string conversionDataFailure;       // non-empty: the conversion-data failure callback instead
  std::string appOpenAttribution;          // JSON object text; empty: no app-open attribution
  std::string appOpenAttributionFailure;   // non-empty: the app-open failure callback instead
};

struct SocialConfig {
  bool initSucceeds = true;
  std::string loginResult = "success";  // success | cancelled | error
  std::string userId = "100000000000001";
  bool loggedIn = false;                // a login kept from an earlier run
};

struct ServicesConfig {
  double latency = 0.1;  // default callback delay, real seconds
  uint32_t seed = 1;     // fill decisions
  DeviceConfig device;
  AdsConfig ads;
  AnalyticsConfig analytics;
  RemoteConfigConfig remoteConfig;
  AttributionConfig attribution;
  SocialConfig social;
};

class Services {
 public:
  // "<data folder>/services.json" unless a path was set.
  static std::string Path();
  static void SetPath(const std::string& path);  // empty: back to the default
  // Reads the file; false when it was malformed or could not be read (the
  // defaults are then used).
  static bool Load();
  // Parses text as a services file; throws std::runtime_error naming the field.
  static ServicesConfig Parse(const std::string& text);
  // The configuration in use (loaded on first use). Safe from any thread.
  static std::shared_ptr<const ServicesConfig> Get();
  static void Set(ServicesConfig config);
  // Fill decisions; main thread.
  static std::mt19937& Rng();
  static void Reset();
};

}  // namespace platform
