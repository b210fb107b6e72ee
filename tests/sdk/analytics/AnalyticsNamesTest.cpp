// The texts the SDK sends or stores for its named values: event names,
// parameter keys, user properties, ad types, ad platforms, connection types,
// placements, rating answers, user segments and parameter kinds.
#include "sdk/analytics/AnalyticsNames.h"
#include "sdk/analytics/PelvoLogEvents.h"
#include "sdk/analytics/PelvoMilestones.h"
#include "support/EnumTexts.h"

using namespace sdk;

namespace {

// Pins the exact text of each listed enum value, since these texts leave the program as event
// names, parameter keys and property names or are kept in storage. Each call passes the enum's
// name, the pairs of value and text, and one more text that resembles a listed one but belongs to
// none of them. The pairs are written out by hand, so renaming a value in the SDK does not
// silently change what is sent. A new value needs its pair added here.
TEST(AnalyticsNamesTest, EveryNameHasItsText) {
  // The extra text "level_finish" reads like an event of this family, but the end of a level is
  // sent as "level_end". The feature variants have names of their own and are not built from the
  // plain ones.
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
  // "Placement" differs from the listed "placement" in its first letter alone, so the near miss is
  // about letter case. Several keys sit close together, such as placement, placement_name and
  // ad_placement, or value, ad_value and value_game_currency, and mixing them up would file a
  // value under the wrong parameter.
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
  // The extra text is "last_screen" with a trailing space, a difference that is easy to lose when
  // editing this line. "level", "mode" and "continue_with" are also parameter keys above, but
  // belong to a separate enum here.
  ExpectEnumTexts<UserPropertyName>(
      "UserPropertyName",
      {{UserPropertyName::last_screen, "last_screen"}, {UserPropertyName::level, "level"},
       {UserPropertyName::mode, "mode"}, {UserPropertyName::continue_with, "continue_with"},
       {UserPropertyName::rwd_count, "rwd_count"}},
      "last_screen ");
  // Similar formats keep separate texts: video, rewarded and rewarded_video are three values, and
  // so are native, native_ad and native_banner. The extra text has a hyphen where the listed one
  // has an underscore.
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
  // "applovinmax" is also the platform text that the mediation adapter's tests expect in the
  // ad_duration event. The extra text "admob" is the short form of "googleadmob", so a shortened
  // name does not count as the same platform.
  ExpectEnumTexts<AdsPlatform>(
      "AdsPlatform",
      {{AdsPlatform::applovinmax, "applovinmax"}, {AdsPlatform::googleadmob, "googleadmob"},
       {AdsPlatform::ironsource, "ironsource"}},
      "admob");
  // The enum has the same name as the parameter that the event base appends last, which is not
  // among the ParameterEnum keys above. A mobile connection is sent as "mobile", and "cellular" is
  // not one of its texts.
  ExpectEnumTexts<network_connect_type>(
      "network_connect_type",
      {{network_connect_type::none, "none"}, {network_connect_type::wifi, "wifi"},
       {network_connect_type::mobile, "mobile"}, {network_connect_type::other, "other"}},
      "cellular");
}

// The values the events carry as text, and the segments stored by name.
TEST(AnalyticsNamesTest, EveryEventValueHasItsText) {
  // These texts mix two styles, capitalized words and lower case with an underscore, so they
  // cannot be derived from one naming rule.
  ExpectEnumTexts<ParameterValue>(
      "ParameterValue",
      {{ParameterValue::IntersAds, "IntersAds"}, {ParameterValue::RewardedAds, "RewardedAds"},
       {ParameterValue::ad_break, "ad_break"}},
      "Inters");
  // The two answers differ by "do_not" in the middle, and the extra text "cmp_consent" leaves out
  // the part that tells them apart.
  ExpectEnumTexts<Pelvo::pelvo_log_enum>(
      "pelvo_log_enum",
      {{Pelvo::pelvo_log_enum::cmp_impression, "cmp_impression"},
       {Pelvo::pelvo_log_enum::cmp_user_consent, "cmp_user_consent"},
       {Pelvo::pelvo_log_enum::cmp_user_do_not_consent, "cmp_user_do_not_consent"}},
      "cmp_consent");
  // auto is a C++ keyword, so the value carries a trailing underscore that its text must not have.
  // The extra text is the C++ spelling "auto_", which would appear if the text were made from the
  // identifier.
  ExpectEnumTexts<Pelvo::ShowRateOpenBy>(
      "ShowRateOpenBy",
      {{Pelvo::ShowRateOpenBy::user, "user"}, {Pelvo::ShowRateOpenBy::auto_, "auto"}},
      "auto_");
  // A C++ name cannot begin with a digit, so star_0, star_4 and star_5 are turned round into
  // "0_star", "4_star" and "5_star". The extra text is again the C++ spelling.
  ExpectEnumTexts<Pelvo::ShowRateAction>(
      "ShowRateAction",
      {{Pelvo::ShowRateAction::open, "open"}, {Pelvo::ShowRateAction::star_0, "0_star"},
       {Pelvo::ShowRateAction::rate_now, "rate_now"}, {Pelvo::ShowRateAction::other_star, "other_star"},
       {Pelvo::ShowRateAction::star_5, "5_star"}, {Pelvo::ShowRateAction::star_4, "4_star"},
       {Pelvo::ShowRateAction::close, "close"}},
      "star_5");
  // Segments are stored by these names, so changing a text would leave values already saved on a
  // device without a match. The extra text "organic" differs by its capital letter alone.
  ExpectEnumTexts<Pelvo::UserCampaignSegment>(
      "UserCampaignSegment",
      {{Pelvo::UserCampaignSegment::Organic, "Organic"}, {Pelvo::UserCampaignSegment::IAA, "IAA"},
       {Pelvo::UserCampaignSegment::IAP, "IAP"}, {Pelvo::UserCampaignSegment::Hybrid, "Hybrid"}},
      "organic");
  // "Minows" is spelled with one n in both the value and its text, and the extra text has two.
  // Because the segment is stored by name, the spelling is part of the saved data and has to stay
  // as it is.
  ExpectEnumTexts<Pelvo::UserPaySegment>(
      "UserPaySegment",
      {{Pelvo::UserPaySegment::None, "None"}, {Pelvo::UserPaySegment::Minows, "Minows"},
       {Pelvo::UserPaySegment::SpecialMinows, "SpecialMinows"}, {Pelvo::UserPaySegment::Dolphin, "Dolphin"},
       {Pelvo::UserPaySegment::DolphinNoads, "DolphinNoads"}, {Pelvo::UserPaySegment::MidDolphin, "MidDolphin"},
       {Pelvo::UserPaySegment::DolphinRetarget, "DolphinRetarget"}, {Pelvo::UserPaySegment::Whale, "Whale"},
       {Pelvo::UserPaySegment::WhaleRetarget1, "WhaleRetarget1"},
       {Pelvo::UserPaySegment::WhaleRetarget2, "WhaleRetarget2"}},
      "Minnows");
  // The texts keep the "Type" ending of the C++ names, so the extra text "Boolean" without it is a
  // different string.
  ExpectEnumTexts<detail::LogParamType>(
      "LogParamType",
      {{detail::LogParamType::BooleanType, "BooleanType"}, {detail::LogParamType::StringType, "StringType"},
       {detail::LogParamType::IntType, "IntType"}, {detail::LogParamType::FloatType, "FloatType"}},
      "Boolean");
}

}  // namespace
