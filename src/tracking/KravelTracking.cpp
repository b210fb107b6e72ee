/*
 * Sends named events with typed parameters, and user properties, to Firebase Analytics. An event
 * goes from LogEvent to BaseLog, which copies its parameters and starts the DoBaseLog routine on
 * the application manager; a threaded task then records the name and calls FirebaseLogEvent. The
 * recorded names sit in one list shared by the worker tasks and the callers of LastEvents, so a
 * mutex guards it. The application manager must exist before an event is logged; otherwise the
 * event is dropped with an error line.
 */
#include "tracking/KravelTracking.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/application/ApplicationManager.h"
#include "foundation/application/BuildConfigs.h"
#include "foundation/data/DBHelper.h"
#include "foundation/utils/WaitForThreadedTask.h"
#include "platform/Firebase.h"

namespace tracking {

using game::SimpleLog;

const std::vector<std::string>& UserProperty::ENABLE_PROPERTIES() {
  // Built on the first call and then shared; the language makes that initialisation thread-safe,
  // which matters because worker tasks and direct callers both reach it. SetFirebaseUserProperty
  // silently drops a key that is missing here.
  static const std::vector<std::string> keys{CONFIG_SET_NAME, VERSION_CODE,    USERNAME,       PLAYER_ID,      LEVEL,
                                             CURRENCY,        USER_SEGMENT,    LOGIN_DAY_COUNT, AD_WATCHED,    SESSION_COUNT,
                                             GAME_START_COUNT, PREDICTION_TYPE, INTER_WATCHED,  NETWORK,        DEVICE_MEM_SIZE};
  return keys;
}

namespace {
std::mutex g_EventsMutex;
std::deque<std::string> g_LastEvents;

// Appends the name (unless excluded) and answers the newest names, oldest first.
std::vector<std::string> RecordEvent(const std::string& name) {
  // One lock covers both the append and the copy, so no other task's name can slip in between and
  // the answer ends with this name if it was kept.
  std::lock_guard<std::mutex> lock(g_EventsMutex);
  // An excluded name still gets the current recent names as its answer, and its event is still
  // sent.
  if (name != "lt" && name != "Sa" && name != "asset_change") {
    g_LastEvents.push_back(name);
    while (g_LastEvents.size() > KravelTracking::MAX_KEPT_EVENTS) g_LastEvents.pop_front();
  }
  // With 7 names stored, n is 5 and the two oldest are left out; with 3 stored, all 3 are
  // answered.
  size_t n = std::min<size_t>(g_LastEvents.size(), KravelTracking::MAX_LAST_EVENT);
  return std::vector<std::string>(g_LastEvents.end() - static_cast<std::ptrdiff_t>(n), g_LastEvents.end());
}

// Runs on the worker thread and lets no exception out of it: both handlers turn a failure into an
// error line naming the event. The name is recorded before the send, so a failed send still leaves
// it among the recent events.
void SendOnWorker(const std::string& name, const std::shared_ptr<KravelTracking::Params>& data) {
  try {
    KravelTracking::SetFirebaseUserProperty(UserProperty::LAST_EVENT, KravelTracking::RecentEventsText(RecordEvent(name)));
    KravelTracking::FirebaseLogEvent(name, data.get());
  } catch (const std::exception& e) {
    SimpleLog::LogError("Tracking: event " + name + " not sent: " + e.what());
  } catch (...) {
    SimpleLog::LogError("Tracking: event " + name + " not sent");
  }
}

// The parameters are taken by value because the coroutine goes on after the call that starts it
// has returned; references to the caller's text would dangle after the first co_await. The shared
// pointer keeps the data alive for the worker.
engine::Routine DoBaseLog(std::string name, std::shared_ptr<KravelTracking::Params> data) {
  game::WaitForThreadedTask task([name, data] { SendOnWorker(name, data); });
  co_await task;
  co_await engine::NextFrame{};
}

KravelTracking::Params Reward(const std::string& location, int gold, int ruby) {
  return {{"ad_location", location}, {"gold_receive", gold}, {"ruby_receive", ruby}};
}
}  // namespace

// Works backwards from the newest name and puts each older one in front, so the text still reads
// oldest first: a, b, c gives a|b|c. With 7 names, from is 2 and the two oldest are not looked at.
std::string KravelTracking::RecentEventsText(const std::vector<std::string>& names) {
  size_t from = names.size() > MAX_LAST_EVENT ? names.size() - MAX_LAST_EVENT : 0;
  std::string text;
  for (size_t i = names.size(); i-- > from;) {
    const std::string& n = names[i];
    // The 1 is for the separator and is counted even for the first name, so the text stays within
    // 35 bytes. A text of 20 accepts a name of 14 (35 in all) but stops at one of 15, and no
    // shorter, older name is tried after that. A newest name of 35 or more gives an empty text.
    if (text.size() + n.size() + 1 >= static_cast<size_t>(MAX_PROPERTY_LENGTH)) break;
    text = text.empty() ? n : n + "|" + text;
  }
  return text;
}

std::vector<std::string> KravelTracking::LastEvents() {
  std::lock_guard<std::mutex> lock(g_EventsMutex);
  return {g_LastEvents.begin(), g_LastEvents.end()};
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
    if (game::ApplicationConfig::SHOW_LOG) SimpleLog::LogEvent("Tracking: " + eventName, data);
    std::shared_ptr<Params> copy;
    // The routine can finish after this call returns, so it gets its own copy; filling in missing
    // values below leaves the caller's data unchanged.
    if (data) {
      copy = std::make_shared<Params>(*data);
      // A parameter without a value is sent as an empty text, and said so.
      for (auto& [k, v] : *copy)
        if (std::holds_alternative<std::monostate>(v)) {
          SimpleLog::LogError("Tracking: event " + eventName + ": parameter " + k + " has no value; sent as empty text");
          v = std::string();
        }
    }
    auto* host = game::ApplicationManager::getInstance();
    // Caught by the handler below, so a missing manager ends in an error line and the caller sees
    // no exception.
    if (!host) throw std::runtime_error("no application manager to send events from");
    host->StartCoroutine(DoBaseLog(eventName, std::move(copy)));
  } catch (const std::exception& e) {
    SimpleLog::LogError("Tracking: event " + eventName + " not sent: " + e.what());
  }
}

void KravelTracking::SetFirebaseUserProperty(const std::string& key, const std::string& value) {
  auto& keys = UserProperty::ENABLE_PROPERTIES();
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) return;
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
      // Both integer types are sent as int64_t, float is widened to double, and text goes through
      // as it is. Types are matched exactly, without conversion, so another alternative is sent as
      // the text ToLogText gives.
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

void KravelTracking::FirebaseLogEvent(const std::string& name, const TextParams* data) {
  SimpleLog::LogEvent(name, data);
  std::vector<platform::Parameter> params;
  if (data)
    for (auto& [k, v] : *data) params.emplace_back(k, v);
  try {
    platform::FirebaseAnalytics::LogEvent(name, params);
  } catch (const std::exception& e) {
    SimpleLog::LogError(e.what());
  }
}

// ---- operations the game does not call ----

void KravelTracking::LogAdEvent(const std::string& eventName, const std::string& buttonName, const Params* customData) {
  engine::Debug::Log("Ad event " + eventName + "->" + buttonName);
  Params p{{"button_name", buttonName}};
  if (customData) p.insert(p.end(), customData->begin(), customData->end());
  LogEvent(eventName, &p);
}

void KravelTracking::LogWatchAdReward(const std::string& location, int gold, int ruby) {
  auto p = Reward(location, gold, ruby);
  LogEvent("Ad", &p);
}
void KravelTracking::LogAskWatchAdReward(const std::string& location, int gold, int ruby) {
  auto p = Reward(location, gold, ruby);
  LogEvent("Ak", &p);
}
void KravelTracking::LogAskWatchAdOk(const std::string& location, int gold, int ruby) {
  auto p = Reward(location, gold, ruby);
  LogEvent("Ak1", &p);
}
void KravelTracking::LogAskWatchAdCancel(const std::string& location, int gold, int ruby) {
  auto p = Reward(location, gold, ruby);
  LogEvent("Ak2", &p);
}

void KravelTracking::LogAdRetry(int time) {
  Params p{{"retry_time", time}};
  LogEvent("Rd", &p);
}

// RecordEvent leaves the name Sa out, so this event is sent without appearing among the recent
// events.
void KravelTracking::ShowAdNetwork(const std::string& network) {
  Params p{{"network", network}};
  LogEvent("Sa", &p);
}

// Calls the analytics service directly on the caller's thread, bypassing BaseLog, so a screen view
// is not recorded among the recent events.
void KravelTracking::LogScreen(const std::string& screenName, const std::string& fromScreen) {
  if (game::ApplicationConfig::SHOW_LOG) SimpleLog::Log("Log screen", screenName, fromScreen);
  platform::FirebaseAnalytics::LogEvent(platform::FirebaseAnalytics::EventScreenView,
                                        {{"from_screen", fromScreen},
                                         {platform::FirebaseAnalytics::ParameterScreenName, screenName}});
}

void KravelTracking::LogTime(const std::string&, float) {}

void KravelTracking::SetUserId(const std::string& userId) { platform::FirebaseAnalytics::SetUserId(userId); }

// Gives 2 pairs without game data, 6 when its nested data is missing, and 10 otherwise. The config
// set name and version code are present in each case, as empty text when unknown.
KravelTracking::TextParams KravelTracking::GetUserData(const std::shared_ptr<game::DBGameData>& g) {
  TextParams out;
  out.emplace_back(UserProperty::CONFIG_SET_NAME, game::DBHelper::GetConfigSetName().value_or(""));
  auto build = game::BuildConfigs::NullableInstance();
  out.emplace_back(UserProperty::VERSION_CODE, build ? std::to_string(build->GetVersionCode()) : std::string());
  if (g) {
    out.emplace_back("exp", std::to_string(g->exp));
    out.emplace_back("gold", fmt::format("{}", g->gold));
    out.emplace_back("ruby", fmt::format("{}", g->ruby));
    out.emplace_back("level", std::to_string(g->level));
    if (g->data) {
      out.emplace_back("ad_watched", std::to_string(g->data->ad_rewarded_video_watched));
      out.emplace_back("ruby_spent", std::to_string(g->data->ruby_spent));
      out.emplace_back("gold_spent", fmt::format("{}", g->data->gold_spent));
      out.emplace_back("login_day_count", std::to_string(g->data->login_day_count));
    }
  }
  return out;
}

KravelTracking::Params KravelTracking::CloneData(const Params* data) {
  Params out;
  if (!data) return out;
  for (auto& [k, v] : *data) {
    // The search keeps the original order: a=1, b=2, a=3 gives a=1, b=2.
    bool seen = std::any_of(out.begin(), out.end(), [&](const auto& e) { return e.first == k; });
    if (!seen) out.emplace_back(k, v);
  }
  return out;
}

void KravelTracking::SetFirebaseUserProperty(const std::shared_ptr<game::DBGameData>& gameData) {
  try {
    auto g = gameData ? gameData : game::DBHelper::GetGameData();
    if (!g || !g->data) return;
    auto& d = *g->data;
    SetFirebaseUserProperty(UserProperty::EXP, std::to_string(g->exp));
    // Four amounts share one property, in the order ruby, gold, ruby spent, gold spent: 5, 100, 2
    // and 40 give 5 | 100 | 2 | 40.
    SetFirebaseUserProperty(UserProperty::CURRENCY,
                            fmt::format("{0} | {1} | {2} | {3}", g->ruby, g->gold, d.ruby_spent, d.gold_spent));
    SetFirebaseUserProperty(UserProperty::LEVEL, std::to_string(g->level));
    auto build = game::BuildConfigs::NullableInstance();
    if (build) SetFirebaseUserProperty(UserProperty::VERSION_CODE, std::to_string(build->GetVersionCode()));
    SetFirebaseUserProperty(UserProperty::AD_WATCHED, std::to_string(d.ad_rewarded_video_watched));
    SetFirebaseUserProperty(UserProperty::INTER_WATCHED, std::to_string(d.ad_inter_watched));
  } catch (const std::exception& e) {
    SimpleLog::LogError(e.what());
  }
}

}  // namespace tracking
