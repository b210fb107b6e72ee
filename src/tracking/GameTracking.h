#pragma once
// The game's studio analytics events: one operation per game moment, each
// building its text parameters in a fixed order and handing them to the
// studio event sender.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"

namespace game {
class DBGameData;
}

namespace tracking {

// The value names are the event texts.
enum class GameTracking_Plumara_Event {
  level_start = 0, level_complete = 1, level_failure = 2, tutorial_begin = 3, tutorial_complete = 4,
  loading_start = 5, loading_complete = 6, step_by_step = 7, button_click = 8
};
ENGINE_ENUM(GameTracking_Plumara_Event, {GameTracking_Plumara_Event::level_start, "level_start"},
            {GameTracking_Plumara_Event::level_complete, "level_complete"},
            {GameTracking_Plumara_Event::level_failure, "level_failure"},
            {GameTracking_Plumara_Event::tutorial_begin, "tutorial_begin"},
            {GameTracking_Plumara_Event::tutorial_complete, "tutorial_complete"},
            {GameTracking_Plumara_Event::loading_start, "loading_start"},
            {GameTracking_Plumara_Event::loading_complete, "loading_complete"},
            {GameTracking_Plumara_Event::step_by_step, "step_by_step"},
            {GameTracking_Plumara_Event::button_click, "button_click"})

enum class TrackingFirstJourney_Step {
  ClickStartGame = 0, StartLevel1, Spaghetti_PourWaterAndSalt, Spaghetti_PutNoodleIn, Spaghetti_TakeNoodleOut,
  Spaghetti_BringLeafToBoard, Spaghetti_RemoveOldLeaf, Spaghetti_TakeLeafBackToBowl, Spaghetti_BringOnionToBoard,
  Spaghetti_TakeOnionBackToBowl, Spaghetti_BringTomatoToBoard, Spaghetti_TakeTomatoBackToBowl,
  Spaghetti_PourOilIntoStove, Spaghetti_DragPepperAndOnionAndTomatoToStove, Spaghetti_StirFood_1,
  Spaghetti_DragMeatToStove, Spaghetti_StirFood_2, Spaghetti_PourRawSauce_Spaghetti, Spaghetti_StirFood_3,
  Spaghetti_PourCookedSauce, Spaghetti_PourMayoSauce, Spaghetti_DragToppingDecorToDisk, CompleteLevel1 = 22,
  StartLevel_Popcorn = 23, Popcorn_Scarecrow, Popcorn_CollectCorn, Popcorn_PeelAndPluckCorn, Popcorn_PryCorn,
  Popcorn_CutChoco, Popcorn_PutInPot, Popcorn_CookCorn, Popcorn_WaitPopcorn, Popcorn_Explode, Popcorn_HappyCorn,
  CompleteLevel_Popcorn = 34
};

// The studio's event codes that this game reads.
struct KravelTrackingCode {
  static constexpr const char* log_time = "lt";
  static constexpr const char* show_ad_network = "Sa";
  static constexpr const char* asset_change = "asset_change";
  static constexpr const char* watch_ad_reward = "Ad";
  static constexpr const char* ask_watch_reward = "Ak";
  static constexpr const char* ask_watch_reward_ok = "Ak1";
  static constexpr const char* ask_watch_reward_cancel = "Ak2";
  static constexpr const char* retry_ad = "Rd";
  static constexpr const char* conversion_data = "conversion_data";
  static constexpr const char* app_open_attribution = "app_open_attribution";

  // The codes that may carry an event token of the studio's second
  // attribution partner: the ten this game carries.
  static inline const std::vector<std::string> enableAdjustEvent{
      log_time, show_ad_network, asset_change, watch_ad_reward, ask_watch_reward,
      ask_watch_reward_ok, ask_watch_reward_cancel, retry_ad, conversion_data, app_open_attribution};
  // This game holds no such tokens: the empty text for every name.
  static std::string GetAdjustToken(const std::string& eventName);
};

// Match-event names (not sent by this game).
struct FirebaseEvent {
  static constexpr const char* MATCH_START = "match_start";
  static constexpr const char* MATCH_END = "match_end";
  static constexpr const char* MATCH_WIN = "match_win";
  static constexpr const char* MATCH_LOSE = "match_lose";
  static constexpr const char* MATCH_SKIP = "match_skip";
};

class GameTracking {
 public:
  enum class TrackingLocation { shop = 0 };
  static constexpr const char* TYPE_INCREASE = "increase";
  static constexpr const char* TYPE_DECREASE = "decrease";

  static void Track_LevelStart(const std::string& level_placement);
  static void Track_LevelComplete(const std::string& level_placement, int continue_times, int time_spent_seconds,
                                  int star_level, int using_hint);
  static void Track_LevelFail(const std::string& level_placement, const std::string& step_name,
                              const std::string& step_number, int continue_times, int time_spent_seconds,
                              int using_hint);
  static void Track_StepByStep(const std::string& level_placement, const std::string& step_name,
                               const std::string& step_number, int session_count);
  static void TrackGameStepBegin(int level, int step);
  static void TrackGameStepEnd(int level, int step);
  // Sent as "step_end" with "level" and "placement" (the name dashboards count skips under).
  static void TrackSkipLevel(int level, const std::string& placement);
  static void Track_TutBegin(const std::string& tutorial_placement, int step_tutorial);
  static void Track_TutComplete(const std::string& tutorial_placement);
  static void Track_LoadingStart();
  static void Track_LoadingComplete(int time_loading);
  // +1 to the row's session count (not saved) and the "session_count" user property.
  static void TrackSession(const std::shared_ptr<game::DBGameData>& gameData);
  // Sends nothing in this build.
  static void TrackFirstJourneyStep(TrackingFirstJourney_Step step);

  // Operations the game does not call.
  static void TrackBtnClick(const std::string& btn_name, const std::string& btn_placement);
  static void Track_BtnClick(int session_count, const std::string& btn_placement);
  static void TrackAssetIncrease(const std::shared_ptr<game::DBGameData>& g, const std::string& assetType,
                                 const std::string& location, std::map<std::string, std::string> data = {});
  static void TrackAssetIncrease(const std::shared_ptr<game::DBGameData>& g, const std::string& assetType,
                                 TrackingLocation location, std::map<std::string, std::string> data = {});
  static void TrackAssetIncrease(const std::shared_ptr<game::DBGameData>& g, const std::string& assetType,
                                 const std::string& location, double change, double after, double before,
                                 std::map<std::string, std::string> data = {});
  static void TrackAssetDecrease(const std::shared_ptr<game::DBGameData>& g, const std::string& assetType,
                                 const std::string& location, std::map<std::string, std::string> data = {});
  static void TrackAssetDecrease(const std::shared_ptr<game::DBGameData>& g, const std::string& assetType,
                                 const std::string& location, double change, double after, double before,
                                 std::map<std::string, std::string> data = {});
  static void TrackRewardAds(const std::string& location);
  static void TrackInterAds(const std::string& location);
};

}  // namespace tracking
