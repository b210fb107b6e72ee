/*
 * Sends analytics events to the vendor, or holds them until the vendor is ready. Post gathers an
 * event's parameters, adds the connection type and any extras, and passes the list to Firebase,
 * optionally to the attribution service, and to the on-screen console. Before FirebaseReady is
 * set, the event object itself is queued, and TryToPostQueues later runs Post on it again, so
 * parameters are computed at sending time. The BaseLogs chain builds the shared parameters from
 * base class to derived class, leaving out unset values.
 */
#include "sdk/analytics/PelvoAnalyticLog.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "platform/Firebase.h"
#include "sdk/core/AttributionService.h"
#include "sdk/core/OnScreenConsoles.h"
#include "sdk/core/UIDebugLog.h"

namespace sdk {

int DummyLogParameterValueRetriever::UserPropertyLevel() { return Pelvo::PelvoLogLevelStartEndBase::UserPropertyLevel(); }
std::string DummyLogParameterValueRetriever::UserPropertyMode() {
  return Pelvo::PelvoLogLevelStartEndBase::UserPropertyMode();
}

namespace Pelvo {

// The function-local static is built on first use, so callers do not depend on static
// initialization order. Post and TryToPostQueues share this one deque by reference.
std::deque<std::shared_ptr<BasePelvoAnalyticLog>>& PelvoTrackingHelper::NotReadyQueues() {
  static std::deque<std::shared_ptr<BasePelvoAnalyticLog>> q;
  return q;
}

network_connect_type BasePelvoAnalyticLog::GetConnectionType() {
  switch (engine::Application::internetReachability()) {
    case engine::NetworkReachability::NotReachable: return network_connect_type::none;
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return network_connect_type::mobile;
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return network_connect_type::wifi;
  }
  return network_connect_type::other;
}

bool BasePelvoAnalyticLog::IsInternetConnection() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// Replaces extras set earlier rather than adding to them. shared_from_this throws
// std::bad_weak_ptr unless a shared_ptr already owns the event, so this cannot be called from a
// constructor.
std::shared_ptr<BasePelvoAnalyticLog> BasePelvoAnalyticLog::SetExtraParameter(std::vector<LogParameter> extra) {
  _extra = std::move(extra);
  return shared_from_this();
}

void BasePelvoAnalyticLog::Post(bool logAf, int debugLog) {
  if (PelvoAnalyticTracker::FirebaseReady) {
    ParamList params = GetParameters().value_or(ParamList{});
    // Read at sending time: an event queued offline and flushed on Wi-Fi reports wifi.
    params.emplace_back("network_connect_type", std::string(engine::EnumName(GetConnectionType())));
    if (_extra)
      for (auto& e : *_extra) params.push_back(e);
    std::vector<platform::Parameter> vendor;
    for (auto& p : params) vendor.push_back(p.Param);
    platform::FirebaseAnalytics::LogEvent(EventName(), vendor);
    if (logAf) LogAf(params);
    OnScreenLog(EventName(), params);
  } else {
    OnScreenLog("firebase_not_ready",
                {LogParameter("message", std::string("Firebase not ready : PelvoAnalyticTracker.FirebaseReady, push to queued"))});
    auto& q = PelvoTrackingHelper::NotReadyQueues();
    // lock() yields null for an event no shared_ptr owns, where shared_from_this would throw; the
    // event is then logged and dropped.
    std::shared_ptr<BasePelvoAnalyticLog> self = weak_from_this().lock();
    if (!self) {
      engine::Debug::LogError("analytics event " + EventName() + " posted before ready is not owned by a shared_ptr; dropped");
    } else {
      // Making room before the push keeps the size at or below MaxQueued: at 2000 entries the
      // front one goes, and the push brings the count back to 2000.
      if (q.size() >= PelvoTrackingHelper::MaxQueued) {
        engine::Debug::LogError("analytics queue full: dropped the oldest event " + q.front()->EventName());
        q.pop_front();
      }
      // The attribution copy asked for now is sent when the queue is flushed.
      if (logAf) PostAf = true;
      q.push_back(std::move(self));
    }
  }
  if (debugLog >= 1) {
    // Asks the event for its parameters again, so the dump lacks the connection type and the
    // extras. Levels 1 and 2 also write to UIDebugLog; higher ones only reach the engine log.
    ParamList params2 = GetParameters().value_or(ParamList{});
    std::string dump = "Log: " + EventName() + "\n";
    for (size_t i = 0; i < params2.size(); ++i) dump += (i ? "\n" : "") + params2[i].GetDisplay();
    engine::Debug::Log("Pelvo " + dump);
    if (debugLog == 1 || debugLog == 2) UIDebugLog::LogError(dump, debugLog == 2, LogType::Service);
  }
}

void BasePelvoAnalyticLog::LogAf(const ParamList& params) {
  // In list order; a key already present keeps its first value.
  AttributionValues values;
  // Extras come last in the list, so one that reuses an event's own key is ignored here, although
  // the vendor list still holds both.
  for (auto& p : params) {
    bool seen = false;
    for (auto& [k, v] : values) seen = seen || k == p.stringKey();
    if (!seen) values.emplace_back(p.stringKey(), p.GetValueAsString().value_or(""));
  }
  AttributionService::Send(EventName(), values);
}

void BasePelvoAnalyticLog::OnScreenLog(const std::string& eventName, const ParamList& params) {
  if (!OnScreenDebugLog::Instance()) return;
  std::string text;
  for (size_t i = 0; i < params.size(); ++i) text += (i ? "-" : "") + params[i].GetDisplayMinify();
  OnScreenDebugLog::Log("LogEvent: " + eventName + "\t " + text);
}

// NotSet is negative, so unset fields are skipped while level 0 and phase 0 are sent. The level
// goes out as text, the phase as an integer.
ParamList PelvoLogBasic::BaseLogs() {
  ParamList out;
  if (ParameterLevelValue() >= 0) out.emplace_back(ParameterEnum::level, std::to_string(ParameterLevelValue()));
  if (phase >= 0) out.emplace_back(ParameterEnum::phase, phase);
  return out;
}

ParamList PelvoLogBasicMode::BaseLogs() {
  ParamList out = PelvoLogBasic::BaseLogs();
  if (mode && !mode->empty()) out.emplace_back(ParameterEnum::mode, *mode);
  return out;
}

ParamList PelvoLogLevelStartEndBase::BaseLogs() {
  ParamList out = PelvoLogBasicMode::BaseLogs();
  if (continue_with && !continue_with->empty()) out.emplace_back(ParameterEnum::continue_with, *continue_with);
  if (continue_times > 0) out.emplace_back(ParameterEnum::continue_times, continue_times);
  if (map_id && !map_id->empty()) out.emplace_back(ParameterEnum::map_id, *map_id);
  return out;
}

int PelvoLogLevelStartEndBase::UserPropertyLevel() { return engine::PlayerPrefs::GetInt("user_property_level", 0); }
void PelvoLogLevelStartEndBase::SetUserPropertyLevelValue(int v) { engine::PlayerPrefs::SetInt("user_property_level", v); }
std::string PelvoLogLevelStartEndBase::UserPropertyMode() {
  return engine::PlayerPrefs::GetString("user_property_mode", "classic");
}
void PelvoLogLevelStartEndBase::SetUserPropertyModeValue(const std::string& v) {
  engine::PlayerPrefs::SetString("user_property_mode", v);
}

// Level 12 gives "12" in phase 1 and "12.3" in phase 3. An unset phase is stored as 1, so a later
// BaseLogs call on this object reports phase 1.
std::string PelvoLogLevelStartEndBase::SetUserPropertyLevel() {
  if (phase <= 0) {
    phase = 1;
    return std::to_string(ParameterLevelValue());
  }
  if (phase == 1) return std::to_string(ParameterLevelValue());
  return std::to_string(ParameterLevelValue()) + "." + std::to_string(phase);
}

// Returns a copy, so what Post appends never piles up in the shared list. Changes the list's
// holder makes before a flush are still sent.
std::optional<ParamList> CustomPelvoLog::GetParameters() {
  if (!_logs) return std::nullopt;
  return *_logs;
}

void BasePelvoAnalyticLogAppflyer::Post() {
  AttributionService::Send(EventName(), GetParameters());
  std::string text;
  for (auto& [k, v] : GetParameters()) text += (text.empty() ? "" : "-") + k + ":" + v;
  if (OnScreenDebugLog::Instance()) OnScreenDebugLog::Log("LogEvent:" + EventName() + "\t " + text);
  UIDebugLog::Log(EventName());
  UIDebugLog::Log(text);
}

bool PelvoTrackingHelper::TryToPostQueues() {
  if (!PelvoAnalyticTracker::FirebaseReady) return false;
  PelvoAnalyticTracker::FlushPendingRevenue();
  auto& q = NotReadyQueues();
  // Sent events leave the queue one by one, so a failure midway re-sends nothing.
  while (!q.empty()) {
    // The copied pointer keeps the event alive after the pop and lets the catch block return it to
    // the front, preserving the order.
    std::shared_ptr<BasePelvoAnalyticLog> e = q.front();
    q.pop_front();
    try {
      // PostAf carries the attribution request made when the event was queued; debug level 0
      // avoids repeating the dump already written then.
      e->Post(e->PostAf, 0);
    } catch (...) {
      q.push_front(e);
      throw;
    }
  }
  return true;
}

}  // namespace Pelvo
}  // namespace sdk
