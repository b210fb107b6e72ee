/*
 * Declares the six enums and one ToString overload for each, defined in AnalyticsNames.cpp. The
 * numbers are fixed by hand, so a new member can be added without moving the others. It also needs
 * a case in its ToString, or it comes out as an empty string.
 */
#pragma once
// Names the SDK's analytics sends as text: every member travels as its name,
// exactly as spelled; the numbers stay inside the process.

namespace sdk {

// The numbers have gaps (2, 7, 22, 23, 26 to 29 and 31), so they cannot serve as an array index,
// and counting up from 0 meets values without a name.
enum class EventNameEnum {
  app_loading = 0,
  game_scene_level = 1,
  show_video = 3,
  video_rewarded = 4,
  show_interstitial = 5,
  level_start = 6,
  ctr_impression = 8,
  paid_ad_click = 9,
  level_end = 10,
  level_up = 11,
  use_booster = 12,
  post_score = 13,
  app_spent_time = 14,
  tutorial_begin = 15,
  tutorial_complete = 16,
  screen_view = 17,
  earn_virtual_currency = 18,
  spend_virtual_currency = 19,
  show_rate = 20,
  click_icon_shortcut = 21,
  paid_ad_impression = 24,
  cross_pro = 25,
  show_ui = 30,
  att_status = 32,
  ad_impression = 33,
  gdpr_status = 34,
  download_level_data = 35,
  level_start_feature = 36,
  level_end_feature = 37,
  ads_state = 38,
  ad_duration = 39
};
const char* ToString(EventNameEnum v);

// Keys for event parameters. Here 6 to 9, 49 and 51 are unassigned.
enum class ParameterEnum {
  placement = 0,
  af_adrev_ad_type = 1,
  log_level = 2,
  value = 3,
  name = 4,
  level = 5,
  ad_format = 10,
  ad_value = 11,
  placement_name = 12,
  fb_instance_id = 13,
  mode = 14,
  use_booster_count = 15,
  play_time = 16,
  move_count = 17,
  score = 18,
  highest_score = 19,
  success = 20,
  lose_cause = 21,
  is_first_play = 22,
  character = 23,
  time_msec = 24,
  screen_name = 25,
  screen_class = 26,
  item_type = 27,
  item_id = 28,
  open_by = 29,
  action = 30,
  shortcut = 31,
  virtual_currency_name = 32,
  ad_placement = 33,
  ad_source = 34,
  ad_platform = 35,
  vx_ltv_iaa = 36,
  vx_ltv_iap = 37,
  ad_id = 38,
  step = 39,
  currency = 40,
  is_first_buy = 41,
  spent = 42,
  virtual_currency_type = 43,
  amount = 44,
  phase = 45,
  continue_with = 46,
  continue_times = 47,
  source = 48,
  millisecond = 50,
  start_count = 52,
  prev_use_booster_count = 53,
  type = 54,
  status = 55,
  map_id = 56,
  location = 57,
  screen = 58,
  value_game_currency = 59
};
const char* ToString(ParameterEnum v);

// Names of user properties; 4 is unassigned.
enum class UserPropertyName {
  last_screen = 0,
  level = 1,
  mode = 2,
  continue_with = 3,
  rwd_count = 5
};
const char* ToString(UserPropertyName v);

// Ad formats, numbered 0 to 20 without a gap. Zero is undefined, so a value-initialised variable
// does not pass for a real format.
enum class AdTypeLog {
  undefined = 0,
  banner = 1,
  interstitial = 2,
  native = 3,
  video = 4,
  rewarded_video = 5,
  rewarded = 6,
  mraid = 7,
  mrec = 8,
  offer_wall = 9,
  playable = 10,
  more_apps = 11,
  video_interstitial = 12,
  medium = 13,
  custom = 14,
  banner_interstitial = 15,
  app_open = 16,
  other = 17,
  native_banner = 18,
  collapsible_banner = 19,
  native_ad = 20
};
const char* ToString(AdTypeLog v);

// Zero is applovinmax, so a value-initialised variable already names a platform.
enum class AdsPlatform {
  applovinmax = 0,
  googleadmob = 1,
  ironsource = 2
};
const char* ToString(AdsPlatform v);

// Zero is none, a proper member with its own text.
enum class network_connect_type {
  none = 0,
  wifi = 1,
  mobile = 2,
  other = 3
};
const char* ToString(network_connect_type v);

}  // namespace sdk
