#include "tracking/KravelTracking.h"

#include <memory>
#include <mutex>

#include "engine/core/Routine.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/application/ApplicationManager.h"
#include "foundation/utils/WaitForThreadedTask.h"
#include "platform/Firebase.h"

namespace tracking {

using game::SimpleLog;

const std::vector<std::string>& UserProperty::ENABLE_PROPERTIES() {
  static const std::vector<std::string> keys{CONFIG_SET_NAME, VERSION_CODE,    USERNAME,       PLAYER_ID,      LEVEL,
                                             CURRENCY,        USER_SEGMENT,    LOGIN_DAY_COUNT, AD_WATCHED,    SESSION_COUNT,
                                             GAME_START_COUNT, PREDICTION_TYPE, INTER_WATCHED,  NETWORK,        DEVICE_MEM_SIZE};
  return keys;
}

namespace {
std::mutex g_EventsMutex;
std::vector<std::string> g_LastEvents;

bool HasNull(const KravelTracking::Params* data) {
  if (!data) return false;
  for (auto& [k, v] : *data)
    if (std::holds_alternative<std::monostate>(v)) return true;
  return false;
}

void SendOnWorker(const std::string& name, const std::shared_ptr<KravelTracking::Params>& data) {
  try {
    std::vector<std::string> names;
    {
      std::lock_guard<std::mutex> lock(g_EventsMutex);
      if (name != "lt" && name != "Sa" && name != "asset_change") g_LastEvents.push_back(name);
      size_t from = g_LastEvents.size() > KravelTracking::MAX_LAST_EVENT ? g_LastEvents.size() - KravelTracking::MAX_LAST_EVENT : 0;
      names.assign(g_LastEvents.begin() + static_cast<std::ptrdiff_t>(from), g_LastEvents.end());
    }
    KravelTracking::SetFirebaseUserProperty(UserProperty::LAST_EVENT, KravelTracking::RecentEventsText(names));
    if (HasNull(data.get())) return;  // a parameter without a value: not sent
    KravelTracking::FirebaseLogEvent(name, data.get());
  } catch (...) {
  }
}

engine::Routine DoBaseLog(std::string name, std::shared_ptr<KravelTracking::Params> data) {
  game::WaitForThreadedTask task([name, data] { SendOnWorker(name, data); });
  co_await task;
  co_await engine::NextFrame{};
}
}  // namespace

std::string KravelTracking::RecentEventsText(const std::vector<std::string>& names) {
  size_t from = names.size() > MAX_LAST_EVENT ? names.size() - MAX_LAST_EVENT : 0;
  std::string text;
  for (size_t i = names.size(); i-- > from;) {
    const std::string& n = names[i];
    if (text.size() + n.size() + 1 >= static_cast<size_t>(MAX_PROPERTY_LENGTH)) break;
    text = text.empty() ? n : n + "|" + text;
  }
  return text;
}

std::vector<std::string> KravelTracking::LastEvents() {
  std::lock_guard<std::mutex> lock(g_EventsMutex);
  return g_LastEvents;
}

void KravelTracking::ResetForTests() {
  std::lock_guard<std::mutex> lock(g_EventsMutex);
  g_LastEvents.clear();
}

void KravelTracking::LogEvent(const std::string& eventName, const Params* customData) {
  BaseLog(eventName, customData, true, true);
}

void KravelTracking::LogEvent(const std::string& eventName, const TextParams* customData) {
  if (!customData) {
    BaseLog(eventName, nullptr, true, true);
    return;
  }
  Params copy;
  for (auto& [k, v] : *customData) copy.emplace_back(k, game::LogValue(v));
  BaseLog(eventName, &copy, true, true);
}

void KravelTracking::BaseLog(const std::string& eventName, const Params* data, bool, bool) {
  try {
    if (game::ApplicationConfig::SHOW_LOG) {
      if (HasNull(data)) throw std::runtime_error("event " + eventName + " has a parameter without a value");
      SimpleLog::LogEvent("Tracking: " + eventName, data);
    }
    auto copy = data ? std::make_shared<Params>(*data) : nullptr;
    auto* host = game::ApplicationManager::getInstance();
    if (!host) throw std::runtime_error("no application manager to send events from");
    host->StartCoroutine(DoBaseLog(eventName, std::move(copy)));
  } catch (const std::exception& e) {
    SimpleLog::LogError(std::string(e.what()) + " - Stack trace: (not available)");
  }
}

void KravelTracking::SetFirebaseUserProperty(const std::string& key, const std::string& value) {
  auto& keys = UserProperty::ENABLE_PROPERTIES();
  bool allowed = false;
  for (auto& k : keys) allowed = allowed || k == key;
  if (!allowed) return;
  try {
    platform::FirebaseAnalytics::SetUserProperty(key, value);
  } catch (const std::exception& e) {
    SimpleLog::LogError(e.what());
  }
}

void KravelTracking::FirebaseLogEvent(const std::string& name, const Params* data) {
  std::vector<platform::Parameter> params;
  if (data)
    for (auto& [k, v] : *data) {
      std::visit(
          [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, int> || std::is_same_v<T, int64_t>)
              params.emplace_back(k, static_cast<int64_t>(x));
            else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
              params.emplace_back(k, static_cast<double>(x));
            else if constexpr (std::is_same_v<T, std::string>)
              params.emplace_back(k, x);
            else
              params.emplace_back(k, game::ToLogText(x));
          },
          v);
    }
  try {
    platform::FirebaseAnalytics::LogEvent(name, params);
  } catch (const std::exception& e) {
    SimpleLog::LogError(e.what());
  }
}

}  // namespace tracking
