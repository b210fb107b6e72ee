/*
 * Turns the analytics enums into the text that is sent. Each enum has its own ToString overload,
 * so the argument's type picks the table, and the same member name can occur in two enums without
 * a clash. The functions keep no state and hand back string literals, so a caller may hold the
 * pointer for as long as the program runs and must not free it. A value without a case falls out
 * of the switch and gives an empty string, not null.
 */
#include "sdk/analytics/AnalyticsNames.h"

namespace sdk {

// The texts are written out by hand, so renaming an enumerator does not change what is sent unless
// its literal is edited too. Changing a literal starts a new event name for whatever reads the
// data.
const char* ToString(EventNameEnum v) {
  // The switch has no default label, which lets a compiler that checks enum switches warn when a
  // new event has no case here.
  switch (v) {
    case EventNameEnum::app_loading: return "app_loading";
    case EventNameEnum::game_scene_level: return "game_scene_level";
    case EventNameEnum::show_video: return "show_video";
    case EventNameEnum::video_rewarded: return "video_rewarded";
    case EventNameEnum::show_interstitial: return "show_interstitial";
    case EventNameEnum::level_start: return "level_start";
    case EventNameEnum::ctr_impression: return "ctr_impression";
    case EventNameEnum::paid_ad_click: return "paid_ad_click";
    case EventNameEnum::level_end: return "level_end";
    case EventNameEnum::level_up: return "level_up";
    case EventNameEnum::use_booster: return "use_booster";
    case EventNameEnum::post_score: return "post_score";
    case EventNameEnum::app_spent_time: return "app_spent_time";
    case EventNameEnum::tutorial_begin: return "tutorial_begin";
    case EventNameEnum::tutorial_complete: return "tutorial_complete";
    case EventNameEnum::screen_view: return "screen_view";
    case EventNameEnum::earn_virtual_currency: return "earn_virtual_currency";
    case EventNameEnum::spend_virtual_currency: return "spend_virtual_currency";
    case EventNameEnum::show_rate: return "show_rate";
    case EventNameEnum::click_icon_shortcut: return "click_icon_shortcut";
    // Not the same event as ad_impression below: the two have separate numbers and separate texts,
    // so one cannot stand in for the other.
    case EventNameEnum::paid_ad_impression: return "paid_ad_impression";
    case EventNameEnum::cross_pro: return "cross_pro";
    case EventNameEnum::show_ui: return "show_ui";
    case EventNameEnum::att_status: return "att_status";
    case EventNameEnum::ad_impression: return "ad_impression";
    case EventNameEnum::gdpr_status: return "gdpr_status";
    case EventNameEnum::download_level_data: return "download_level_data";
    case EventNameEnum::level_start_feature: return "level_start_feature";
    case EventNameEnum::level_end_feature: return "level_end_feature";
    case EventNameEnum::ads_state: return "ads_state";
    case EventNameEnum::ad_duration: return "ad_duration";
  }
  // Reached only by a number that no case covers, for example static_cast<EventNameEnum>(2),
  // because 2 is not assigned. The caller gets "" and has to decide whether to send it.
  return "";
}

// Gives the key of an event parameter, not its value. The cases stand in the order of the enum,
// which makes a member left out easy to spot when the two lists are compared.
const char* ToString(ParameterEnum v) {
  switch (v) {
    case ParameterEnum::placement: return "placement";
    case ParameterEnum::af_adrev_ad_type: return "af_adrev_ad_type";
    case ParameterEnum::log_level: return "log_level";
    // A key of its own beside ad_value and value_game_currency; the three texts differ, so data
    // logged under one is not found under another.
    case ParameterEnum::value: return "value";
    case ParameterEnum::name: return "name";
    // UserPropertyName::level gives the same text "level"; the enum type decides whether it is
    // meant as a parameter or as a user property.
    case ParameterEnum::level: return "level";
    case ParameterEnum::ad_format: return "ad_format";
    case ParameterEnum::ad_value: return "ad_value";
    case ParameterEnum::placement_name: return "placement_name";
    case ParameterEnum::fb_instance_id: return "fb_instance_id";
    case ParameterEnum::mode: return "mode";
    case ParameterEnum::use_booster_count: return "use_booster_count";
    case ParameterEnum::play_time: return "play_time";
    case ParameterEnum::move_count: return "move_count";
    case ParameterEnum::score: return "score";
    case ParameterEnum::highest_score: return "highest_score";
    case ParameterEnum::success: return "success";
    case ParameterEnum::lose_cause: return "lose_cause";
    case ParameterEnum::is_first_play: return "is_first_play";
    case ParameterEnum::character: return "character";
    case ParameterEnum::time_msec: return "time_msec";
    case ParameterEnum::screen_name: return "screen_name";
    case ParameterEnum::screen_class: return "screen_class";
    case ParameterEnum::item_type: return "item_type";
    case ParameterEnum::item_id: return "item_id";
    case ParameterEnum::open_by: return "open_by";
    case ParameterEnum::action: return "action";
    case ParameterEnum::shortcut: return "shortcut";
    case ParameterEnum::virtual_currency_name: return "virtual_currency_name";
    case ParameterEnum::ad_placement: return "ad_placement";
    case ParameterEnum::ad_source: return "ad_source";
    case ParameterEnum::ad_platform: return "ad_platform";
    case ParameterEnum::vx_ltv_iaa: return "vx_ltv_iaa";
    case ParameterEnum::vx_ltv_iap: return "vx_ltv_iap";
    case ParameterEnum::ad_id: return "ad_id";
    case ParameterEnum::step: return "step";
    case ParameterEnum::currency: return "currency";
    case ParameterEnum::is_first_buy: return "is_first_buy";
    case ParameterEnum::spent: return "spent";
    case ParameterEnum::virtual_currency_type: return "virtual_currency_type";
    case ParameterEnum::amount: return "amount";
    case ParameterEnum::phase: return "phase";
    case ParameterEnum::continue_with: return "continue_with";
    case ParameterEnum::continue_times: return "continue_times";
    case ParameterEnum::source: return "source";
    case ParameterEnum::millisecond: return "millisecond";
    case ParameterEnum::start_count: return "start_count";
    case ParameterEnum::prev_use_booster_count: return "prev_use_booster_count";
    case ParameterEnum::type: return "type";
    case ParameterEnum::status: return "status";
    case ParameterEnum::map_id: return "map_id";
    case ParameterEnum::location: return "location";
    case ParameterEnum::screen: return "screen";
    case ParameterEnum::value_game_currency: return "value_game_currency";
  }
  // Numbers in the gaps of the enum, such as 6 or 49, end here.
  return "";
}

// Gives the name of a property that belongs to the user and not to a single event. Three of the
// texts, level, mode and continue_with, are also parameter keys.
const char* ToString(UserPropertyName v) {
  switch (v) {
    case UserPropertyName::last_screen: return "last_screen";
    case UserPropertyName::level: return "level";
    case UserPropertyName::mode: return "mode";
    case UserPropertyName::continue_with: return "continue_with";
    case UserPropertyName::rwd_count: return "rwd_count";
  }
  // The unassigned number 4 ends here, for example.
  return "";
}

// Gives the ad format as text. Near neighbours stay apart: native, native_banner and native_ad are
// three texts, and so are video, rewarded_video and rewarded.
const char* ToString(AdTypeLog v) {
  switch (v) {
    // A real member with the text "undefined", so a default-initialised value (0) is sent as that
    // word and not as an empty string.
    case AdTypeLog::undefined: return "undefined";
    case AdTypeLog::banner: return "banner";
    case AdTypeLog::interstitial: return "interstitial";
    case AdTypeLog::native: return "native";
    case AdTypeLog::video: return "video";
    case AdTypeLog::rewarded_video: return "rewarded_video";
    case AdTypeLog::rewarded: return "rewarded";
    case AdTypeLog::mraid: return "mraid";
    case AdTypeLog::mrec: return "mrec";
    case AdTypeLog::offer_wall: return "offer_wall";
    case AdTypeLog::playable: return "playable";
    case AdTypeLog::more_apps: return "more_apps";
    case AdTypeLog::video_interstitial: return "video_interstitial";
    case AdTypeLog::medium: return "medium";
    case AdTypeLog::custom: return "custom";
    case AdTypeLog::banner_interstitial: return "banner_interstitial";
    case AdTypeLog::app_open: return "app_open";
    case AdTypeLog::other: return "other";
    case AdTypeLog::native_banner: return "native_banner";
    case AdTypeLog::collapsible_banner: return "collapsible_banner";
    case AdTypeLog::native_ad: return "native_ad";
  }
  // The members run from 0 to 20 without a gap, so only a number outside that range gets here.
  return "";
}

// The text is the lower-case member name without spaces or separators, not the product's usual
// spelling.
const char* ToString(AdsPlatform v) {
  switch (v) {
    case AdsPlatform::applovinmax: return "applovinmax";
    case AdsPlatform::googleadmob: return "googleadmob";
    case AdsPlatform::ironsource: return "ironsource";
  }
  return "";
}

// Gives the kind of connection as text.
const char* ToString(network_connect_type v) {
  switch (v) {
    // No connection is reported as the word "none"; the empty string below is left for numbers
    // outside the enum.
    case network_connect_type::none: return "none";
    case network_connect_type::wifi: return "wifi";
    case network_connect_type::mobile: return "mobile";
    case network_connect_type::other: return "other";
  }
  return "";
}
}  // namespace sdk
