#pragma once
// The studio's sender of analytics events and user properties. Each event
// is handed to a worker thread of its own, which records its name among the
// recent events (the "last_event" text) and logs it to the analytics service.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/utils/SimpleLog.h"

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

  // `customData` may be null (no parameters).
  static void LogEvent(const std::string& eventName, const Params* customData);
  static void LogEvent(const std::string& eventName, const TextParams* customData);
  static void BaseLog(const std::string& eventName, const Params* data, bool sendToAppsflyer, bool sendToAdjust);
  static void SetFirebaseUserProperty(const std::string& key, const std::string& value);
  static void FirebaseLogEvent(const std::string& name, const Params* data);

  // The recent-events text from a list of names, oldest first.
  static std::string RecentEventsText(const std::vector<std::string>& names);
  static std::vector<std::string> LastEvents();
  static void ResetForTests();
};

}  // namespace tracking
