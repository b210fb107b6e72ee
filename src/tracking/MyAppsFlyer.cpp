/*
 * Turns attribution callbacks into analytics events and sends ad revenue and in-app events to
 * AppsFlyer. InitSDK must run before StartSDK, and both do nothing while Enabled is false.
 * Callback data arrives at the static Forwarder, goes to the singleton if one exists, is flattened
 * from JSON by ToMap and leaves as a KravelTracking event; conversion data also becomes a campaign
 * event in Firebase. The in-app events share SendOne, which makes the Enabled check for them.
 */
#include "tracking/MyAppsFlyer.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/application/BuildConfigs.h"
#include "foundation/utils/GameUtils.h"
#include "foundation/utils/SimpleLog.h"
#include "platform/Firebase.h"
#include "tracking/KravelTracking.h"

namespace tracking {

using game::ApplicationConfig;

namespace {
// The attribution service keeps its listener for the whole run; this one
// forwards to the wrapper only while the wrapper exists.
class Forwarder : public platform::IAppsFlyerConversionData {
 public:
  void onConversionDataSuccess(const std::string& d) override {
    if (auto* m = MyAppsFlyer::instance.get()) m->onConversionDataSuccess(d);
  }
  void onConversionDataFail(const std::string& e) override {
    if (auto* m = MyAppsFlyer::instance.get()) m->onConversionDataFail(e);
  }
  void onAppOpenAttribution(const std::string& d) override {
    if (auto* m = MyAppsFlyer::instance.get()) m->onAppOpenAttribution(d);
  }
  void onAppOpenAttributionFailure(const std::string& e) override {
    if (auto* m = MyAppsFlyer::instance.get()) m->onAppOpenAttributionFailure(e);
  }
};
// The service is given the address of this object, not of the wrapper; static storage keeps that
// address valid after the wrapper is destroyed.
Forwarder g_Forwarder;

KravelTracking::TextParams ToParams(const std::map<std::string, std::string>& m) {
  return KravelTracking::TextParams(m.begin(), m.end());
}
std::string Get(const std::map<std::string, std::string>& m, const char* key) {
  auto it = m.find(key);
  return it == m.end() ? std::string() : it->second;
}
}  // namespace

bool MyAppsFlyer::Enabled() { return ApplicationConfig::ENABLE_APPSFLYER && !game::GameUtils::IsTester(); }

bool MyAppsFlyer::ToMap(const std::string& json, const std::string& what, std::map<std::string, std::string>& out) {
  // The false argument turns parse exceptions off: malformed text comes back as a discarded value
  // and is rejected below, together with arrays and bare values.
  nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Debug::LogError("MyAppsFlyer: the " + what + " is not a JSON object; nothing is sent");
    return false;
  }
  // dump would put quotes around a string, so strings are taken directly.
  // {"campaign":"x","first":true,"n":3} gives the texts x, true and 3, and a nested object becomes
  // its JSON text in a single entry. The map is not cleared first: earlier entries stay unless the
  // same key overwrites them.
  for (auto& [k, v] : j.items()) out[k] = v.is_string() ? v.get<std::string>() : v.dump();
  return true;
}

void MyAppsFlyer::InitSDK() {
  if (!Enabled()) return;
  platform::AppsFlyer::setIsDebug(ApplicationConfig::TEST_MODE || ApplicationConfig::CHEAT_MODE);
  auto cfg = game::BuildConfigs::NullableInstance();
  platform::AppsFlyer::initSDK(cfg ? cfg->AppsFlyerDevKey : "", cfg ? cfg->AppsFlyerAppID : "", &g_Forwarder);
  m_IsInited = true;
}

void MyAppsFlyer::StartSDK() {
  // A call made before InitSDK is not remembered, so the caller has to call again after
  // initialising. Once started, later calls return here.
  if (!Enabled() || !m_IsInited || m_IsStarted) return;
  platform::AppsFlyer::startSDK();
  m_IsStarted = true;
}

void MyAppsFlyer::onConversionDataSuccess(const std::string& conversionData) {
  // Logged before parsing, so data that ToMap rejects is still passed to the log.
  platform::AppsFlyer::AFLog("didReceiveConversionData", conversionData);
  std::map<std::string, std::string> data;
  if (!ToMap(conversionData, "conversion data", data)) return;
  auto params = ToParams(data);
  KravelTracking::LogEvent("conversion_data", &params);
  // Renames the fields for the campaign event: match_type becomes medium, media_source becomes
  // source and adgroup becomes group_id. A field missing from the data is sent as empty text,
  // because Get answers that instead of failing.
  platform::FirebaseAnalytics::LogEvent(
      "campaign_details", std::vector<platform::Parameter>{{"medium", Get(data, "match_type")},
                                                           {"source", Get(data, "media_source")},
                                                           {"campaign", Get(data, "campaign")},
                                                           {"group_id", Get(data, "adgroup")}});
}

void MyAppsFlyer::onConversionDataFail(const std::string& error) {
  platform::AppsFlyer::AFLog("didReceiveConversionDataWithError", error);
}

void MyAppsFlyer::onAppOpenAttribution(const std::string& attributionData) {
  platform::AppsFlyer::AFLog("onAppOpenAttribution", attributionData);
  std::map<std::string, std::string> data;
  if (!ToMap(attributionData, "app-open attribution", data)) return;
  auto params = ToParams(data);
  KravelTracking::LogEvent("app_open_attribution", &params);
}

void MyAppsFlyer::onAppOpenAttributionFailure(const std::string& error) {
  platform::AppsFlyer::AFLog("onAppOpenAttributionFailure", error);
}

void MyAppsFlyer::OnAdRevenuePaidEvent(const platform::AdInfo* adInfo) {
  // A revenue of exactly 0 passes this check and is still reported.
  if (!Enabled() || !adInfo || adInfo->Revenue < 0) return;
  platform::AFAdRevenueData data;
  data.monetizationNetwork = adInfo->NetworkName;
  data.mediationNetwork = platform::MediationNetwork::ApplovinMax;
  data.currencyIso4217Code = "USD";
  data.eventRevenue = adInfo->Revenue;
  platform::AppsFlyer::logAdRevenue(
      data, {{"ad_unit_name", adInfo->AdUnitIdentifier}, {"ad_format", adInfo->AdFormat}});
  if (ApplicationConfig::SHOW_LOG)
    game::SimpleLog::Log(fmt::format(
        "Appsflyer send event: ad_revenue 3 - Data: Network: {0} - Rev: {1}$ - AdPlacement: {2} - AdUnitName: {3}",
        adInfo->NetworkName, adInfo->Revenue, adInfo->AdFormat, adInfo->AdUnitIdentifier));
}

void MyAppsFlyer::TrackAppsFlyerAdRevenue(const std::string&, const std::string&, const std::string&,
                                          const std::string&, double) {
  if (Enabled()) game::SimpleLog::Log("Appsflyer send event: ad_revenue");
}

void MyAppsFlyer::SendOne(const std::string& eventName, const std::string& key, const std::string& value) {
  if (Enabled()) platform::AppsFlyer::sendEvent(eventName, {{key, value}});
}

void MyAppsFlyer::TrackAdInterNeedShow(const std::string& p) { SendOne("af_inters_show", "placement", p); }
void MyAppsFlyer::TrackAdInterShowSuccess(const std::string& p) { SendOne("af_inters_displayed ", "placement", p); }
void MyAppsFlyer::TrackAdRewardNeedShow(const std::string& p) { SendOne("af_rewarded_show", "placement", p); }
void MyAppsFlyer::TrackAdRewardShowSuccess(const std::string& p) { SendOne("af_rewarded_displayed ", "placement", p); }
void MyAppsFlyer::TrackLevelAchieved(int level) { SendOne("af_level_achieved", "af_level", std::to_string(level)); }
// The level is part of the event name, so each level is a separate event: 7 sends
// af_level_completed_7 with af_level 7, whereas TrackLevelAchieved keeps one name and varies the
// value.
void MyAppsFlyer::TrackLevelCompleted(int level) {
  SendOne(fmt::format("af_level_completed_{0}", level), "af_level", std::to_string(level));
}

ENGINE_REGISTER(MyAppsFlyer)

}  // namespace tracking
