/*
 * Keeps the attribution SDK's state in one file-local struct and simulates its answers with
 * delayed main-thread callbacks. initSDK must succeed before startSDK, which schedules the
 * listener's conversion and app-open results from the services configuration. Events and ad
 * revenue pass one running check and are then written to the vendor-event log; when that check
 * fails they are dropped with a warning, not queued. Reset returns everything to defaults and
 * invalidates callbacks still waiting.
 */
#include "platform/AppsFlyer.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "platform/EventLog.h"
#include "platform/Files.h"
#include "platform/Services.h"
#include "engine/ui/Mask.h"

namespace platform {
namespace {

using engine::Debug;

struct State {
  std::string customerUserId;
  bool debug = false;
  bool initialised = false;
  bool started = false;
  bool stopped = false;
  IAppsFlyerConversionData* listener = nullptr;
  AppsFlyerConsent consent;
  // Generation number that tells callbacks of the current run from those posted before a Reset.
  uint64_t epoch = 0;
};
State g;

// Runs fn after the delay unless Reset or a stop came in between. Both conditions are tested when
// the timer fires, so a callback that comes due while stopped is lost and resuming does not replay
// it.
void Later(double seconds, std::function<void()> fn) {
  uint64_t epoch = g.epoch;
  engine::MainThread::PostDelayed(seconds, [epoch, fn = std::move(fn)] {
    if (epoch == g.epoch && !g.stopped) fn();
  });
}

bool Running(const std::string& what) {
  if (g.started && !g.stopped) return true;
  Debug::LogWarning("AppsFlyer: " + what + " dropped, the SDK is not running");
  return false;
}

nlohmann::ordered_json Values(const AppsFlyerValues& m) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (auto& [k, v] : m) j[k] = v;
  return j;
}

}  // namespace

void AppsFlyer::setCustomerUserId(const std::string& id) { g.customerUserId = id; }
void AppsFlyer::setIsDebug(bool debug) { g.debug = debug; }

// An empty key or app id leaves the earlier state untouched. A later valid call replaces the
// listener, and pending answers then go to the new one because they read g.listener when they
// fire.
void AppsFlyer::initSDK(const std::string& devKey, const std::string& appId, IAppsFlyerConversionData* listener) {
  if (devKey.empty() || appId.empty()) {
    Debug::LogError("AppsFlyer: initSDK needs a dev key and an app id");
    return;
  }
  g.initialised = true;
  g.listener = listener;
  Debug::Log("AppsFlyer: initialised (dev key " + Mask(devKey) + ", app " + appId + ")");
}

void AppsFlyer::setConsentData(const AppsFlyerConsent& consent) { g.consent = consent; }

void AppsFlyer::startSDK() {
  if (!g.initialised) {
    Debug::LogError("AppsFlyer: startSDK before initSDK");
    return;
  }
  // Cleared before the started test, so calling startSDK again resumes a stopped SDK without
  // delivering the attribution answers a second time.
  g.stopped = false;
  if (g.started) return;
  g.started = true;
  Debug::Log("AppsFlyer: started");
  auto cfg = Services::Get();
  const AttributionConfig& a = cfg->attribution;
  double latency = cfg->latency;
  // Capturing a copies the whole struct, although a is a reference into cfg, so the callback does
  // not depend on cfg outliving this function. A non-empty failure text wins over conversion data.
  Later(latency, [a] {
    if (!g.listener) return;
    if (!a.conversionDataFailure.empty()) g.listener->onConversionDataFail(a.conversionDataFailure);
    else g.listener->onConversionDataSuccess(a.conversionData);
  });
  // With both app-open texts empty no callback is posted, unlike conversion data, which is
  // reported even when empty.
  if (!a.appOpenAttributionFailure.empty() || !a.appOpenAttribution.empty())
    Later(latency, [a] {
      if (!g.listener) return;
      if (!a.appOpenAttributionFailure.empty()) g.listener->onAppOpenAttributionFailure(a.appOpenAttributionFailure);
      else g.listener->onAppOpenAttribution(a.appOpenAttribution);
    });
}

void AppsFlyer::stopSDK(bool isStopped) {
  g.stopped = isStopped;
  Debug::Log(std::string("AppsFlyer: ") + (isStopped ? "stopped" : "resumed"));
}

bool AppsFlyer::isSDKStopped() { return g.stopped; }

void AppsFlyer::sendEvent(const std::string& eventName, const AppsFlyerValues& eventValues) {
  if (!Running("event " + eventName)) return;
  nlohmann::ordered_json fields;
  fields["name"] = eventName;
  fields["values"] = Values(eventValues);
  EventLog::Append("attribution", "event", fields);
}

void AppsFlyer::logAdRevenue(const AFAdRevenueData& data, const AppsFlyerValues& additional) {
  if (!Running("ad revenue")) return;
  nlohmann::ordered_json fields;
  fields["monetizationNetwork"] = data.monetizationNetwork;
  fields["mediationNetwork"] = engine::EnumName(data.mediationNetwork, "?");
  fields["currency"] = data.currencyIso4217Code;
  fields["revenue"] = data.eventRevenue;
  fields["additionalParameters"] = Values(additional);
  EventLog::Append("attribution", "ad_revenue", fields);
}

std::string AppsFlyer::getAppsFlyerId() { return InstallId("attribution_device_id", 32); }

void AppsFlyer::AFLog(const std::string& methodName, const std::string& message) {
  Debug::Log("AppsFlyer: " + methodName + ": " + message);
}

std::string AppsFlyer::CustomerUserId() { return g.customerUserId; }
AppsFlyerConsent AppsFlyer::Consent() { return g.consent; }

void AppsFlyer::Reset() {
  // The epoch must survive the wipe: a callback posted at epoch 0 finds 1 after the first Reset
  // and does nothing. Restarting at 0 would let it run against the fresh state.
  uint64_t epoch = g.epoch + 1;
  g = State{};
  g.epoch = epoch;
}

}  // namespace platform
