/*
 * Answers the SDK's context questions from the player's data row, the active scene and the game
 * data manager, and turns happenings in the game into analytics events. The typed events share one
 * pattern: create the event, fill its fields, some of them from the context answers, then post it.
 * Counter events go another way: a name is built from an EventNameUA stem and a number and handed
 * to SendEventAF, SendEventFireBase or both. No state is kept here between calls, so context
 * fields describe the moment of the call: log before changing the scene, level or mode that the
 * event is about.
 */
#include "tracking/MyPartnerBridge_Tracking.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/World.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/application/GameDataManager.h"
#include "foundation/data/DBHelper.h"
#include "foundation/utils/SimpleLog.h"
#include "sdk/analytics/AppFlyerController.h"
#include "sdk/analytics/FireBaseController.h"
#include "sdk/core/Kernel.h"
#include "sdk/core/UIDebugLog.h"

namespace tracking {

using game::DBHelper;
using game::SimpleLog;
using namespace sdk::Pelvo;

// ---- context answers ----

// Without a readable game-data row (the store could not be opened) the level is 0.
int MyPartnerSDKBridge::GetUnlockedLevel() {
  auto g = DBHelper::GetGameData();
  return g ? g->unlocked_level : 0;
}
// Falls back to 0 like GetUnlockedLevel, so a level of 0 in an event can also mean that no data
// row was readable.
int MyPartnerSDKBridge::GetCurrentLevel() {
  auto g = DBHelper::GetGameData();
  return g ? g->level : 0;
}
std::string MyPartnerSDKBridge::GetCurrentScreen() { return engine::World::Current().ActiveScene().name(); }
// An exact, case-sensitive comparison: if the game scene is renamed, SCENE_GAME must follow, or
// play is reported as "outgame".
std::string MyPartnerSDKBridge::GetCurrentLocation() { return GetCurrentScreen() == SCENE_GAME ? "ingame" : "outgame"; }

// Without a manager the mode counts as 0 and reads "Normal". A mode without a name here is sent as
// its number, so 3 gives "3"; a new mode needs its own case to get a readable name.
std::string MyPartnerSDKBridge::GetCurrentGameMode() {
  auto* m = game::GameDataManager::getInstance();
  int mode = m ? m->m_GameMode : 0;
  switch (mode) {
    case 0: return "Normal";
    case 1: return "OptionTool";
    case 2: return "SortObjects";
  }
  return std::to_string(mode);
}

namespace {
// The block with the ad counters, or null when either the row or its data block is missing. The
// counter getters below turn that null into 0.
game::DBUserProperty* Block() {
  auto g = DBHelper::GetGameData();
  return g ? g->data.get() : nullptr;
}
}  // namespace

int MyPartnerSDKBridge::GetNumberCompleteRewardedAds() { return Block() ? Block()->ad_rewarded_video_watched : 0; }
int MyPartnerSDKBridge::GetNumberCompleteInterAds() { return Block() ? Block()->ad_inter_watched : 0; }
int MyPartnerSDKBridge::GetNumberCompleteAppOpenAds() { return Block() ? Block()->ad_app_open_watched : 0; }
// Sums the three stored counters, so 2 rewarded, 1 interstitial and 0 app-open ads give 3.
// LogShowAdsUA builds its event name from this total.
int MyPartnerSDKBridge::GetNumberShowedAds() {
  return GetNumberCompleteRewardedAds() + GetNumberCompleteInterAds() + GetNumberCompleteAppOpenAds();
}
int MyPartnerSDKBridge::IncreaseCountNumberAdShow_Inter() { return DBHelper::IncreaseAdCount_Inter(); }
int MyPartnerSDKBridge::IncreaseCountNumberAdShow_AppOpen() { return DBHelper::IncreaseAdCount_AppOpen(); }
int MyPartnerSDKBridge::IncreaseCountNumberAdShow_RewardedVideo() { return DBHelper::IncreaseAdCount_RewardedVideo(); }

// ---- level, screen and icon events ----

void MyPartnerBridge_Tracking::LogLevelStart(int level, bool isFirstPlay, StartLevelType type,
                                             const std::string& continueWith, int continueTimes) {
  auto e = std::make_shared<PelvoLogLevelStart>();
  e->level = level;
  e->phase = 0;
  e->mode = MyPartnerSDKBridge::GetCurrentGameMode();
  e->is_first_play = isFirstPlay;
  e->start_level_type = type;
  e->continue_with = continueWith;
  e->continue_times = continueTimes;
  e->setUserProperty = true;
  e->Post(false, 0);
  // One level start yields two kinds of report: the detailed event above and the numbered counter
  // event, which carries the level in its name only.
  LogStartLevelUA(level);
}

void MyPartnerBridge_Tracking::LogLevelEnd(int level, int useBoosterCount, bool success, int play_time,
                                           bool is_first_play, const std::string& lose_cause, int move_count, int score,
                                           const std::string& continue_with, int continueTimes) {
  auto e = std::make_shared<PelvoLogLevelEnd>(level, 0, play_time, success, is_first_play, "classic");
  // Assigned after construction, so the mode field holds the current game mode whatever the
  // constructor put there.
  e->mode = MyPartnerSDKBridge::GetCurrentGameMode();
  e->use_booster_count = useBoosterCount;
  e->lose_cause = lose_cause;
  e->continue_with = continue_with;
  e->continue_times = continueTimes;
  e->score = score;
  e->move_count = move_count;
  e->Post(true, 0);
  LogCompleteLevelUA(level);
}

// The one string fills both the screen name and the screen class. It does not change what
// GetCurrentScreen answers, since that reads the active scene.
void MyPartnerBridge_Tracking::SetCurrentScreenName(const std::string& eScreen) {
  auto e = std::make_shared<PelvoLogScreenView>();
  e->screen_name = eScreen;
  e->screen_class = eScreen;
  e->Post(false, 0);
}

void MyPartnerBridge_Tracking::ClickIcon(const std::string& icon, const std::string& placement) {
  if (game::ApplicationConfig::SHOW_LOG) {
    std::vector<std::pair<std::string, std::string>> m{{"icon", icon}, {"placement", placement}};
    SimpleLog::LogEvent("Tracking: click_icon_shortcut", &m);
  }
  auto e = std::make_shared<PelvoLogClickIconShortcut>();
  e->shortcut = icon;
  e->level = MyPartnerSDKBridge::GetCurrentLevel();
  e->location = MyPartnerSDKBridge::GetCurrentLocation();
  e->screen = MyPartnerSDKBridge::GetCurrentScreen();
  e->placement = placement;
  e->Post(false, 0);
}

namespace {
// A level counter event: to attribution and analytics, and to the log while logging is on.
void SendLevelCounter(const std::string& name) {
  if (game::ApplicationConfig::SHOW_LOG) {
    std::vector<std::pair<std::string, std::string>> empty;
    SimpleLog::LogEvent("Tracking: " + name, &empty);
  }
  MyPartnerBridge_Tracking::SendEventAF(name);
  MyPartnerBridge_Tracking::SendEventFireBase(name);
}
}  // namespace

// Pads the level to at least three digits, so 7 gives "007" and 1234 stays "1234".
// LogCompleteLevelUA does not pad, so the start and completion names of one level carry
// differently written numbers; changing either format would split an event's history under two
// names.
void MyPartnerBridge_Tracking::LogStartLevelUA(int level) {
  SendLevelCounter(fmt::format("{}_{:03d}", engine::EnumName(EventNameUA::start_level), level));
}

void MyPartnerBridge_Tracking::LogCompleteLevelUA(int level) {
  SendLevelCounter(fmt::format("{}_{}", engine::EnumName(EventNameUA::complete_level), level));
}

// Without the service the event is dropped after a log line; it is not queued for later.
// SendEventFireBase does the same but reports it as an error, and one missing service does not
// stop SendLevelCounter from reaching the other.
void MyPartnerBridge_Tracking::SendEventAF(const std::string& s) {
  if (auto* af = sdk::Kernel::Resolve<sdk::AppFlyerController>()) af->SendEvent(s);
  else sdk::UIDebugLog::Log("no attribution service: " + s + " not sent");
}

void MyPartnerBridge_Tracking::SendEventFireBase(const std::string& s) {
  if (auto* fb = sdk::Kernel::Resolve<sdk::FireBaseController>()) fb->LogEvent(s);
  else sdk::UIDebugLog::LogError("no analytics service: " + s + " not sent");
}

void MyPartnerBridge_Tracking::SendEventFireBase(const std::string& s, const std::vector<sdk::LogParameter>& log) {
  if (auto* fb = sdk::Kernel::Resolve<sdk::FireBaseController>()) fb->LogEvent(s, log);
  else sdk::UIDebugLog::LogError("no analytics service: " + s + " not sent");
}

// ---- operations the game does not call ----

void MyPartnerBridge_Tracking::LogLevelUp(int level) {
  auto e = std::make_shared<PelvoLogLevelUp>();
  e->level = level;
  e->Post(false, 0);
}

// The mode is the fixed text "classic" here, not the answer of GetCurrentGameMode that the level
// events use.
void MyPartnerBridge_Tracking::LogUseBooster(int level, const std::string& name) {
  auto e = std::make_shared<PelvoLogUseBooster>();
  e->level = level;
  e->name = name;
  e->phase = 0;
  e->mode = "classic";
  e->Post(true, 0);
}

void MyPartnerBridge_Tracking::LogEventTutorialStart(const std::string& placement, int step) {
  std::make_shared<PelvoLogTutorialBegin>(placement, step)->Post(false, 0);
}

void MyPartnerBridge_Tracking::LogEventTutorialFinish(const std::string& placement, int step) {
  std::make_shared<PelvoLogTutorialComplete>(placement, step)->Post(true, 0);
}

void MyPartnerBridge_Tracking::LogShowRate(ShowRateOpenBy who, ShowRateAction value) {
  auto e = std::make_shared<PelvoLogShowRate>();
  e->open_by = who;
  e->action = value;
  e->Post(false, 0);
}

// Screen, location and level are all read from the context at the call, so the caller has no say
// in them; LogSpendCurrency takes its screen as an argument instead.
void MyPartnerBridge_Tracking::LogEarnCurrency(const std::string& resourceName, const std::string& resourceType,
                                               int value, const std::string& placement, const std::string& source,
                                               const std::string& spendItemType, const std::string& spendItemId,
                                               bool isFirstBuy) {
  auto e = std::make_shared<PelvoLogEarnVirtualCurrency>();
  e->virtual_currency_name = resourceName;
  e->virtual_currency_type = resourceType;
  e->value = value;
  e->placement = placement;
  e->source = source;
  e->spend_item_type = spendItemType;
  e->spend_item_id = spendItemId;
  e->is_first_buy = isFirstBuy;
  e->location = MyPartnerSDKBridge::GetCurrentLocation();
  e->level = MyPartnerSDKBridge::GetCurrentLevel();
  e->screen = MyPartnerSDKBridge::GetCurrentScreen();
  e->Post(true, 0);
}

void MyPartnerBridge_Tracking::LogSpendCurrency(const std::string& resourceName, const std::string& resourceType,
                                                int value, const std::string& screen, const std::string& placement,
                                                const std::string& earnItemType, const std::string& earnItemId) {
  auto e = std::make_shared<PelvoLogSpendVirtualCurrency>();
  e->virtual_currency_name = resourceName;
  e->virtual_currency_type = resourceType;
  e->value = value;
  // The screen is the caller's text, while the location below still comes from the active scene. A
  // popup's name can thus be passed as the screen and the location still tells whether the player
  // was in a level.
  e->screen = screen;
  e->placement = placement;
  e->earn_item_type = earnItemType;
  e->earn_item_id = earnItemId;
  e->location = MyPartnerSDKBridge::GetCurrentLocation();
  e->level = MyPartnerSDKBridge::GetCurrentLevel();
  e->phase = 0;
  e->Post(true, 0);
}

// Only the level, duration and placement are passed in. Location and screen come from the scene
// active now, so call this before leaving the scene that was timed.
void MyPartnerBridge_Tracking::LogCompleteSceneTime(int level, int time_msec, const std::string& placement) {
  auto e = std::make_shared<PelvoCompleteSceneTime>();
  e->level = level;
  e->millisecond = time_msec;
  e->placement = placement;
  e->location = MyPartnerSDKBridge::GetCurrentLocation();
  e->screen = MyPartnerSDKBridge::GetCurrentScreen();
  e->Post(false, 0);
}

void MyPartnerBridge_Tracking::LogShowUI(const std::string& openBy, int level, const std::string& name,
                                         const std::string& screen, const std::string& placement,
                                         const std::string& action) {
  auto e = std::make_shared<PelvoLogShowUi>();
  e->open_by = openBy;
  e->level = level;
  e->name = name;
  e->screen = screen;
  e->placement = placement;
  e->action = action;
  e->location = MyPartnerSDKBridge::GetCurrentLocation();
  e->Post(false, 0);
}

void MyPartnerBridge_Tracking::LogSpentTime(int level, const std::string& name, const std::string& screen,
                                            const std::string& placement, float time) {
  auto e = std::make_shared<PelvoLogSpentTime>();
  e->level = level;
  e->name = name;
  e->screen = screen;
  e->placement = placement;
  e->location = MyPartnerSDKBridge::GetCurrentLocation();
  // The conversion to double comes before the multiplication, so scaling adds no float rounding.
  // For example 0.0625 s is 62.5 and becomes 62, while 0.1875 s is 187.5 and becomes 188.
  e->time_msec = static_cast<int64_t>(std::nearbyint(static_cast<double>(time) * 1000.0));  // default mode: halves to even
  e->Post(false, 0);
}

namespace {
// "_" and the count in at least two digits, except for a count of 1.
std::string CountSuffix(int n) { return n == 1 ? std::string() : fmt::format("_{:02d}", n); }
}  // namespace

// The suffix comes from the stored counter, so the counter must be raised before this call if the
// ad just watched is to be included. With a stored count of 2 the name is complete_rwd_02.
void MyPartnerBridge_Tracking::LogCompleteRewardAdsUA() {
  SendEventAF(engine::EnumName(EventNameUA::complete_rwd) +
              CountSuffix(MyPartnerSDKBridge::GetNumberCompleteRewardedAds()));
}

void MyPartnerBridge_Tracking::LogShowRewardAdsUA() { SendEventAF(engine::EnumName(EventNameUA::video_rewarded)); }

// Numbers the impression by the total over all three ad kinds: a total of 3 gives
// paid_ad_impression_03.
void MyPartnerBridge_Tracking::LogShowAdsUA() {
  SendEventAF(engine::EnumName(EventNameUA::paid_ad_impression) +
              CountSuffix(MyPartnerSDKBridge::GetNumberShowedAds()));
}

// Takes the count from the caller rather than from the store and does not pad it: 2 gives
// complete_rwd_2, where LogCompleteRewardAdsUA gives complete_rwd_02. Counts of 1 or less send the
// bare stem. Both services receive the name.
void MyPartnerBridge_Tracking::LogCompleteRewardAds(int times) {
  std::string name =
      std::string(engine::EnumName(EventNameUA::complete_rwd)) + (times > 1 ? "_" + std::to_string(times) : "");
  SendEventAF(name);
  SendEventFireBase(name);
}

}  // namespace tracking
