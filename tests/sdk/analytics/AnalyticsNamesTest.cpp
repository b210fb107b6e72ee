// The texts the SDK sends for its analytics names: event names, parameter
// keys, user properties, ad types, ad platforms and connection types.
#include "sdk/analytics/AnalyticsNames.h"
#include "support/EnumTexts.h"

using namespace sdk;

namespace {

TEST(AnalyticsNamesTest, EveryNameHasItsText) {
  ExpectEnumTexts<EventNameEnum>(
      "EventNameEnum",
      {{EventNameEnum::app_loading, "app_loading"}, {EventNameEnum::game_scene_level, "game_scene_level"},
       {EventNameEnum::show_video, "show_video"}, {EventNameEnum::video_rewarded, "video_rewarded"},
       {EventNameEnum::show_interstitial, "show_interstitial"}, {EventNameEnum::level_start, "level_start"},
       {EventNameEnum::ctr_impression, "ctr_impression"}, {EventNameEnum::paid_ad_click, "paid_ad_click"},
       {EventNameEnum::level_end, "level_end"}, {EventNameEnum::level_up, "level_up"},
       {EventNameEnum::use_booster, "use_booster"}, {EventNameEnum::post_score, "post_score"},
       {EventNameEnum::app_spent_time, "app_spent_time"}, {EventNameEnum::tutorial_begin, "tutorial_begin"},
       {EventNameEnum::tutorial_complete, "tutorial_complete"}, {EventNameEnum::screen_view, "screen_view"},
       {EventNameEnum::earn_virtual_currency, "earn_virtual_currency"},
       {EventNameEnum::spend_virtual_currency, "spend_virtual_currency"}, {EventNameEnum::show_rate, "show_rate"},
       {EventNameEnum::click_icon_shortcut, "click_icon_shortcut"},
       {EventNameEnum::paid_ad_impression, "paid_ad_impression"}, {EventNameEnum::cross_pro, "cross_pro"},
       {EventNameEnum::show_ui, "show_ui"}, {EventNameEnum::att_status, "att_status"},
       {EventNameEnum::ad_impression, "ad_impression"}, {EventNameEnum::gdpr_status, "gdpr_status"},
       {EventNameEnum::download_level_data, "download_level_data"},
       {EventNameEnum::level_start_feature, "level_start_feature"},
       {EventNameEnum::level_end_feature, "level_end_feature"}, {EventNameEnum::ads_state, "ads_state"},
       {EventNameEnum::ad_duration, "ad_duration"}},
      "level_finish");
  ExpectEnumTexts<ParameterEnum>(
      "ParameterEnum",
      {{ParameterEnum::placement, "placement"}, {ParameterEnum::af_adrev_ad_type, "af_adrev_ad_type"},
       {ParameterEnum::log_level, "log_level"}, {ParameterEnum::value, "value"}, {ParameterEnum::name, "name"},
       {ParameterEnum::level, "level"}, {ParameterEnum::ad_format, "ad_format"},
       {ParameterEnum::ad_value, "ad_value"}, {ParameterEnum::placement_name, "placement_name"},
       {ParameterEnum::fb_instance_id, "fb_instance_id"}, {ParameterEnum::mode, "mode"},
       {ParameterEnum::use_booster_count, "use_booster_count"}, {ParameterEnum::play_time, "play_time"},
       {ParameterEnum::move_count, "move_count"}, {ParameterEnum::score, "score"},
       {ParameterEnum::highest_score, "highest_score"}, {ParameterEnum::success, "success"},
       {ParameterEnum::lose_cause, "lose_cause"}, {ParameterEnum::is_first_play, "is_first_play"},
       {ParameterEnum::character, "character"}, {ParameterEnum::time_msec, "time_msec"},
       {ParameterEnum::screen_name, "screen_name"}, {ParameterEnum::screen_class, "screen_class"},
       {ParameterEnum::item_type, "item_type"}, {ParameterEnum::item_id, "item_id"},
       {ParameterEnum::open_by, "open_by"}, {ParameterEnum::action, "action"}, {ParameterEnum::shortcut, "shortcut"},
       {ParameterEnum::virtual_currency_name, "virtual_currency_name"}, {ParameterEnum::ad_placement, "ad_placement"},
       {ParameterEnum::ad_source, "ad_source"}, {ParameterEnum::ad_platform, "ad_platform"},
       {ParameterEnum::vx_ltv_iaa, "vx_ltv_iaa"}, {ParameterEnum::vx_ltv_iap, "vx_ltv_iap"},
       {ParameterEnum::ad_id, "ad_id"}, {ParameterEnum::step, "step"}, {ParameterEnum::currency, "currency"},
       {ParameterEnum::is_first_buy, "is_first_buy"}, {ParameterEnum::spent, "spent"},
       {ParameterEnum::virtual_currency_type, "virtual_currency_type"}, {ParameterEnum::amount, "amount"},
       {ParameterEnum::phase, "phase"}, {ParameterEnum::continue_with, "continue_with"},
       {ParameterEnum::continue_times, "continue_times"}, {ParameterEnum::source, "source"},
       {ParameterEnum::millisecond, "millisecond"}, {ParameterEnum::start_count, "start_count"},
       {ParameterEnum::prev_use_booster_count, "prev_use_booster_count"}, {ParameterEnum::type, "type"},
       {ParameterEnum::status, "status"}, {ParameterEnum::map_id, "map_id"}, {ParameterEnum::location, "location"},
       {ParameterEnum::screen, "screen"}, {ParameterEnum::value_game_currency, "value_game_currency"}},
      "Placement");
  ExpectEnumTexts<UserPropertyName>(
      "UserPropertyName",
      {{UserPropertyName::last_screen, "last_screen"}, {UserPropertyName::level, "level"},
       {UserPropertyName::mode, "mode"}, {UserPropertyName::continue_with, "continue_with"},
       {UserPropertyName::rwd_count, "rwd_count"}},
      "last_screen ");
  ExpectEnumTexts<AdTypeLog>(
      "AdTypeLog",
      {{AdTypeLog::undefined, "undefined"}, {AdTypeLog::banner, "banner"}, {AdTypeLog::interstitial, "interstitial"},
       {AdTypeLog::native, "native"}, {AdTypeLog::video, "video"}, {AdTypeLog::rewarded_video, "rewarded_video"},
       {AdTypeLog::rewarded, "rewarded"}, {AdTypeLog::mraid, "mraid"}, {AdTypeLog::mrec, "mrec"},
       {AdTypeLog::offer_wall, "offer_wall"}, {AdTypeLog::playable, "playable"}, {AdTypeLog::more_apps, "more_apps"},
       {AdTypeLog::video_interstitial, "video_interstitial"}, {AdTypeLog::medium, "medium"},
       {AdTypeLog::custom, "custom"}, {AdTypeLog::banner_interstitial, "banner_interstitial"},
       {AdTypeLog::app_open, "app_open"}, {AdTypeLog::other, "other"}, {AdTypeLog::native_banner, "native_banner"},
       {AdTypeLog::collapsible_banner, "collapsible_banner"}, {AdTypeLog::native_ad, "native_ad"}},
      "rewarded-video");
  ExpectEnumTexts<AdsPlatform>(
      "AdsPlatform",
      {{AdsPlatform::applovinmax, "applovinmax"}, {AdsPlatform::googleadmob, "googleadmob"},
       {AdsPlatform::ironsource, "ironsource"}},
      "admob");
  ExpectEnumTexts<network_connect_type>(
      "network_connect_type",
      {{network_connect_type::none, "none"}, {network_connect_type::wifi, "wifi"},
       {network_connect_type::mobile, "mobile"}, {network_connect_type::other, "other"}},
      "cellular");
}

}  // namespace
