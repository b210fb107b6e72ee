#pragma once
// The SDK's analytics event model: an event object is filled by its poster
// and posted once. While the analytics service is not ready, posted events
// wait in a queue that the service flushes later; a flush computes their
// parameters at that time.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsNames.h"
#include "sdk/analytics/LogParameter.h"
#include "sdk/core/AttributionService.h"
#include "sdk/core/Kernel.h"

namespace sdk::Pelvo {

using ParamList = std::vector<LogParameter>;

class BasePelvoAnalyticLog : public std::enable_shared_from_this<BasePelvoAnalyticLog> {
 public:
  virtual ~BasePelvoAnalyticLog() = default;

  // The attribution flag used when a queued event is sent later.
  bool PostAf = false;

  virtual std::string EventName() const = 0;
  // Sends the event, or queues it while the analytics service is not ready.
  // The object must be owned by a shared_ptr (the queue keeps it).
  virtual void Post(bool logAf = false, int debugLog = 0);
  std::shared_ptr<BasePelvoAnalyticLog> SetExtraParameter(std::vector<LogParameter> extra);

  static network_connect_type GetConnectionType();
  static bool IsInternetConnection();

 protected:
  // May answer nullopt, which counts as empty.
  virtual std::optional<ParamList> GetParameters() = 0;
  virtual void LogAf(const ParamList& params);

 private:
  void OnScreenLog(const std::string& eventName, const ParamList& params);
  std::optional<std::vector<LogParameter>> _extra;
};

// Level and phase (int min: not set).
class PelvoLogBasic : public BasePelvoAnalyticLog {
 public:
  static constexpr int NotSet = -2147483647 - 1;
  int level = NotSet;
  int phase = NotSet;
  virtual ParamList BaseLogs();

 protected:
  virtual std::string SetUserPropertyLevel() { return std::to_string(ParameterLevelValue()); }
  virtual int ParameterLevelValue() const { return level; }
};

class PelvoLogBasicMode : public PelvoLogBasic {
 public:
  std::optional<std::string> mode = std::string("classic");
  ParamList BaseLogs() override;
};

class PelvoLogLevelStartEndBase : public PelvoLogBasicMode {
 public:
  std::optional<std::string> continue_with;
  int continue_times = 0;
  std::optional<std::string> map_id;
  ParamList BaseLogs() override;

  static int UserPropertyLevel();
  static void SetUserPropertyLevelValue(int v);
  static std::string UserPropertyMode();
  static void SetUserPropertyModeValue(const std::string& v);

  // The user-property form of the level: "12", or "12.3" for phase 3; a
  // phase of 0 or less is first set to 1.
  std::string SetUserPropertyLevel() override;
};

enum class pelvo_log_enum { cmp_impression = 0, cmp_user_consent = 1, cmp_user_do_not_consent = 2 };
ENGINE_ENUM(pelvo_log_enum, {pelvo_log_enum::cmp_impression, "cmp_impression"},
            {pelvo_log_enum::cmp_user_consent, "cmp_user_consent"},
            {pelvo_log_enum::cmp_user_do_not_consent, "cmp_user_do_not_consent"})

// An event with a computed name and a given parameter list (the same list
// object is used at every post).
class CustomPelvoLog : public BasePelvoAnalyticLog {
 public:
  CustomPelvoLog(std::string name, std::shared_ptr<ParamList> logs) : _logs(std::move(logs)), _name(std::move(name)) {}
  CustomPelvoLog(pelvo_log_enum log, std::shared_ptr<ParamList> logs)
      : CustomPelvoLog(engine::EnumName(log), std::move(logs)) {}
  std::string EventName() const override { return _name; }

 protected:
  std::optional<ParamList> GetParameters() override;

 private:
  std::shared_ptr<ParamList> _logs;
  std::string _name;
};

// An attribution-only event (no queue, no readiness check).
class BasePelvoAnalyticLogAppflyer {
 public:
  virtual ~BasePelvoAnalyticLogAppflyer() = default;
  // Sent in this order.
  virtual AttributionValues GetParameters() = 0;
  virtual std::string EventName() const = 0;
  void Post();
};

class PelvoAnalyticTracker {
 public:
  // Set by the analytics service once it has started; events post directly from then on.
  static inline bool FirebaseReady = false;
  // The placements of the last rewarded and interstitial requests (null at start).
  static inline std::optional<std::string> RewardedLogPlacement;
  static inline std::optional<std::string> InterstitialLogName;

  // The lifetime ad-revenue total ("vx_ltv_iaa"). Every increment is kept
  // (an exact running sum under "vx_ltv_iaa_sum"); the user property follows
  // the total once it has moved by more than 0.0001 since it was last set.
  static float vx_ltv_iaa();
  static void set_vx_ltv_iaa(float value);
  static void AddLifetimeRevenue(double revenue);

  // One paid impression: analytics "paid_ad_impression" (and "ad_impression"
  // except on Google AdMob), the attribution ad revenue, the lifetime total.
  static void LogRevenue(AdsPlatform platform, const std::string& adapter, double revenue, const std::string& precision,
                         AdTypeLog adType, const std::optional<std::string>& fb_instance_id,
                         const std::optional<std::string>& placement, const std::string& currencyCode = "USD");
  // Sent now when analytics is ready, else queued until the queue is flushed.
  static void LogFirebaseRevenue(AdsPlatform platform, const std::string& adapter, double revenue,
                                 const std::string& precision, const std::string& adType,
                                 const std::optional<std::string>& fb_instance_id,
                                 const std::optional<std::string>& placement, const std::string& currencyCode = "USD");
  static void LogAppsFlyerAdRevenue(AdsPlatform platform, const std::string& adapter, double revenue,
                                    const std::string& adType, const std::optional<std::string>& firebase_instance_id,
                                    const std::optional<std::string>& placement, const std::string& currencyCode = "USD");
  // Revenue reports waiting for analytics; beyond MaxQueued the oldest is dropped (logged).
  static size_t PendingRevenueCount();
  static bool FlushPendingRevenue();
  static void ResetStatics();
};

class PelvoTrackingHelper {
 public:
  // The events posted before the analytics service was ready, oldest first.
  static std::deque<std::shared_ptr<BasePelvoAnalyticLog>>& NotReadyQueues();
  // Beyond this many queued events the oldest is dropped (logged).
  static constexpr size_t MaxQueued = 2000;
  // Sends every queued event. False when the service is not ready. An event
  // whose post throws stays queued with the ones after it; those sent before
  // it are not sent again.
  static bool TryToPostQueues();

  // The reported ad-network name: the first fragment of the mediation table
  // found in the last dot-separated part of `fullNetworkName` (lower case),
  // else the platform's own name. Throws std::out_of_range for an unknown platform.
  static std::string GetNetworkName(const std::string& fullNetworkName, AdsPlatform platform);
  static const std::vector<std::pair<std::string, std::string>>& mediationDict();
  static void CrossAppPromotionClick(const std::string& appId, const std::string& campaign,
                                     const std::map<std::string, std::string>& parameters);
  static void CrossAppPromotionImpression(const std::string& promotedAppID, const std::string& campaign,
                                          const std::map<std::string, std::string>& parameters);
};

}  // namespace sdk::Pelvo

namespace sdk {

enum class ParameterValue { IntersAds = 0, RewardedAds = 1, ad_break = 2 };
ENGINE_ENUM(ParameterValue, {ParameterValue::IntersAds, "IntersAds"}, {ParameterValue::RewardedAds, "RewardedAds"},
            {ParameterValue::ad_break, "ad_break"})

// The default source of the level and mode: the values stored by the last
// level start posted with its user properties.
class DummyLogParameterValueRetriever : public ILogParameterValueRetriever {
 public:
  int LevelDisplay() const override { return UserPropertyLevel(); }
  int Level() const { return UserPropertyLevel(); }
  std::string Mode() const override { return UserPropertyMode(); }
  static int UserPropertyLevel();
  static std::string UserPropertyMode();
};

}  // namespace sdk
