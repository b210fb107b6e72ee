#include "sdk/analytics/PelvoLogEvents.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "platform/Firebase.h"
#include "sdk/core/RemoteConfigHelper.h"

using engine::PlayerPrefs;

namespace sdk::Pelvo {

namespace {
void Text(ParamList& l, ParameterEnum k, const OptText& v) { l.emplace_back(std::string(engine::EnumName(k)), v); }
void Text(ParamList& l, const char* k, const OptText& v) { l.emplace_back(std::string(k), v); }
void TextIfSet(ParamList& l, ParameterEnum k, const OptText& v) {
  if (v && !v->empty()) Text(l, k, v);
}
void Int(ParamList& l, ParameterEnum k, int v) { l.emplace_back(k, v); }
void Int(ParamList& l, const char* k, int v) { l.emplace_back(std::string(k), v); }
void Float(ParamList& l, ParameterEnum k, float v) { l.emplace_back(k, v); }
void Bool(ParamList& l, ParameterEnum k, bool v) { l.emplace_back(k, v); }

void UserProperty(const char* name, const std::string& value) { platform::FirebaseAnalytics::SetUserProperty(name, value); }

std::unique_ptr<IntegerSerializableDictionary2>& LogDictSlot() {
  static std::unique_ptr<IntegerSerializableDictionary2> d;
  return d;
}
}  // namespace

// ---- level start ----

const std::vector<int>& PelvoLogLevelStart::LogLevel() {
  static const std::vector<int> levels{4, 6, 10, 15, 20, 30, 40, 50};
  return levels;
}

IntegerSerializableDictionary2& PelvoLogLevelStart::logDict() {
  auto& d = LogDictSlot();
  if (!d) d = IntegerSerializableDictionary2::Load("dict_log_level");
  return *d;
}

void PelvoLogLevelStart::ResetStatics() {
  LogDictSlot().reset();
  PelvoLogLevelEnd::prevUseBoosterCount = 0;
}

void PelvoLogLevelStart::Post(bool logAf, int debugLog) {
  BasePelvoAnalyticLog::Post(logAf, debugLog);
  if (m_MilestoneChecked) return;
  m_MilestoneChecked = true;
  PelvoLogRecursive::Log(*this);
}

std::optional<ParamList> PelvoLogLevelStart::GetParameters() {
  if (setUserProperty) {
    UserProperty(engine::EnumName(UserPropertyName::level), SetUserPropertyLevel());
    UserProperty(engine::EnumName(UserPropertyName::mode), mode.value_or(""));
    try {
      SetUserPropertyLevelValue(level);
      SetUserPropertyModeValue(mode.value_or(""));
    } catch (const std::exception& e) {
      engine::Debug::Log(std::string("level start: storing the level failed: ") + e.what());
    }
  }
  auto& dict = logDict();
  if (start_level_type == StartLevelType::New) {
    dict.Set(level, dict.Get(level) + 1);
    dict.Save();
  }
  ParamList l = BaseLogs();
  Bool(l, ParameterEnum::is_first_play, is_first_play);
  Int(l, ParameterEnum::start_count, dict.Get(level));
  if (mode && *mode == "classic") {
    for (int entry : LogLevel()) {
      if (entry != level) continue;
      std::string key = "log_iaa_iap_level_" + std::to_string(level);
      if (PlayerPrefs::GetInt(key, 0) == 0) {
        PlayerPrefs::SetInt(key, 1);
        Float(l, ParameterEnum::vx_ltv_iaa, PelvoAnalyticTracker::vx_ltv_iaa());
        Float(l, ParameterEnum::vx_ltv_iap, PlayerPrefs::GetFloat("vx_ltv_iap", 0));
      }
      break;
    }
  }
  return l;
}

// ---- level end ----

PelvoLogLevelEnd::PelvoLogLevelEnd(int level_, int phase_, int play_time_, bool success_, bool is_first_play_,
                                   std::string mode_)
    : play_time(play_time_), is_first_play(is_first_play_), success(success_) {
  level = level_;
  phase = phase_;
  mode = std::move(mode_);
}

std::optional<ParamList> PelvoLogLevelEnd::GetParameters() {
  ParamList l = BaseLogs();
  Int(l, ParameterEnum::start_count, PelvoLogLevelStart::logDict().Get(level));
  Int(l, ParameterEnum::use_booster_count, use_booster_count);
  Int(l, ParameterEnum::play_time, play_time);
  Int(l, ParameterEnum::move_count, move_count);
  if (score != NotSet) Int(l, ParameterEnum::score, score);
  if (highest_score != NotSet) Int(l, ParameterEnum::highest_score, highest_score);
  Bool(l, ParameterEnum::success, success);
  Bool(l, ParameterEnum::is_first_play, is_first_play);
  if (!success) Text(l, ParameterEnum::lose_cause, lose_cause);
  if (continue_with && !continue_with->empty() && prevUseBoosterCount >= 1) {
    Int(l, ParameterEnum::prev_use_booster_count, prevUseBoosterCount);
    engine::Debug::Log(fmt::format("Wemble prev use booster: {}", prevUseBoosterCount));
  }
  prevUseBoosterCount = success ? 0 : use_booster_count;
  return l;
}

// ---- the plain events ----

std::optional<ParamList> PelvoLogLevelUp::GetParameters() {
  ParamList l = BaseLogs();
  TextIfSet(l, ParameterEnum::character, character);
  return l;
}

std::optional<ParamList> PelvoLogUseBooster::GetParameters() {
  ParamList l = BaseLogs();
  Text(l, ParameterEnum::name, name);
  Text(l, ParameterEnum::placement, placement);
  Text(l, ParameterEnum::location, location);
  Text(l, ParameterEnum::screen, screen);
  return l;
}

std::optional<ParamList> PelvoLogPostScore::GetParameters() {
  ParamList l = BaseLogs();
  Int(l, ParameterEnum::score, score);
  Int(l, ParameterEnum::level, level);
  TextIfSet(l, ParameterEnum::mode, mode);
  return l;
}

std::optional<ParamList> PelvoLogSpentTime::GetParameters() {
  ParamList l = BaseLogs();
  Text(l, ParameterEnum::type, type);
  Text(l, ParameterEnum::name, name);
  Text(l, ParameterEnum::placement, placement);
  Float(l, ParameterEnum::time_msec, static_cast<float>(time_msec));
  Text(l, ParameterEnum::location, location);
  Text(l, ParameterEnum::screen, screen);
  return l;
}

std::optional<ParamList> PelvoAppSpentTime::GetParameters() {
  ParamList l = BaseLogs();
  Text(l, ParameterEnum::placement, placement);
  Int(l, ParameterEnum::millisecond, millisecond);
  Text(l, ParameterEnum::location, location);
  Text(l, ParameterEnum::screen, screen);
  return l;
}

std::optional<ParamList> PelvoLogTutorialBegin::GetParameters() {
  ParamList l = BaseLogs();
  Text(l, ParameterEnum::placement, placement);
  Int(l, ParameterEnum::step, step);
  Text(l, ParameterEnum::location, location);
  Text(l, ParameterEnum::screen, screen);
  return l;
}

std::optional<ParamList> PelvoLogScreenView::GetParameters() {
  if (saveLastScreen) {
    PlayerPrefs::SetString("last_screen", screen_name.value_or(""));
    PlayerPrefs::SetString("last_screen_class", screen_class.value_or(""));
  }
  UserProperty(engine::EnumName(UserPropertyName::last_screen), screen_name.value_or(""));
  ParamList l = BaseLogs();
  Text(l, ParameterEnum::screen_name, screen_name);
  TextIfSet(l, ParameterEnum::screen_class, screen_class);
  return l;
}

std::optional<ParamList> PelvoLogLastScreenView::GetParameters() {
  std::string last = PlayerPrefs::GetString("last_screen", "");
  std::string lastClass = PlayerPrefs::GetString("last_screen_class", "");
  UserProperty(engine::EnumName(UserPropertyName::last_screen), last);
  ParamList l = BaseLogs();
  Text(l, ParameterEnum::screen_name, last);
  TextIfSet(l, ParameterEnum::screen_class, lastClass);
  return l;
}

std::optional<ParamList> PelvoLogEarnVirtualCurrency::GetParameters() {
  ParamList l = BaseLogs();
  Text(l, ParameterEnum::virtual_currency_name, virtual_currency_name);
  Text(l, ParameterEnum::virtual_currency_type, virtual_currency_type);
  Int(l, ParameterEnum::value, value);
  Text(l, ParameterEnum::source, source);
  Text(l, ParameterEnum::placement, placement);
  Text(l, ParameterEnum::item_type, spend_item_type);
  Text(l, ParameterEnum::item_id, spend_item_id);
  Bool(l, ParameterEnum::is_first_buy, is_first_buy);
  Text(l, ParameterEnum::location, location);
  Text(l, ParameterEnum::screen, screen);
  Float(l, ParameterEnum::value_game_currency, valueGameCurrency);
  return l;
}

std::optional<ParamList> PelvoLogSpendVirtualCurrency::GetParameters() {
  ParamList l = BaseLogs();
  Text(l, ParameterEnum::virtual_currency_name, virtual_currency_name);
  Text(l, ParameterEnum::virtual_currency_type, virtual_currency_type);
  Int(l, ParameterEnum::value, value);
  Text(l, ParameterEnum::placement, placement);
  Text(l, ParameterEnum::item_type, earn_item_type);
  Text(l, ParameterEnum::item_id, earn_item_id);
  Text(l, ParameterEnum::location, location);
  Text(l, ParameterEnum::screen, screen);
  Float(l, ParameterEnum::value_game_currency, valueGameCurrency);
  return l;
}

void PelvoLogShowInterstitial::Post(bool logAf, int debugLog) {
  BasePelvoAnalyticLog::Post(logAf, debugLog);
  if (m_Counted) return;
  m_Counted = true;
  PelvoLogRecursive::Log(*this);
}

std::optional<ParamList> PelvoLogShowInterstitial::GetParameters() {
  ParamList l = BaseLogs();
  Text(l, ParameterEnum::placement, placement);
  Text(l, ParameterEnum::location, location);
  Text(l, ParameterEnum::screen, screen);
  return l;
}

std::optional<ParamList> PelvoLogVideoRewarded::GetParameters() {
  int count = PlayerPrefs::GetInt("PELVO_RWD_COUNT", 0) + 1;
  PlayerPrefs::SetInt("PELVO_RWD_COUNT", count);
  UserProperty(engine::EnumName(UserPropertyName::rwd_count), std::to_string(count));
  ParamList l = BaseLogs();
  Text(l, ParameterEnum::placement, placement);
  TextIfSet(l, ParameterEnum::item_type, item_type);
  TextIfSet(l, ParameterEnum::item_id, item_id);
  Text(l, ParameterEnum::location, location);
  Text(l, ParameterEnum::screen, screen);
  return l;
}

std::optional<ParamList> PelvoPaidAdClick::GetParameters() {
  ParamList l = BaseLogs();
  Text(l, ParameterEnum::ad_format, std::string(engine::EnumName(ad_format)));
  Text(l, ParameterEnum::ad_placement, ad_placement);
  Text(l, ParameterEnum::fb_instance_id, fb_instance_id);
  return l;
}

std::optional<ParamList> PelvoLogShowRate::GetParameters() {
  ParamList l = BaseLogs();
  Text(l, ParameterEnum::open_by, std::string(engine::EnumName(open_by, "auto")));
  Text(l, ParameterEnum::action, std::string(engine::EnumName(action)));
  return l;
}

std::optional<ParamList> PelvoLogClickIconShortcut::GetParameters() {
  ParamList l = BaseLogs();
  Text(l, ParameterEnum::shortcut, shortcut);
  Text(l, ParameterEnum::placement, placement);
  Text(l, ParameterEnum::location, location);
  Text(l, ParameterEnum::screen, screen);
  return l;
}

std::optional<ParamList> PelvoLogShowUi::GetParameters() {
  ParamList l = BaseLogs();
  Text(l, ParameterEnum::placement, placement);
  Text(l, ParameterEnum::action, action);
  Text(l, ParameterEnum::open_by, open_by);
  Text(l, ParameterEnum::name, name);
  Text(l, ParameterEnum::location, location);
  Text(l, ParameterEnum::screen, screen);
  return l;
}

std::string TimeSinceStartText() {
  return FloatText(static_cast<float>(engine::Time::realtimeSinceStartup * 1000.0));
}

std::optional<ParamList> PelvoLogATT::GetParameters() {
  ParamList l;
  Text(l, ParameterEnum::status, status);
  Text(l, "time_since_start", TimeSinceStartText());
  return l;
}

std::optional<ParamList> PelvoLogGDPR::GetParameters() {
  ParamList l;
  Text(l, ParameterEnum::status, status);
  Text(l, "time_since_start", TimeSinceStartText());
  return l;
}

std::optional<ParamList> PelvoLogDownloadLevelData::GetParameters() {
  ParamList l;
  Text(l, "phase", phase);
  Text(l, "map_id", map_id);
  return l;
}

std::optional<ParamList> PelvoLogStartFeature::GetParameters() {
  ParamList l = BaseLogs();
  Int(l, ParameterEnum::level, level);
  Int(l, ParameterEnum::start_count, start_count);
  return l;
}

std::optional<ParamList> PelvoLogEndFeature::GetParameters() {
  ParamList l = BaseLogs();
  Int(l, ParameterEnum::level, level);
  Int(l, ParameterEnum::start_count, start_count);
  Text(l, ParameterEnum::success, std::string(success ? "True" : "False"));
  return l;
}

void PelvoLogAdsState::Post(bool logAf, int debugLog) {
  if (!RemoteConfigHelper::GetValueBoolean("log_ads_state")) return;
  BasePelvoAnalyticLog::Post(logAf, debugLog);
}

std::optional<ParamList> PelvoLogAdsState::GetParameters() {
  ParamList l;
  Text(l, "ads_state", adsState);
  Text(l, "ads_type", adsType);
  return l;
}

PelvoLogAdDuration::PelvoLogAdDuration(OptText mediation, OptText format_, OptText adSource_, OptText adValue_,
                                       const AdDurationMetrics& m)
    : format(std::move(format_)), adSource(std::move(adSource_)), adValue(std::move(adValue_)),
      adDuration(m.AdDuration), adClickCount(m.AdClickCount), adClick(m.AdClickTime), adBounceback(m.AdBounceBackTime),
      medationPlatform(std::move(mediation)) {}

std::optional<ParamList> PelvoLogAdDuration::GetParameters() {
  ParamList l;
  Text(l, "ad_source", adSource);
  Text(l, "ad_value", adValue);
  Text(l, "format", format);
  Int(l, "ad_duration", adDuration);
  Int(l, "ad_click_count", adClickCount);
  if (adClick) Int(l, "ad_click", *adClick);
  if (adBounceback) Int(l, "ad_bounce_back", *adBounceback);
  Text(l, "medationPlatform", medationPlatform);
  return l;
}

}  // namespace sdk::Pelvo
