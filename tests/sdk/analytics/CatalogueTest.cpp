// The SDK's event classes as the analytics stand-in receives them: names,
// parameters in order, their types and renderings.
#include <functional>
#include <memory>

#include "engine/core/PlayerPrefs.h"
#include "sdk/analytics/AnalyticsFixture.h"

using namespace sdk::Pelvo;
using nlohmann::ordered_json;

namespace {
// One row of the catalogue table. The event is built by a function, so it is created only when its
// turn comes and sees the preferences left by the rows before it. The row then posts it, takes the
// first event recorded after that, and compares its name and own parameters with the expected
// text. The label serves only to tell which row failed.
struct CatalogueCase {
  const char* label;
  std::function<std::shared_ptr<BasePelvoAnalyticLog>()> make;
  const char* event;
  const char* params;  // ordered JSON of the own parameters
};

// Returns the base pointer that the table needs, though the object is a PelvoLogLevelStart, so a
// caller may cast it back to fill in more fields. First play is set to true for all callers.
std::shared_ptr<BasePelvoAnalyticLog> LevelStart(int level, const char* mode, int phase, StartLevelType t) {
  auto e = std::make_shared<PelvoLogLevelStart>();
  e->level = level;
  e->phase = phase;
  e->mode = mode;
  e->is_first_play = true;
  e->start_level_type = t;
  return e;
}
}  // namespace

TEST_F(AnalyticsTest, CatalogueEventsSendTheirParametersInOrder) {
  // In the first row the level goes out as text and phase 0 as 1. A new classic start of level 4
  // also counts itself, giving start_count 1, and adds the two lifetime values.
  const CatalogueCase cases[] = {
      {"level start, milestone level, classic", [] { return LevelStart(4, "classic", 0, StartLevelType::New); },
       "level_start",
       R"({"level":"4","phase":1,"mode":"classic","is_first_play":"true","start_count":1,"vx_ltv_iaa":0.0,"vx_ltv_iap":0.0})"},
      {"level start, revive with continue", [] {
         // The cast is valid because LevelStart makes exactly this type. A revive is no new start,
         // so level 7 keeps start_count 0, and the continue fields go between mode and
         // is_first_play.
         auto e = std::static_pointer_cast<PelvoLogLevelStart>(LevelStart(7, "Normal", 2, StartLevelType::Revive));
         e->continue_with = "ads";
         e->continue_times = 1;
         return std::shared_ptr<BasePelvoAnalyticLog>(e);
       },
       "level_start",
       R"({"level":"7","phase":2,"mode":"Normal","continue_with":"ads","continue_times":1,"is_first_play":"true","start_count":0})"},
      {"level end lost", [] {
         // The arguments are level, phase, play time, success and first play, then a mode that the
         // next line replaces. Because the level was lost, lose_cause is sent.
         auto e = std::make_shared<PelvoLogLevelEnd>(12, 0, 30, false, true, "classic");
         e->mode = "Normal";
         e->use_booster_count = 2;
         e->move_count = 3;
         e->lose_cause = "out of time";
         return std::shared_ptr<BasePelvoAnalyticLog>(e);
       },
       "level_end",
       R"({"level":"12","phase":0,"mode":"Normal","start_count":0,"use_booster_count":2,"play_time":30,"move_count":3,"success":"false","is_first_play":"true","lose_cause":"out of time"})"},
      {"level end won with score", [] {
         auto e = std::make_shared<PelvoLogLevelEnd>(3, 0, 12, true, false);
         // A score of 0 counts as set and is sent, whereas the row above leaves score alone and
         // has none. The lose_cause given here is dropped because the level was won.
         e->score = 0;
         e->lose_cause = "ignored";
         return std::shared_ptr<BasePelvoAnalyticLog>(e);
       },
       "level_end",
       R"({"level":"3","phase":0,"mode":"classic","start_count":0,"use_booster_count":0,"play_time":12,"move_count":0,"score":0,"success":"true","is_first_play":"false"})"},
      {"video rewarded without item type", [] {
         auto e = std::make_shared<PelvoLogVideoRewarded>();
         e->placement = "hint";
         // An empty item type is left out of the event, yet item_id is still sent without it.
         e->item_type = "";
         e->item_id = "booster_1";
         e->location = "ingame";
         e->screen = "SceneGame";
         return std::shared_ptr<BasePelvoAnalyticLog>(e);
       },
       "video_rewarded",
       R"({"mode":"classic","placement":"hint","item_id":"booster_1","location":"ingame","screen":"SceneGame"})"},
      {"earn currency maps the spend item", [] {
         auto e = std::make_shared<PelvoLogEarnVirtualCurrency>();
         e->level = 2;
         e->virtual_currency_name = "gold";
         e->virtual_currency_type = "soft";
         e->value = 50;
         e->source = "win";
         e->placement = "end";
         // The spend fields go out under the shorter names item_type and item_id.
         e->spend_item_type = "chest";
         e->spend_item_id = "c1";
         e->is_first_buy = true;
         e->location = "outgame";
         e->screen = "SceneHome";
         // 1.5 has an exact binary form, so turning the float into JSON cannot add stray digits to
         // the expected text.
         e->valueGameCurrency = 1.5f;
         return std::shared_ptr<BasePelvoAnalyticLog>(e);
       },
       "earn_virtual_currency",
       R"({"level":"2","mode":"classic","virtual_currency_name":"gold","virtual_currency_type":"soft","value":50,"source":"win","placement":"end","item_type":"chest","item_id":"c1","is_first_buy":"true","location":"outgame","screen":"SceneHome","value_game_currency":1.5})"},
      {"show rate texts", [] {
         auto e = std::make_shared<PelvoLogShowRate>();
         // The enum names differ from the texts sent: auto_ becomes "auto" and star_5 becomes
         // "5_star".
         e->open_by = ShowRateOpenBy::auto_;
         e->action = ShowRateAction::star_5;
         return std::shared_ptr<BasePelvoAnalyticLog>(e);
       },
       "show_rate", R"({"mode":"classic","open_by":"auto","action":"5_star"})"},
      {"icon click with null screen", [] {
         // The screen is never set here and must arrive as an empty text, not be missing.
         auto e = std::make_shared<PelvoLogClickIconShortcut>("LevelItem_3");
         e->level = 3;
         e->placement = "PopupSelectLevel";
         e->location = "outgame";
         return std::shared_ptr<BasePelvoAnalyticLog>(e);
       },
       "click_icon_shortcut",
       R"({"level":"3","mode":"classic","shortcut":"LevelItem_3","placement":"PopupSelectLevel","location":"outgame","screen":""})"},
      {"spent time as a float", [] {
         auto e = std::make_shared<PelvoLogSpentTime>();
         e->type = "t";
         e->name = "n";
         e->placement = "p";
         // Sent as a float, so the expected text is 2500.0. The dumps would differ if it became
         // the whole number 2500.
         e->time_msec = 2500;
         e->location = "ingame";
         e->screen = "S";
         return std::shared_ptr<BasePelvoAnalyticLog>(e);
       },
       "app_spent_time",
       R"({"type":"t","name":"n","placement":"p","time_msec":2500.0,"location":"ingame","screen":"S"})"},
      {"complete scene time", [] {
         auto e = std::make_shared<PelvoCompleteSceneTime>();
         e->level = 1;
         // Unlike the spent time above, this duration stays a whole number. Location and screen
         // are left unset and arrive as empty texts.
         e->millisecond = 900;
         e->placement = "p";
         return std::shared_ptr<BasePelvoAnalyticLog>(e);
       },
       "complete_scene_time", R"({"level":"1","mode":"classic","placement":"p","millisecond":900,"location":"","screen":""})"},
      {"ad duration without click", [] {
         AdDurationMetrics m;
         m.AdDuration = 31;
         // With no clicks the click time is left out, but the count 0 and the bounce time are
         // still sent.
         m.AdClickCount = 0;
         m.AdBounceBackTime = 4;
         return std::shared_ptr<BasePelvoAnalyticLog>(
             std::make_shared<PelvoLogAdDuration>("max", "interstitial", "applovin", "0.01", m));
       },
       "ad_duration",
       R"({"ad_source":"applovin","ad_value":"0.01","format":"interstitial","ad_duration":31,"ad_click_count":0,"ad_bounce_back":4,"medationPlatform":"max"})"},
      {"download level data", [] {
         // This event carries just its own two fields, without the level and mode that many others
         // begin with.
         auto e = std::make_shared<PelvoLogDownloadLevelData>();
         e->phase = "start";
         e->map_id = "m7";
         return std::shared_ptr<BasePelvoAnalyticLog>(e);
       },
       "download_level_data", R"({"phase":"start","map_id":"m7"})"},
      {"paid ad click", [] {
         auto e = std::make_shared<PelvoPaidAdClick>();
         // The ad format is sent as the name of the enum value, and the instance id that is not
         // set becomes an empty text.
         e->ad_format = sdk::AdTypeLog::rewarded_video;
         e->ad_placement = "x";
         return std::shared_ptr<BasePelvoAnalyticLog>(e);
       },
       "paid_ad_click", R"({"mode":"classic","ad_format":"rewarded_video","ad_placement":"x","fb_instance_id":""})"},
      {"tutorial complete", [] {
         return std::shared_ptr<BasePelvoAnalyticLog>(std::make_shared<PelvoLogTutorialComplete>("hand", 2));
       },
       "tutorial_complete", R"({"placement":"hand","step":2,"location":"","screen":""})"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Events of earlier rows stay in the log, so this count is the index at which the new event
    // must appear.
    size_t before = AnalyticsEvents().size();
    c.make()->Post(false, 0);
    auto events = AnalyticsEvents();
    // A post may record more than one event, so this asks only for growth and the checks below
    // look at the first new one. It must stop the test, since they index into the list.
    ASSERT_GT(events.size(), before);
    EXPECT_EQ(events[before]["name"], c.event);
    // OwnParams leaves only the event's own parameters for the comparison. Comparing dumps makes
    // their order and number type count as well as their values.
    EXPECT_EQ(OwnParams(events[before]["params"]).dump(), ordered_json::parse(c.params).dump());
  }
}

TEST_F(AnalyticsTest, LevelStartCountsNewStartsAndReportsLifetimeValuesOncePerLevel) {
  // Stored before the first post, because the second one is expected to report this value.
  engine::PlayerPrefs::SetFloat("vx_ltv_iap", 2.5f);
  LevelStart(4, "hard", 1, StartLevelType::New)->Post();     // not classic: keeps the one-time report
  LevelStart(4, "classic", 1, StartLevelType::New)->Post();  // reports it
  LevelStart(4, "classic", 1, StartLevelType::Revive)->Post();
  LevelStart(4, "classic", 1, StartLevelType::New)->Post();
  auto starts = AnalyticsEvents("level_start");
  ASSERT_EQ(starts.size(), 4u);
  // The four posts in order: a new start gives 1, the next gives 2, the revive adds nothing and
  // stays at 2, and the last new start gives 3. Both modes share one count per level.
  const int counts[] = {1, 2, 2, 3};
  // Only the second post carries the lifetime values: the first is not classic, and by the third
  // and fourth the report for level 4 has been used up.
  const bool lifetime[] = {false, true, false, false};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(starts[i]["params"]["start_count"], counts[i]);
    EXPECT_EQ(starts[i]["params"].contains("vx_ltv_iaa"), lifetime[i]);
  }
  EXPECT_EQ(starts[1]["params"]["vx_ltv_iap"], 2.5);
  // The counts are stored as two parallel lists, so level 4 at index 0 belongs to count 3 at index
  // 0.
  EXPECT_EQ(engine::PlayerPrefs::GetString("dict_log_level"), R"({"keys":[4],"items":[3]})");
  EXPECT_EQ(PropertyValues("level").back(), "4");
  EXPECT_EQ(PropertyValues("mode").back(), "classic");
}

// The booster count has to outlive the lost event, because the continue is a separate object. The
// loss stores 2, the next level end with continue_with reports it, and a win clears it again.
TEST_F(AnalyticsTest, LevelEndCarriesTheBoostersOfALostLevelToTheContinue) {
  auto lost = std::make_shared<PelvoLogLevelEnd>(5, 0, 10, false, true);
  lost->use_booster_count = 2;
  lost->Post();
  auto cont = std::make_shared<PelvoLogLevelEnd>(5, 0, 10, true, true);
  cont->continue_with = "ads";
  cont->Post();
  // Built exactly like the event before it, so a different result can only come from the stored
  // count.
  auto after = std::make_shared<PelvoLogLevelEnd>(5, 0, 10, true, true);
  after->continue_with = "ads";
  after->Post();
  auto ends = AnalyticsEvents("level_end");
  ASSERT_EQ(ends.size(), 3u);
  EXPECT_FALSE(ends[0]["params"].contains("prev_use_booster_count"));
  EXPECT_EQ(ends[1]["params"]["prev_use_booster_count"], 2);
  EXPECT_FALSE(ends[2]["params"].contains("prev_use_booster_count"));  // the win reset it
}

TEST_F(AnalyticsTest, ScreenViewsStoreTheLastRealScreenAndReportItAgainAfterAnAd) {
  auto home = std::make_shared<PelvoLogScreenView>();
  home->screen_name = "SceneHome";
  home->screen_class = "SceneHome";
  home->Post();
  auto ad = std::make_shared<PelvoLogScreenView>();
  ad->screen_name = "inter_ads";
  // Keeps the ad from replacing SceneHome as the stored screen, which is what the last view reads
  // back.
  ad->saveLastScreen = false;
  ad->Post();
  std::make_shared<PelvoLogLastScreenView>()->Post();
  auto views = AnalyticsEvents("screen_view");
  ASSERT_EQ(views.size(), 3u);
  // The class was not set on this event, so the parameter is missing altogether rather than empty.
  EXPECT_EQ(OwnParams(views[1]["params"]).dump(), R"({"screen_name":"inter_ads"})");
  EXPECT_EQ(OwnParams(views[2]["params"]).dump(), R"({"screen_name":"SceneHome","screen_class":"SceneHome"})");
  // The user property follows every view, the ad included, even though the ad was not stored as
  // the last screen.
  EXPECT_EQ(PropertyValues("last_screen"), (std::vector<std::string>{"SceneHome", "inter_ads", "SceneHome"}));
}

TEST_F(AnalyticsTest, RewardedEventsCountIntoTheUserProperty) {
  // Starts from a stored count, so the two posts must continue it to 5 and 6 rather than begin
  // again at 1.
  engine::PlayerPrefs::SetInt("PELVO_RWD_COUNT", 4);
  std::make_shared<PelvoLogVideoRewarded>()->Post();
  std::make_shared<PelvoLogVideoRewarded>()->Post();
  EXPECT_EQ(PropertyValues("rwd_count"), (std::vector<std::string>{"5", "6"}));
}

TEST_F(AnalyticsTest, AdsStateEventsAreSentOnlyWhileTheRemoteSwitchIsOn) {
  std::make_shared<PelvoLogAdsState>("banner", "loaded")->Post();
  // The second post runs while the tracker is not ready, when an event could be queued for later.
  // An event held back by the switch must not end up in that queue either.
  sdk::Pelvo::PelvoAnalyticTracker::FirebaseReady = false;
  std::make_shared<PelvoLogAdsState>("banner", "loaded")->Post();
  EXPECT_TRUE(AnalyticsEvents("ads_state").empty());
  EXPECT_TRUE(PelvoTrackingHelper::NotReadyQueues().empty());
}
