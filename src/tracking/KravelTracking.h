#pragma once
// The studio's sender of analytics events and user properties. Each event
// is handed to a worker thread of its own, which records its name among the
// recent events (the "last_event" text) and logs it to the analytics service.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/utils/SimpleLog.h"

namespace game {
class DBGameData;
}

namespace tracking {

struct UserProperty {
  static constexpr const char* CONFIG_SET_NAME = "config_set_name";
  static constexpr const char* VERSION_CODE = "version_code";
  static constexpr const char* USERNAME = "username";
  static constexpr const char* PLAYER_ID = "player_id";
  static constexpr const char* LEVEL = "level";
  static constexpr const char* TUT_STATUS = "tut_status";
  static constexpr const char* CURRENCY = "currency";
  static constexpr const char* EXP = "exp";
  static constexpr const char* NETWORK = "network";
  static constexpr const char* CAMPAIGN = "campaign";
  static constexpr const char* ADGROUP = "adgroup";
  static constexpr const char* CREATIVE = "creative";
  static constexpr const char* USER_SEGMENT = "user_segment";
  static constexpr const char* LAST_EVENT = "last_event";
  static constexpr const char* LOGIN_DAY_COUNT = "login_day_count";
  static constexpr const char* INTER_WATCHED = "inter_watched";
  static constexpr const char* AD_WATCHED = "ad_watched";
  static constexpr const char* SESSION_COUNT = "session_count";
  static constexpr const char* GAME_WIN_COUNT = "game_win_count";
  static constexpr const char* GAME_LOSE_COUNT = "game_lose_count";
  static constexpr const char* GAME_START_COUNT = "game_start_count";
  static constexpr const char* PREDICTION_TYPE = "prediction_type";
  static constexpr const char* DEVICE_MEM_SIZE = "device_mem_size";
  // The keys that may reach the analytics service.
  static const std::vector<std::string>& ENABLE_PROPERTIES();
};

class KravelTracking {
 public:
  using Params = std::vector<std::pair<std::string, game::LogValue>>;
  using TextParams = std::vector<std::pair<std::string, std::string>>;
  static constexpr int MAX_LAST_EVENT = 5;
  static constexpr int MAX_PROPERTY_LENGTH = 36;
  // The recent-events list keeps at most this many of the newest names.
  static constexpr size_t MAX_KEPT_EVENTS = 64;

  // `customData` may be null (no parameters).
  static void LogEvent(const std::string& eventName, const Params* customData);
  static void LogEvent(const std::string& eventName, const TextParams* customData);
  static void BaseLog(const std::string& eventName, const Params* data, bool sendToAppsflyer, bool sendToAdjust);
  static void SetFirebaseUserProperty(const std::string& key, const std::string& value);
  static void FirebaseLogEvent(const std::string& name, const Params* data);

  // Operations kept with the sender that the game does not call.
  static void LogAdEvent(const std::string& eventName, const std::string& buttonName, const Params* customData);
  static void LogWatchAdReward(const std::string& location, int gold, int ruby);
  static void LogAskWatchAdReward(const std::string& location, int gold, int ruby);
  static void LogAskWatchAdOk(const std::string& location, int gold, int ruby);
  static void LogAskWatchAdCancel(const std::string& location, int gold, int ruby);
  static void LogAdRetry(int time);
  static void ShowAdNetwork(const std::string& network);
  static void LogScreen(const std::string& screenName, const std::string& fromScreen);
  static void LogTime(const std::string& eventName, float time);  // does nothing
  static void SetUserId(const std::string& userId);
  static TextParams GetUserData(const std::shared_ptr<game::DBGameData>& gameData);
  // A copy; a key seen twice keeps its first value; null gives an empty map.
  static Params CloneData(const Params* data);
  // The stored row when gameData is null.
  static void SetFirebaseUserProperty(const std::shared_ptr<game::DBGameData>& gameData);
  static void FirebaseLogEvent(const std::string& name, const TextParams* data);

  // The recent-events text from a list of names, oldest first.
  static std::string RecentEventsText(const std::vector<std::string>& names);
  static std::vector<std::string> LastEvents();
  static void ResetForTests();
};

}  // namespace tracking
