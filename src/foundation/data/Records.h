#pragma once
// The records of the local database and their tables: the player's game-data
// row with its property block (stored as JSON text), configuration rows,
// configuration-set versions and the update-task queue.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "foundation/data/RecordTable.h"

namespace game {

// Text that may be an empty reference (NULL in the file).
using Text = std::optional<std::string>;

// The key of a record in the memory cache.
class CachableObject {
 public:
  virtual ~CachableObject() = default;
  virtual Text getId() const = 0;
};

// The player's properties and counters, stored inside DBGameData.db_data.
class DBUserProperty {
 public:
  Text fcm_token = std::string();
  int is_tester = 0;
  double gold_spent = 0;
  int ruby_spent = 0;
  float usd_spent = 0;
  int login_day_count = 0;
  int purchase_count = 0;
  Text mail_rewards = std::string();
  Text mail_delete = std::string();
  int skip_ads_token = 0;
  int ad_rewarded_video_watched = 0;
  int ad_inter_watched = 0;
  int ad_app_open_watched = 0;
  Text user_segment = std::string();
  int session_count = 0;
  int game_start_count = 0;
  int game_end_count = 0;
  int game_win_count = 0;
  int game_lose_count = 0;
  int game_revive_count = 0;
  float rev_ad_video_all = 0;
  float rev_ad_inter_all = 0;
  float rev_ad_banner_all = 0;
  std::map<std::string, std::string> user_property;
  std::map<int, int> level_play_count;
  std::map<int, int> level_play_star;

  // Adds 1 to the level's play count (a first play stores 1); does not save.
  int CountLevelPlay(int level);
  int GetLevelPlayCount(int level) const;

  // One JSON object, no white space, members in field order; floating-point
  // numbers in shortest round-trip form, always with a decimal point.
  std::string ToJson() const;
  // Members that are missing keep their defaults, unknown ones are skipped.
  // Throws std::runtime_error when the text is not a JSON object.
  static DBUserProperty FromJson(const std::string& text);
};

class DBGameData : public CachableObject {
 public:
  std::string uid;  // primary key
  Text playerUid;
  double gold = 0;
  double ruby = 0;
  int64_t exp = 0;
  int level = 0;
  int unlocked_level = 0;
  int name_change_count = 0;
  DateTime daily_reset_time;
  double total_gold = 0;
  double total_power = 0;
  int revive = 0;
  std::shared_ptr<DBUserProperty> data;  // not a column; stored as db_data
  DateTime createdAt;
  DateTime updatedAt;

  // The stored form of `data`: its JSON text, or an empty reference.
  Text db_data() const;
  // Reads `data` from the text; an empty reference leaves it unchanged.
  // Text that cannot be read leaves `data` empty (Normalize gives it a fresh
  // block) and is held below, so that the database service keeps it aside
  // before the row is written again.
  void set_db_data(const Text& value);
  // The unreadable db_data text as read, and why it could not be read; not
  // columns. Cleared once the text is kept aside (by a const write).
  mutable Text m_UnreadableDbData;
  mutable std::string m_UnreadableDbDataError;

  static std::shared_ptr<DBGameData> NewGameData();
  static std::shared_ptr<DBUserProperty> NewUserProperties();
  void Normalize();
  int GetUnlockedLevel() const { return unlocked_level < 2 ? 1 : unlocked_level; }
  void SetUnlockedLevel(int lv) {
    if (lv > unlocked_level) unlocked_level = lv;
  }
  bool IsFirstSession() const { return data && data->session_count < 2; }
  Text getId() const override { return playerUid; }

  static const RecordTable<DBGameData>& Table();
};

class DBGameConfig : public CachableObject {
 public:
  int id = 0;  // primary key
  int version = 0;
  Text name;
  Text value;
  Text getId() const override { return name; }
  static const RecordTable<DBGameConfig>& Table();
};

class DBConfigVersion : public CachableObject {
 public:
  DBConfigVersion() = default;
  DBConfigVersion(std::string n, int v) : name(std::move(n)), version(v) {}
  int id = 0;
  Text name;  // primary key
  int version = 0;
  Text config_set_name;
  Text getId() const override { return std::to_string(id); }
  static const RecordTable<DBConfigVersion>& Table();
};

class DBUpdateTask : public CachableObject {
 public:
  static constexpr const char* TYPE_INCREMENT = "increment";
  static constexpr const char* TYPE_OVERRIDE = "override";
  static constexpr int TASK_STATUS_PENDING = 0;
  static constexpr int TASK_STATUS_COMPLETE = 1;
  static constexpr int TASK_STATUS_FAILED = 2;

  std::optional<int> id;  // primary key, given by the database
  Text name_code;
  Text type;
  Text data;
  int status = 0;
  int retry_count = 0;
  Text getId() const override { return id ? std::to_string(*id) : std::string(); }
  static const RecordTable<DBUpdateTask>& Table();
};

// Task kinds and values of the update-task queue.
struct TaskConstant {
  static constexpr const char* TYPE_INCREMENT = "increment";
  static constexpr const char* TYPE_OVERRIDE = "override";
  static constexpr int TASK_STATUS_PENDING = 0;
  static constexpr int TASK_STATUS_COMPLETE = 1;
  static constexpr int TASK_STATUS_FAILED = 2;
  static constexpr const char* TASK_CREATE_PLAYER = "task_create_player";
  static constexpr const char* TASK_UPDATE_PLAYER_DATA = "task_update_player_data";
  static constexpr const char* TASK_UPDATE_GAME_DATA = "task_update_game_data";
};

// A new random GUID in its 36-character lower-case hyphenated form.
std::string NewGuid();

}  // namespace game
