// Every event class's own parameter list as built: names, kinds and values
// in order, duplicates included (the stand-in's log keeps one value per key,
// so it cannot show those).
#include <functional>
#include <memory>

#include "engine/core/PlayerPrefs.h"
#include "sdk/analytics/AnalyticsFixture.h"

using namespace sdk::Pelvo;

namespace {

// Opens an event's parameter builder to the test.
template <typename T>
struct Open : T {
  using T::T;
  using T::GetParameters;
};

// Joins what an event's builder returns into one text, with "name:Kind:value" for each parameter
// and "|" between them. It takes Open<T> because the builder is not reachable on the event class
// itself. An event that returns no list gives an empty text. value_or returns the list by value,
// so the loop keeps it alive while it runs.
template <typename T>
std::string Rendered(Open<T>& e) {
  std::string out;
  for (auto& p : e.GetParameters().value_or(ParamList{})) out += (out.empty() ? "" : "|") + p.GetDisplay();
  return out;
}

// The build function both prepares stored state and renders the event, so its effects happen in
// table order and not while the table is being made.
struct ParamsCase {
  const char* label;
  std::function<std::string()> build;
  const char* expected;
};

// Nothing is posted here: the builders are called directly, and this is how repeated keys stay
// visible. Preferences and static fields carry over from one row to the next, so moving a row can
// change the expected texts.
TEST_F(AnalyticsTest, EveryEventBuildsItsParametersInOrder) {
  const ParamsCase cases[] = {
      {"level start, first classic start of a lifetime level",
       [] {
         // Must be stored before rendering, because the builder reads it. The other lifetime value
         // is not set and shows as 0.
         engine::PlayerPrefs::SetFloat("vx_ltv_iap", 2.5f);
         Open<PelvoLogLevelStart> e;
         e.level = 10;
         e.phase = 3;
         e.is_first_play = true;
         e.continue_with = "ads";
         e.continue_times = 2;
         e.map_id = "m1";
         return Rendered(e);
       },
       "level:String:10|phase:Int:3|mode:String:classic|continue_with:String:ads|continue_times:Int:2"
       "|map_id:String:m1|is_first_play:Boolean:True|start_count:Int:1|vx_ltv_iaa:Float:0"
       "|vx_ltv_iap:Float:2.5"},
      {"level start, not new, not classic",
       [] {
         Open<PelvoLogLevelStart> e;
         e.level = 10;
         e.mode = "hard";
         // A restart does not count as a new start. The 1 expected here is what the row above
         // stored for the same level 10, and counting again would give 2.
         e.start_level_type = StartLevelType::Restart;
         e.setUserProperty = false;
         return Rendered(e);
       },
       "level:String:10|mode:String:hard|is_first_play:Boolean:False|start_count:Int:1"},
      {"level end lost, with highest score",
       [] {
         Open<PelvoLogLevelEnd> e;
         e.level = 2;
         e.phase = 1;
         // A lost level sends lose_cause even when it is empty. No start was counted for level 2,
         // hence start_count 0.
         e.success = false;
         e.highest_score = 40;
         e.use_booster_count = 1;
         e.play_time = 9;
         e.move_count = 4;
         return Rendered(e);
       },
       "level:String:2|phase:Int:1|mode:String:classic|start_count:Int:0|use_booster_count:Int:1"
       "|play_time:Int:9|move_count:Int:4|highest_score:Int:40|success:Boolean:False"
       "|is_first_play:Boolean:False|lose_cause:String:"},
      {"level end after a continue",
       [] {
         // Set directly, so the expected 3 does not depend on the booster count of the lost level
         // built just before.
         PelvoLogLevelEnd::prevUseBoosterCount = 3;
         Open<PelvoLogLevelEnd> e;
         e.level = 2;
         e.success = true;
         e.continue_with = "coins";
         // The score takes the place that highest_score has in the row above, between move_count
         // and success.
         e.score = 7;
         return Rendered(e);
       },
       "level:String:2|mode:String:classic|continue_with:String:coins|start_count:Int:0"
       "|use_booster_count:Int:0|play_time:Int:0|move_count:Int:0|score:Int:7|success:Boolean:True"
       "|is_first_play:Boolean:False|prev_use_booster_count:Int:3"},
      {"level up with a character",
       [] {
         Open<PelvoLogLevelUp> e;
         e.level = 5;
         // The character follows the level directly, since this event has no mode.
         e.character = "chef";
         return Rendered(e);
       },
       "level:String:5|character:String:chef"},
      {"level up without a character",
       [] {
         Open<PelvoLogLevelUp> e;
         e.level = 5;
         // An empty character drops the whole parameter, unlike the location of the booster event
         // below, which is sent as an empty text.
         e.character = "";
         return Rendered(e);
       },
       "level:String:5"},
      {"use booster",
       [] {
         Open<PelvoLogUseBooster> e;
         e.level = 4;
         e.name = "hint";
         e.placement = "button";
         e.screen = "SceneGame";
         return Rendered(e);
       },
       "level:String:4|mode:String:classic|name:String:hint|placement:String:button|location:String:"
       "|screen:String:SceneGame"},
      {"post score without mode",
       [] {
         // The level appears twice, first as text and then at the end as a number. The empty mode
         // is left out in both places where it would stand.
         Open<PelvoLogPostScore> e;
         e.level = 6;
         e.phase = 2;
         e.mode = "";
         e.score = 900;
         return Rendered(e);
       },
       "level:String:6|phase:Int:2|score:Int:900|level:Int:6"},
      {"post score, level not set",
       [] {
         // An unset level drops the text entry, but the number entry is still built and shows the
         // lowest 32-bit value, -2147483648. The default mode appears twice, once on each side of
         // the score.
         Open<PelvoLogPostScore> e;
         e.score = 1;
         return Rendered(e);
       },
       "mode:String:classic|score:Int:1|level:Int:-2147483648|mode:String:classic"},
      {"spent time",
       [] {
         Open<PelvoLogSpentTime> e;
         e.level = 1;
         e.type = "popup";
         // Below 2^24 (16777216) a float holds each whole number exactly, so all seven digits must
         // come out, without rounding or an exponent.
         e.time_msec = 1234567;
         return Rendered(e);
       },
       "level:String:1|type:String:popup|name:String:|placement:String:|time_msec:Float:1234567"
       "|location:String:|screen:String:"},
      {"app spent time",
       [] {
         // A different class from the one above: it sends the mode, and its time is an Int under
         // another name.
         Open<PelvoAppSpentTime> e;
         e.millisecond = 77;
         e.screen = "S";
         return Rendered(e);
       },
       "mode:String:classic|placement:String:|millisecond:Int:77|location:String:|screen:String:S"},
      {"tutorial begin",
       [] {
         // The two arguments become placement and step, and the level set afterwards still comes
         // first.
         Open<PelvoLogTutorialBegin> e(std::string("hand"), 3);
         e.level = 1;
         e.location = "ingame";
         return Rendered(e);
       },
       "level:String:1|placement:String:hand|step:Int:3|location:String:ingame|screen:String:"},
      {"screen view without class",
       [] {
         // With no class set, only the name is built, with no empty entry for the class.
         Open<PelvoLogScreenView> e;
         e.screen_name = "SceneHome";
         return Rendered(e);
       },
       "screen_name:String:SceneHome"},
      {"last screen view",
       [] {
         // This event has no fields filled in by the test: both values come from preferences. The
         // class is stored as empty so that none left from earlier can appear, and an empty one is
         // omitted.
         engine::PlayerPrefs::SetString("last_screen", "SceneShop");
         engine::PlayerPrefs::SetString("last_screen_class", "");
         Open<PelvoLogLastScreenView> e;
         return Rendered(e);
       },
       "screen_name:String:SceneShop"},
      {"earn currency",
       [] {
         Open<PelvoLogEarnVirtualCurrency> e;
         e.virtual_currency_name = "gold";
         e.value = 5;
         // 0.25 is exact in binary, so the printed text is exact too. The item fields were not set
         // but are still sent as empty texts.
         e.valueGameCurrency = 0.25f;
         return Rendered(e);
       },
       "mode:String:classic|virtual_currency_name:String:gold|virtual_currency_type:String:|value:Int:5"
       "|source:String:|placement:String:|item_type:String:|item_id:String:|is_first_buy:Boolean:False"
       "|location:String:|screen:String:|value_game_currency:Float:0.25"},
      {"spend currency",
       [] {
         Open<PelvoLogSpendVirtualCurrency> e;
         e.level = 8;
         // Phase 0 is sent as 0 here, whereas the currency row above never sets a phase and has
         // none.
         e.phase = 0;
         e.virtual_currency_name = "ruby";
         e.virtual_currency_type = "hard";
         e.value = 3;
         e.placement = "shop";
         // The earn fields go out as item_type and item_id, the mirror of the earn event, which
         // fills the same names from its spend fields.
         e.earn_item_type = "skin";
         e.earn_item_id = "s2";
         e.location = "outgame";
         e.screen = "SceneShop";
         e.valueGameCurrency = 2;
         return Rendered(e);
       },
       "level:String:8|phase:Int:0|mode:String:classic|virtual_currency_name:String:ruby"
       "|virtual_currency_type:String:hard|value:Int:3|placement:String:shop|item_type:String:skin"
       "|item_id:String:s2|location:String:outgame|screen:String:SceneShop|value_game_currency:Float:2"},
      {"cross promotion",
       [] {
         // Just the level and the default mode are built.
         Open<PelvoLogCrossPromotion> e;
         e.level = 3;
         return Rendered(e);
       },
       "level:String:3|mode:String:classic"},
      {"show interstitial",
       [] {
         // The level is not set, so the list begins with the mode.
         Open<PelvoLogShowInterstitial> e;
         e.placement = "level_end";
         return Rendered(e);
       },
       "mode:String:classic|placement:String:level_end|location:String:|screen:String:"},
      {"video rewarded with item",
       [] {
         Open<PelvoLogVideoRewarded> e;
         e.placement = "x2";
         // With a type given, both item entries are present and the type comes before the id.
         e.item_type = "coin";
         e.item_id = "c";
         return Rendered(e);
       },
       "mode:String:classic|placement:String:x2|item_type:String:coin|item_id:String:c|location:String:"
       "|screen:String:"},
      {"paid ad click",
       [] {
         Open<PelvoPaidAdClick> e;
         // The format is written as the enum value's name, while the placement that was not set
         // stays as an empty text.
         e.ad_format = sdk::AdTypeLog::banner;
         e.fb_instance_id = "fb";
         return Rendered(e);
       },
       "mode:String:classic|ad_format:String:banner|ad_placement:String:|fb_instance_id:String:fb"},
      {"show rate",
       [] {
         // Only the action is chosen here, so "user" is what open_by holds by default.
         Open<PelvoLogShowRate> e;
         e.action = ShowRateAction::star_0;
         return Rendered(e);
       },
       "mode:String:classic|open_by:String:user|action:String:0_star"},
      {"icon click",
       [] {
         Open<PelvoLogClickIconShortcut> e(std::string("Shop"));
         e.location = "outgame";
         return Rendered(e);
       },
       "mode:String:classic|shortcut:String:Shop|placement:String:|location:String:outgame|screen:String:"},
      {"show ui",
       [] {
         Open<PelvoLogShowUi> e;
         e.level = 2;
         e.placement = "home";
         e.action = "open";
         e.open_by = "user";
         e.name = "PopupSettings";
         e.location = "outgame";
         e.screen = "SceneHome";
         // This field is filled in to show that the builder ignores it; the name shown comes from
         // the field above.
         e.ui_name = "not sent";
         return Rendered(e);
       },
       "level:String:2|mode:String:classic|placement:String:home|action:String:open|open_by:String:user"
       "|name:String:PopupSettings|location:String:outgame|screen:String:SceneHome"},
      {"start feature",
       [] {
         // The level is built twice, as text at the start and again as a number after the mode.
         Open<PelvoLogStartFeature> e;
         e.level = 3;
         e.start_count = 2;
         return Rendered(e);
       },
       "level:String:3|mode:String:classic|level:Int:3|start_count:Int:2"},
      {"end feature",
       [] {
         Open<PelvoLogEndFeature> e;
         e.level = 3;
         e.start_count = 2;
         // Success is a String here, "True", where the level end event sends it as a Boolean.
         e.success = true;
         return Rendered(e);
       },
       "level:String:3|mode:String:classic|level:Int:3|start_count:Int:2|success:String:True"},
      {"ads state",
       [] {
         // The type is passed first and the state second, but the state is built first.
         Open<PelvoLogAdsState> e(std::string("banner"), std::string("loaded"));
         return Rendered(e);
       },
       "ads_state:String:loaded|ads_type:String:banner"},
      {"ad duration with click and bounce",
       [] {
         AdDurationMetrics m;
         m.AdDuration = 12;
         // With two clicks the click time is built as well, right after the count.
         m.AdClickCount = 2;
         m.AdClickTime = 5;
         m.AdBounceBackTime = 9;
         // The missing ad value becomes an empty text rather than being left out. The platform,
         // though passed first, is built last.
         Open<PelvoLogAdDuration> e(std::string("max"), std::string("rewarded"), std::string("unity"),
                                    std::nullopt, m);
         return Rendered(e);
       },
       "ad_source:String:unity|ad_value:String:|format:String:rewarded|ad_duration:Int:12"
       "|ad_click_count:Int:2|ad_click:Int:5|ad_bounce_back:Int:9|medationPlatform:String:max"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The row is built only now, inside the trace, so a failure names its label.
    EXPECT_EQ(c.build(), c.expected);
  }
}

// The consent events carry the time since start as a text.
TEST_F(AnalyticsTest, ConsentEventsSendTheirStatusAndTheTimeSinceStart) {
  Open<PelvoLogATT> att;
  att.status = "authorized";
  Open<PelvoLogGDPR> gdpr;
  gdpr.status = "consent";
  // Taken once for both events. The world is not stepped before they are rendered, so both are
  // expected to carry this same time.
  const std::string time = "time_since_start:String:" + TimeSinceStartText();
  EXPECT_EQ(Rendered(att), "status:String:authorized|" + time);
  EXPECT_EQ(Rendered(gdpr), "status:String:consent|" + time);
}

}  // namespace
