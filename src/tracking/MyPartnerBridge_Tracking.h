#pragma once
// The game's bridge to the SDK's analytics events (level start and end,
// screen views, icon clicks) and its answers to the SDK's context questions
// (level, screen, location, game mode, shown-ad counters).
#include <string>
#include <vector>

#include "sdk/analytics/LogParameter.h"
#include "sdk/analytics/PelvoLogEvents.h"

namespace tracking {

// Value names are the attribution event stems.
enum class EventNameUA {
  start_level = 0, complete_level = 1, complete_tut_gameplay = 2, complete_tut_booster = 3, complete_rwd = 4,
  video_rewarded = 5, show_interstitial = 51, paid_ad_impression = 6, use_booster_ua = 7,
  click_icon_shortcut_ua = 8, earn_virtual_currency_ua = 9
};
ENGINE_ENUM(EventNameUA, {EventNameUA::start_level, "start_level"}, {EventNameUA::complete_level, "complete_level"},
            {EventNameUA::complete_tut_gameplay, "complete_tut_gameplay"},
            {EventNameUA::complete_tut_booster, "complete_tut_booster"}, {EventNameUA::complete_rwd, "complete_rwd"},
            {EventNameUA::video_rewarded, "video_rewarded"}, {EventNameUA::show_interstitial, "show_interstitial"},
            {EventNameUA::paid_ad_impression, "paid_ad_impression"}, {EventNameUA::use_booster_ua, "use_booster_ua"},
            {EventNameUA::click_icon_shortcut_ua, "click_icon_shortcut_ua"},
            {EventNameUA::earn_virtual_currency_ua, "earn_virtual_currency_ua"})

class MyPartnerSDKBridge {
 public:
  static constexpr const char* SCENE_GAME = "SceneGame";
  static int GetUnlockedLevel();
  static int GetCurrentLevel();
  static std::string GetCurrentScreen();
  // "ingame" while the active scene is the game scene, else "outgame".
  static std::string GetCurrentLocation();
  // The name of the level catalogue's game mode ("Normal", "OptionTool", "SortObjects").
  static std::string GetCurrentGameMode();
  static int GetNumberCompleteRewardedAds();
  static int GetNumberCompleteInterAds();
  static int GetNumberCompleteAppOpenAds();
  static int GetNumberShowedAds();
  static int IncreaseCountNumberAdShow_Inter();
  static int IncreaseCountNumberAdShow_AppOpen();
  static int IncreaseCountNumberAdShow_RewardedVideo();
};

class MyPartnerBridge_Tracking {
 public:
  enum class EventNameEnum {
    complete_level = 0, tutorial_begin = 1, tutorial_complete = 2, complete_tut_booster = 3, complete_rwd = 4,
    paid_ad_impression = 5, complete_scene_time = 6
  };

  static void LogLevelStart(int level, bool isFirstPlay, sdk::Pelvo::StartLevelType type, const std::string& continueWith,
                            int continueTimes);
  // The completion counter event is sent for every level end, won or lost
  // (attribution campaigns count on it).
  static void LogLevelEnd(int level, int useBoosterCount, bool success, int play_time, bool is_first_play,
                          const std::string& lose_cause, int move_count, int score, const std::string& continue_with,
                          int continueTimes);
  static void SetCurrentScreenName(const std::string& eScreen);
  static void ClickIcon(const std::string& icon, const std::string& placement);
  static void LogStartLevelUA(int level);     // start_level_007
  static void LogCompleteLevelUA(int level);  // complete_level_7
  static void SendEventAF(const std::string& s);
  static void SendEventFireBase(const std::string& s);
  static void SendEventFireBase(const std::string& s, const std::vector<sdk::LogParameter>& log);

  // Operations the game does not call.
  static void LogLevelUp(int level);
  static void LogUseBooster(int level, const std::string& name);
  static void LogEventTutorialStart(const std::string& placement, int step);
  static void LogEventTutorialFinish(const std::string& placement, int step);
  static void LogShowRate(sdk::Pelvo::ShowRateOpenBy who, sdk::Pelvo::ShowRateAction value);
  static void LogEarnCurrency(const std::string& resourceName, const std::string& resourceType, int value,
                              const std::string& placement, const std::string& source, const std::string& spendItemType,
                              const std::string& spendItemId, bool isFirstBuy);
  static void LogSpendCurrency(const std::string& resourceName, const std::string& resourceType, int value,
                               const std::string& screen, const std::string& placement,
                               const std::string& earnItemType, const std::string& earnItemId);
  static void LogCompleteSceneTime(int level, int time_msec, const std::string& placement);
  static void LogShowUI(const std::string& openBy, int level, const std::string& name, const std::string& screen,
                        const std::string& placement, const std::string& action);
  // time in seconds; sent in milliseconds, halves rounded to even.
  static void LogSpentTime(int level, const std::string& name, const std::string& screen, const std::string& placement,
                           float time);
  static void LogCompleteRewardAdsUA();
  static void LogShowRewardAdsUA();
  static void LogShowAdsUA();
  static void LogCompleteRewardAds(int times);
};

}  // namespace tracking
