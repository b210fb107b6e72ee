// The event names the game's tracking sends: the studio events and the
// stems of the attribution events.
#include "support/EnumTexts.h"
#include "tracking/GameTracking.h"
#include "tracking/MyPartnerBridge_Tracking.h"

using namespace tracking;

namespace {

// Checks that the two tracking enums and their wire names agree, since the names are what the
// tracking services receive. Each list pairs an enum value with the exact text expected for it, so
// a new or renamed value has to be entered here by hand. The last argument of each call is a text
// that stands in no pair: "level_fail" is close to level_failure but is not one of the names.
TEST(TrackingNamesTest, EveryEventNameHasItsText) {
  ExpectEnumTexts<GameTracking_Plumara_Event>(
      "GameTracking_Plumara_Event",
      {{GameTracking_Plumara_Event::level_start, "level_start"},
       {GameTracking_Plumara_Event::level_complete, "level_complete"},
       {GameTracking_Plumara_Event::level_failure, "level_failure"},
       {GameTracking_Plumara_Event::tutorial_begin, "tutorial_begin"},
       {GameTracking_Plumara_Event::tutorial_complete, "tutorial_complete"},
       {GameTracking_Plumara_Event::loading_start, "loading_start"},
       {GameTracking_Plumara_Event::loading_complete, "loading_complete"},
       {GameTracking_Plumara_Event::step_by_step, "step_by_step"},
       {GameTracking_Plumara_Event::button_click, "button_click"}},
      "level_fail");
  // The odd text out begins with a listed name: "start_level_007" is start_level plus a level
  // suffix, so matching by prefix would take it for the plain event.
  ExpectEnumTexts<EventNameUA>(
      "EventNameUA",
      {{EventNameUA::start_level, "start_level"}, {EventNameUA::complete_level, "complete_level"},
       {EventNameUA::complete_tut_gameplay, "complete_tut_gameplay"},
       {EventNameUA::complete_tut_booster, "complete_tut_booster"}, {EventNameUA::complete_rwd, "complete_rwd"},
       {EventNameUA::video_rewarded, "video_rewarded"}, {EventNameUA::show_interstitial, "show_interstitial"},
       {EventNameUA::paid_ad_impression, "paid_ad_impression"}, {EventNameUA::use_booster_ua, "use_booster_ua"},
       {EventNameUA::click_icon_shortcut_ua, "click_icon_shortcut_ua"},
       {EventNameUA::earn_virtual_currency_ua, "earn_virtual_currency_ua"}},
      "start_level_007");
}

}  // namespace
