/*
 * Ties each listed RemoteConfigKey to the text it goes by, in one constant table that all three
 * functions read. KeyName goes from key to text, ParseRemoteConfigKey goes from text to key, and
 * RemoteConfigKeyNames hands out the whole table as a vector of pairs. Nothing here changes after
 * it is built, so the functions can be called in any order. A key without a row has no text in any
 * of the three: KeyName answers the empty text, the parser cannot produce it and the vector leaves
 * it out.
 */
#include "sdk/core/RemoteConfigKey.h"

#include <utility>
#include <vector>

namespace sdk {
namespace {
// One row of the table. It holds plain values only, an enum value and a pointer, which is what
// lets the whole array be constexpr: it is ready before any run-time initialiser in the program,
// so a static object elsewhere may already look up a name while it is being constructed.
struct KeyEntry {
  RemoteConfigKey key;
  // Points at a string literal, which lives as long as the program. The functions below therefore
  // hand this pointer out without copying the text, and callers may keep it but must not free it.
  const char* name;
};
// A key added to the enum needs a row here too, since the compiler does not notice a missing one.
// The rows are matched by value, so their order does not matter to the two lookups; it only sets
// the order of RemoteConfigKeyNames. Keep both columns free of repeats: a lookup stops at the
// first match, so a second row for the same key or the same text would never be reached, although
// the vector would list it. The text is what the outside data must spell, so changing a string
// cuts the key off from values stored under the old one.
constexpr KeyEntry kKeys[] = {
  {RemoteConfigKey::start_level_show_interstitial, "start_level_show_interstitial"},
  {RemoteConfigKey::interstitial_time_gap, "interstitial_time_gap"},
  {RemoteConfigKey::display_list_view_ads, "display_list_view_ads"},
  {RemoteConfigKey::level_show_cross_app, "level_show_cross_app"},
  {RemoteConfigKey::app_sku_ignore_list, "app_sku_ignore_list"},
  {RemoteConfigKey::cross_app_data, "cross_app_data"},
  {RemoteConfigKey::replace_level, "replace_level"},
  {RemoteConfigKey::show_banner_enable, "show_banner_enable"},
  {RemoteConfigKey::seconds_to_dispose_ads, "seconds_to_dispose_ads"},
  {RemoteConfigKey::use_open_ads_as_interstitial, "use_open_ads_as_interstitial"},
  {RemoteConfigKey::mediation_platform, "mediation_platform"},
  {RemoteConfigKey::load_native_ads, "load_native_ads"},
  {RemoteConfigKey::force_disable_test_ads, "force_disable_test_ads"},
  {RemoteConfigKey::start_level_show_banner, "start_level_show_banner"},
  {RemoteConfigKey::start_level_have_event, "start_level_have_event"},
  {RemoteConfigKey::difficulty, "difficulty"},
  {RemoteConfigKey::level_da_difficulty_separate, "level_da_difficulty_separate"},
  {RemoteConfigKey::enable_da_difficulty_separate, "enable_da_difficulty_separate"},
  {RemoteConfigKey::admob_inter_ad_id, "admob_inter_ad_id"},
  {RemoteConfigKey::admob_banner_ad_id, "admob_banner_ad_id"},
  {RemoteConfigKey::admob_native_banner_ad_id, "admob_native_banner_ad_id"},
  {RemoteConfigKey::admob_rewarded_ad_id, "admob_rewarded_ad_id"},
  {RemoteConfigKey::admob_open_ad_id, "admob_open_ad_id"},
  {RemoteConfigKey::load_mrec_ads, "load_mrec_ads"},
  {RemoteConfigKey::load_collapsible_ads, "load_collapsible_ads"},
  {RemoteConfigKey::max_inter_ad_id, "max_inter_ad_id"},
  {RemoteConfigKey::max_banner_ad_id, "max_banner_ad_id"},
  {RemoteConfigKey::max_native_banner_ad_id, "max_native_banner_ad_id"},
  {RemoteConfigKey::max_rewarded_ad_id, "max_rewarded_ad_id"},
  {RemoteConfigKey::max_open_ad_id, "max_open_ad_id"},
  {RemoteConfigKey::ironSource_inter_ad_id, "ironSource_inter_ad_id"},
  {RemoteConfigKey::ironSource_banner_id, "ironSource_banner_id"},
  {RemoteConfigKey::ironSource_rewarded_ad_id, "ironSource_rewarded_ad_id"},
  {RemoteConfigKey::ironSource_open_ad_id, "ironSource_open_ad_id"},
  {RemoteConfigKey::max_mrec_banner_ad_id, "max_mrec_banner_ad_id"},
  {RemoteConfigKey::min_seconds_out_focus, "min_seconds_out_focus"},
  {RemoteConfigKey::admob_collapsible_ad_id, "admob_collapsible_ad_id"},
  {RemoteConfigKey::admob_native_ad_id, "admob_native_ad_id"},
  {RemoteConfigKey::no_banner, "no_banner"},
  {RemoteConfigKey::show_app_open_ads, "show_app_open_ads"},
  {RemoteConfigKey::level_start_show_on_focus_ads, "level_start_show_on_focus_ads"},
  {RemoteConfigKey::ads_on_focus_time_gap, "ads_on_focus_time_gap"},
  {RemoteConfigKey::by_level_condition_ads_on_focus_time_gap, "by_level_condition_ads_on_focus_time_gap"},
  {RemoteConfigKey::by_level_condition_inter_common_time_gap, "by_level_condition_inter_common_time_gap"},
  {RemoteConfigKey::by_level_condition_inter_rw_time_gap, "by_level_condition_inter_rw_time_gap"},
  {RemoteConfigKey::by_level_condition_ads_ingame_time_gap, "by_level_condition_ads_ingame_time_gap"},
  {RemoteConfigKey::policy_url, "policy_url"},
  {RemoteConfigKey::more_game_url, "more_game_url"},
  {RemoteConfigKey::fan_page_url, "fan_page_url"},
  {RemoteConfigKey::notifications, "notifications"},
  {RemoteConfigKey::notify_day_title, "notify_day_title"},
  {RemoteConfigKey::notify_day_content, "notify_day_content"},
  {RemoteConfigKey::notify_week_title, "notify_week_title"},
  {RemoteConfigKey::notify_week_content, "notify_week_content"},
  {RemoteConfigKey::game_play_level_log, "game_play_level_log"},
  {RemoteConfigKey::game_play_level_pass_to_rate, "game_play_level_pass_to_rate"},
  {RemoteConfigKey::undo_default, "undo_default"},
  {RemoteConfigKey::remote_enable, "remote_enable"},
  {RemoteConfigKey::internet_connection, "internet_connection"},
  {RemoteConfigKey::internet_connection_level, "internet_connection_level"},
  {RemoteConfigKey::gdpr_reset, "gdpr_reset"},
  {RemoteConfigKey::gdpr_ignore, "gdpr_ignore"},
  {RemoteConfigKey::gdpr_force, "gdpr_force"},
  {RemoteConfigKey::start_gdpr_date, "start_gdpr_date"},
  {RemoteConfigKey::enabled_yim, "enabled_yim"},
  {RemoteConfigKey::by_level_condition_interstitial_time_gap, "by_level_condition_interstitial_time_gap"},
  {RemoteConfigKey::by_level_condition_admob_banner_id, "by_level_condition_admob_banner_id"},
  {RemoteConfigKey::by_level_condition_admob_interstitial_id, "by_level_condition_admob_interstitial_id"},
  {RemoteConfigKey::by_level_condition_admob_rewarded_id, "by_level_condition_admob_rewarded_id"},
  {RemoteConfigKey::by_level_condition_admob_open_id, "by_level_condition_admob_open_id"},
  {RemoteConfigKey::by_level_condition_admob_native_id, "by_level_condition_admob_native_id"},
  {RemoteConfigKey::by_level_condition_admob_collapsible_id, "by_level_condition_admob_collapsible_id"},
  {RemoteConfigKey::by_level_condition_admob_nativeads_id, "by_level_condition_admob_nativeads_id"},
  {RemoteConfigKey::by_level_condition_max_banner_id, "by_level_condition_max_banner_id"},
  {RemoteConfigKey::by_level_condition_max_interstitial_id, "by_level_condition_max_interstitial_id"},
  {RemoteConfigKey::by_level_condition_max_rewarded_id, "by_level_condition_max_rewarded_id"},
  {RemoteConfigKey::by_level_condition_max_open_id, "by_level_condition_max_open_id"},
  {RemoteConfigKey::by_level_condition_max_native_id, "by_level_condition_max_native_id"},
  {RemoteConfigKey::by_level_condition_iron_source_banner_id, "by_level_condition_iron_source_banner_id"},
  {RemoteConfigKey::by_level_condition_iron_source_interstitial_id, "by_level_condition_iron_source_interstitial_id"},
  {RemoteConfigKey::by_level_condition_iron_source_rewarded_id, "by_level_condition_iron_source_rewarded_id"},
  {RemoteConfigKey::by_level_condition_iron_source_open_id, "by_level_condition_iron_source_open_id"},
  {RemoteConfigKey::by_level_condition_iron_source_native_id, "by_level_condition_iron_source_native_id"},
  {RemoteConfigKey::by_level_condition_max_merec_id, "by_level_condition_max_merec_id"},
  {RemoteConfigKey::yim_admob_banner_id, "yim_admob_banner_id"},
  {RemoteConfigKey::yim_admob_interstitial_id, "yim_admob_interstitial_id"},
  {RemoteConfigKey::yim_admob_rewarded_id, "yim_admob_rewarded_id"},
  {RemoteConfigKey::yim_admob_open_id, "yim_admob_open_id"},
  {RemoteConfigKey::yim_admob_native_id, "yim_admob_native_id"},
  {RemoteConfigKey::yim_admob_collapsible_id, "yim_admob_collapsible_id"},
  {RemoteConfigKey::yim_admob_nativeads_id, "yim_admob_nativeads_id"},
  {RemoteConfigKey::yim_max_banner_id, "yim_max_banner_id"},
  {RemoteConfigKey::yim_max_interstitial_id, "yim_max_interstitial_id"},
  {RemoteConfigKey::yim_max_rewarded_id, "yim_max_rewarded_id"},
  {RemoteConfigKey::yim_max_open_id, "yim_max_open_id"},
  {RemoteConfigKey::yim_max_native_id, "yim_max_native_id"},
  {RemoteConfigKey::yim_max_mrec_id, "yim_max_mrec_id"},
  {RemoteConfigKey::yim_iron_source_banner_id, "yim_iron_source_banner_id"},
  {RemoteConfigKey::yim_iron_source_interstitial_id, "yim_iron_source_interstitial_id"},
  {RemoteConfigKey::yim_iron_source_rewarded_id, "yim_iron_source_rewarded_id"},
  {RemoteConfigKey::yim_iron_source_open_id, "yim_iron_source_open_id"},
  {RemoteConfigKey::yim_iron_source_native_id, "yim_iron_source_native_id"},
  {RemoteConfigKey::default_skin, "default_skin"},
  {RemoteConfigKey::start_level_consume_energy, "start_level_consume_energy"},
  {RemoteConfigKey::turn_off_focus_ads, "turn_off_focus_ads"},
  {RemoteConfigKey::enable_energy, "enable_energy"},
  {RemoteConfigKey::start_level_x2, "start_level_x2"},
  {RemoteConfigKey::ignore_inter_by_log_name, "ignore_inter_by_log_name"},
  {RemoteConfigKey::auto_check_internet, "auto_check_internet"},
  {RemoteConfigKey::check_internet_time_gap, "check_internet_time_gap"},
  {RemoteConfigKey::by_level_times_lose_show_interstitial, "by_level_times_lose_show_interstitial"},
  {RemoteConfigKey::level_show_pop_up_ratings, "level_show_pop_up_ratings"},
  {RemoteConfigKey::level_show_pop_up_win_streak, "level_show_pop_up_win_streak"},
  {RemoteConfigKey::level_start_feature_win_streak, "level_start_feature_win_streak"},
  {RemoteConfigKey::level_show_pop_up_boat_race, "level_show_pop_up_boat_race"},
  {RemoteConfigKey::level_start_feature_boat_race, "level_start_feature_boat_race"},
  {RemoteConfigKey::level_show_pop_up_fortune_wheel, "level_show_pop_up_fortune_wheel"},
  {RemoteConfigKey::level_start_feature_fortune_wheel, "level_start_feature_fortune_wheel"},
  {RemoteConfigKey::level_show_pop_up_daily_rewards, "level_show_pop_up_daily_rewards"},
  {RemoteConfigKey::level_start_feature_daily_rewards, "level_start_feature_daily_rewards"},
  {RemoteConfigKey::level_show_pop_up_endless_treasure, "level_show_pop_up_endless_treasure"},
  {RemoteConfigKey::max_app_open_pop_up, "max_app_open_pop_up"},
  {RemoteConfigKey::remote_level_data, "remote_level_data"},
  {RemoteConfigKey::remote_level_data_internal_testing, "remote_level_data_internal_testing"},
  {RemoteConfigKey::log_ads_state, "log_ads_state"},
  {RemoteConfigKey::step_show_interstitial, "step_show_interstitial"},
  {RemoteConfigKey::force_update, "force_update"},
  {RemoteConfigKey::campaign_segment, "campaign_segment"},
  {RemoteConfigKey::payer_segment, "payer_segment"},
  {RemoteConfigKey::level_orders, "level_orders"},
};
}  // namespace

// Gives the table in a form that callers can loop over without seeing KeyEntry, which is private
// to this source file. The reference stays valid until the program's statics are destroyed, and
// the vector is const, so one copy serves every caller.
const std::vector<std::pair<RemoteConfigKey, const char*>>& RemoteConfigKeyNames() {
  // Built by the lambda on the first call and reused afterwards. The language makes this
  // initialisation run once even when several threads arrive together, so no lock is needed.
  static const std::vector<std::pair<RemoteConfigKey, const char*>> names = [] {
    std::vector<std::pair<RemoteConfigKey, const char*>> v;
    // Copies the pointer and not the characters, so the names in the vector are the same literals
    // that KeyName returns.
    for (const auto& e : kKeys) v.emplace_back(e.key, e.name);
    return v;
  }();
  return names;
}

// Finds the text by walking the rows until the key matches, for example RemoteConfigKey::no_banner
// gives "no_banner". The cost grows with the position of the row, so code that needs a name in
// every frame does better to keep the returned pointer.
const char* KeyName(RemoteConfigKey key) {
  for (const auto& e : kKeys)
    if (e.key == key) return e.name;
  // Reached for a key without a row, or for an enum value made by a cast from an unlisted number.
  // The result is never null, so it can go straight into a std::string, but a caller that uses it
  // as a store or remote key should check that it is not empty.
  return "";
}

// The reverse of KeyName: for every row, parsing the text that KeyName gives returns the same key.
// The argument is only read during the call, so a view of a temporary string is fine, and it need
// not end in a null character.
std::optional<RemoteConfigKey> ParseRemoteConfigKey(std::string_view name) {
  // Compares the characters, not the pointers, and the whole text must match. Case and blanks
  // count: "no_banner" is found, while "No_Banner", " no_banner" and "no_ban" are not.
  for (const auto& e : kKeys)
    if (name == e.name) return e.key;
  // An unknown text is an ordinary result and is not logged; the caller decides what it means. The
  // empty text ends here as well, because no row has an empty name, so the "" that KeyName gives
  // for an unlisted key does not turn into some other key.
  return std::nullopt;
}

}  // namespace sdk
