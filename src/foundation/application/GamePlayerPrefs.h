/*
 * Gathers the key texts and the static functions that read and write them; there is no instance
 * and no member data, so the state lives in the engine's store. Callers either use a named helper
 * such as GetConfigFPS, which fixes the key and its default in one place, or pass a key to a
 * generic accessor. With a generic accessor the caller must keep to one type per key: a date or a
 * double is stored as text, so it is read with GetDate or GetDouble and not with GetInt.
 */
#pragma once
// The game's preference keys with typed accessors over the engine's
// key-value store. Every write saves the store at once.
#include <chrono>
#include <string>

namespace game {

class GamePlayerPrefs {
 public:
  // Keys the game reads or writes.
  static constexpr const char* PREF_FIRST_OPEN = "pref_first_open";
  // The text, not the constant's name, identifies the stored value. Changing the text leaves the
  // old value behind under its old key, and readers get their default again.
  static constexpr const char* PREF_OPEN_GAME_COUNT = "pref_open_game_count";
  static constexpr const char* PREF_MY_LOCALIZE = "my_localize";
  static constexpr const char* PREF_GAME_PLAYER_ID = "game_player_id";
  static constexpr const char* PREF_GAME_PLAYER_TOKEN = "game_token";
  static constexpr const char* PREF_CONFIG_FPS = "config_fps";
  static constexpr const char* PREF_WATCHED_INTRO = "pref_watched_intro";
  // A prefix and not a whole key: the level number is appended to it.
  static constexpr const char* PREF_CLICK_PLAY_COUNT_LEVEL = "pref_click_play_count_";
  // Catalogue keys that nothing reads or writes.
  static constexpr const char* PREF_ONE_SIGNAL_USER_ID = "one_signal_user_id";
  static constexpr const char* PREF_IS_SAVE_ONE_SIGNAL_USER_ID = "is_save_one_signal_user_id";
  static constexpr const char* PREF_ADS_CONFIG = "ads_config";
  static constexpr const char* PREF_CHECK_INTERS_FINISH = "check_inters_finish";
  static constexpr const char* PREF_TIME_INTERS_LAST_CLOSE = "time_inters_last_close";
  static constexpr const char* PREF_TIME_PAUSE_GAME = "time_pause_game";
  static constexpr const char* PREF_TIME_WATCH_REWARD = "time_watch_reward";
  static constexpr const char* PREF_FB_ID = "fb_id";
  static constexpr const char* PREF_FB_NAME = "fb_name";
  static constexpr const char* PREF_APPLE_ID = "apple_id";
  static constexpr const char* PREF_APPLE_NAME = "apple_name";
  static constexpr const char* PREF_CUR_HERO = "cur_hero";
  static constexpr const char* PREF_CUR_MISSION = "cur_mission";
  static constexpr const char* PREF_CONFIG_FPS_60 = "config_fps_60";
  // GameSetting does not use this key or the next one; it keeps its music and sound switches under
  // "setting_MUSIC" and "setting_SOUND".
  static constexpr const char* PREF_CONFIG_MUSIC = "config_music";
  static constexpr const char* PREF_CONFIG_SOUND = "config_sound";
  static constexpr const char* PREF_CONFIG_JOYSTICK_JUMP = "config_joystick_jump";
  static constexpr const char* PREF_CONFIG_DISABLE_TEST_MODE = "config_disable_test_mode";
  static constexpr const char* PREF_LAST_PLAY_DIFFICULTY = "pref_last_play_difficulty";
  static constexpr const char* PREF_TIME_UNLOCK_CHEST = "pref_time_unlock_chest";
  static constexpr const char* PREF_CURRENT_GAME_DATE = "pref_current_game_date";
  static constexpr const char* PREF_WATCH_ADS_COUNT = "pref_watch_ads_count_";
  static constexpr const char* PREF_MY_COUNTRY = "my_country";
  static constexpr const char* PREF_ADVERTISING_ID = "pref_advertising_id";
  static constexpr const char* PREF_SENT_ADS_ID_TO_SERVER = "pref_sent_ads_id_to_server";
  static constexpr const char* PREF_SHOW_UPDATE_MSG = "pref_show_update_msg";
  static constexpr const char* PREF_CLICK_RATE = "pref_click_rate";
  static constexpr const char* PREF_CLICK_LOGOUT = "pref_click_logout";
  static constexpr const char* PREF_LAST_CONFIG = "pref_last_config";
  static constexpr const char* PREF_SHOW_WELCOME = "pref_show_welcome";
  static constexpr const char* PREF_USER_MAP_SEGMENT = "pref_user_map_segment";
  static constexpr const char* PREF_HOME_NOTICE_CLICK = "pref_home_notice_click";
  static constexpr const char* PREF_LAST_OPEN_GAME = "pref_last_open_game";
  static constexpr const char* PREF_IN_SEGMENT_OFFLINE = "pref_in_segment_offline";
  static constexpr const char* PREF_CLIENT_LAST_VERSION = "pref_client_last_version";
  static constexpr const char* PREF_LAST_SHOW_ADS_RUBY = "pref_last_show_ads_ruby";
  static constexpr const char* PREF_SPLASH_SCREEN_BG = "pref_splash_screen_bg";
  static constexpr const char* PREF_CHOOSE_LOGIN_STATUS = "pref_choose_login_status";
  static constexpr const char* PREF_MIGRATED_PLAYER_UPGRADE = "pref_migrated_player_upgrade";
  static constexpr const char* PREF_OPEN_BATTLE_PASS_COUNT = "pref_open_battle_pass_count";
  // Differs from PREF_CLICK_PLAY_COUNT_LEVEL only by the missing final underscore, so the two are
  // easily confused, yet they never name the same entry.
  static constexpr const char* PREF_CLICK_PLAY_COUNT = "pref_click_play_count";
  static constexpr const char* PREF_CLICK_PLAY_EVENT_COUNT = "pref_click_play_event_count";
  static constexpr const char* PREF_ACHIEVEMENT_NOTI = "pref_achievement_noti_";
  static constexpr const char* PREF_SHOULD_SHOW_TUT = "pref_should_show_tut";
  static constexpr const char* PREF_RANK_ENDLESS_REWARD = "pref_rank_endless_reward";
  static constexpr const char* PREF_CURRENT_ENDLESS_FRAME = "pref_current_endless_frame";
  static constexpr const char* PREF_LOGGING_FB = "pref_logging_fb";
  static constexpr const char* PREF_LAST_OFFER_FUSE = "pref_last_offer_fuse";
  static constexpr const char* PREF_LAST_PLAY_TIME = "pref_last_play_time";
  static constexpr const char* END_EVENT_NOTICE = "End_Event_Notice";

  // The default is only returned, not stored, so the key stays missing after the call.
  static int GetInt(const std::string& key, int defaultValue);
  // Costs a save of the store per call, so a value that changes every frame is better kept in
  // memory and written once.
  static void SetInt(const std::string& key, int value);
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  static void SetString(const std::string& key, const std::string& value);

  static void SaveLocalize(const std::string& local) { SetString(PREF_MY_LOCALIZE, local); }
  // "en" stands in until SaveLocalize has stored a language.
  static std::string GetLocalize() { return GetString(PREF_MY_LOCALIZE, "en"); }
  // Reads, adds one and writes back in separate steps; a missing key counts as 0, so the first
  // call stores 1.
  static void IncreaseOpenGameCount() { SetInt(PREF_OPEN_GAME_COUNT, GetInt(PREF_OPEN_GAME_COUNT, 0) + 1); }
  static int GetOpenGameCount() { return GetInt(PREF_OPEN_GAME_COUNT, 0); }
  // 60 applies only while the key is missing; a stored number comes back as it is, with no range
  // check here or in SetConfigFPS.
  static int GetConfigFPS() { return GetInt(PREF_CONFIG_FPS, 60); }
  static void SetConfigFPS(int fps) { SetInt(PREF_CONFIG_FPS, fps); }
  static void SetWatchedIntro() { SetInt(PREF_WATCHED_INTRO, 1); }
  // Any positive number counts as watched, though SetWatchedIntro writes just 1.
  static bool IsWatchedIntro() { return GetInt(PREF_WATCHED_INTRO, 0) > 0; }
  static void IncreasePlayCountLevel(int level);
  // Gives 0 for a level that has not been counted yet, without creating its key.
  static int GetPlayCountLevel(int level);

  // A double as its decimal text; text that does not parse reads as 0.
  static double GetDouble(const std::string& key, double defaultValue);
  // Written with 17 significant digits, so 0.1 is stored as "0.10000000000000001" and reads back
  // as the same double.
  static void SetDouble(const std::string& key, double value);
  // A date-time as the decimal text of its packed 64-bit form (ticks with the
  // kind, UTC, in the top two bits); 0 ticks when there is no value.
  static int64_t GetDate(const std::string& key);
  // Only the low 62 bits of `ticks` are kept, as the top two are taken by the kind; the caller
  // must pass UTC ticks, because the stored kind is fixed.
  static void SetDate(const std::string& key, int64_t ticks);
  // Whole seconds since the stored date-time; -1 when missing or "0".
  static int CheckLastTime(const std::string& key);
  // Stores the current time under `key`, to be measured later by CheckLastTime with the same key.
  static void SetLastTimeNow(const std::string& key);
  // A comma-separated list under one key.
  static void SetList(const std::string& listKey, const std::string& item);
  // Compares whole entries, case included: "12" is not found in "112,3".
  static bool IsInList(const std::string& listKey, const std::string& item);
  // Removes every key in the store, not just those named in this class, and saves at once.
  static void ClearAll();
};

}  // namespace game
