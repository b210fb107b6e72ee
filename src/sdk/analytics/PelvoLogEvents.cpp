/*
 * Builds the parameter lists that the analytics events send, and keeps the counters some of them
 * need. The GetParameters methods hand BuildParams a base list, the event and a static table of
 * keys and accessors. Level start and level end share state: the start counts, which a New start
 * raises and a level end reads, and prevUseBoosterCount, which one level end leaves for the next.
 * Some GetParameters methods also write PlayerPrefs or user properties, so building a list changes
 * stored data. Level starts and interstitials go on to PelvoLogRecursive after the base post.
 */
#include "sdk/analytics/PelvoLogEvents.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "platform/Firebase.h"
#include "sdk/analytics/EventParams.h"
#include "sdk/core/RemoteConfigHelper.h"

using engine::PlayerPrefs;

namespace sdk::Pelvo {

using P = ParameterEnum;

namespace {
void UserProperty(const char* name, const std::string& value) { platform::FirebaseAnalytics::SetUserProperty(name, value); }

// Holds the one loaded dictionary of start counts. The slot is returned by reference so that
// logDict() can fill it and ResetStatics() can empty it.
std::unique_ptr<IntegerSerializableDictionary2>& LogDictSlot() {
  static std::unique_ptr<IntegerSerializableDictionary2> d;
  return d;
}

// Marks that a classic level of LogLevel() has sent the lifetime values (once per install).
std::string LifetimeValuesKey(int level) { return "log_iaa_iap_level_" + std::to_string(level); }

// True for a classic start of a listed level whose stored flag is still 0. A first classic start
// of level 10 passes, a start of level 11 does not, and neither does level 10 once its flag is 1.
// The parameter table tests this for two rows, so the flag must stay 0 until the whole list is
// built.
bool LifetimeValuesDue(const PelvoLogLevelStart& e) {
  const auto& levels = PelvoLogLevelStart::LogLevel();
  return e.mode && *e.mode == "classic" && std::find(levels.begin(), levels.end(), e.level) != levels.end() &&
         PlayerPrefs::GetInt(LifetimeValuesKey(e.level), 0) == 0;
}

// A level end after a continue sends the boosters used before it.
bool PrevBoostersDue(const PelvoLogLevelEnd& e) {
  // Both parts are needed: a non-empty continue_with on this end, and at least one booster carried
  // over from the end before it.
  return e.continue_with && !e.continue_with->empty() && PelvoLogLevelEnd::prevUseBoosterCount >= 1;
}
}  // namespace

// ---- level start ----

const std::vector<int>& PelvoLogLevelStart::LogLevel() {
  static const std::vector<int> levels{4, 6, 10, 15, 20, 30, 40, 50};
  return levels;
}

// The reference points into the slot, so it must not be kept across ResetStatics(). Load() gives
// an object even when nothing is stored or the stored text cannot be read, so the dereference has
// a target.
IntegerSerializableDictionary2& PelvoLogLevelStart::logDict() {
  auto& d = LogDictSlot();
  if (!d) d = IntegerSerializableDictionary2::Load("dict_log_level");
  return *d;
}

// Clears memory only. The counts saved under "dict_log_level" stay in PlayerPrefs and are loaded
// again by the next logDict() call.
void PelvoLogLevelStart::ResetStatics() {
  LogDictSlot().reset();
  PelvoLogLevelEnd::prevUseBoosterCount = 0;
}

void PelvoLogLevelStart::Post(bool logAf, int debugLog) {
  BasePelvoAnalyticLog::Post(logAf, debugLog);
  if (m_MilestoneChecked) return;
  // Set before the milestone check, so a repeated Post() of this object runs the base post and
  // stops there.
  m_MilestoneChecked = true;
  PelvoLogRecursive::Log(*this);
}

std::optional<ParamList> PelvoLogLevelStart::GetParameters() {
  if (setUserProperty) {
    UserProperty(engine::EnumName(UserPropertyName::level), SetUserPropertyLevel());
    UserProperty(engine::EnumName(UserPropertyName::mode), mode.value_or(""));
    // A failure while storing the level or mode is logged and swallowed, so the event is still
    // built and the start is still counted below.
    try {
      SetUserPropertyLevelValue(level);
      SetUserPropertyModeValue(mode.value_or(""));
    } catch (const std::exception& e) {
      engine::Debug::Log(std::string("level start: storing the level failed: ") + e.what());
    }
  }
  // The count is raised and saved before the table is read, so start_count includes this start.
  // With 2 stored for level 7, a New start stores 3 and sends 3; a Revive after it changes nothing
  // and sends 3 again. Every call on a New start adds one, so the list should be built once per
  // start.
  auto& dict = logDict();
  if (start_level_type == StartLevelType::New) {
    dict.Set(level, dict.Get(level) + 1);
    dict.Save();
  }
  using E = PelvoLogLevelStart;
  // The table is static and serves every event of this class, so its accessors must take their
  // values from the event passed in or from shared state, not from a captured object.
  static const EventParams<E> params{
      {P::is_first_play, &E::is_first_play},
      {P::start_count, [](const E& e) -> ParamValue { return logDict().Get(e.level); }},
      {P::vx_ltv_iaa, [](const E&) -> ParamValue { return PelvoAnalyticTracker::vx_ltv_iaa(); }, LifetimeValuesDue},
      {P::vx_ltv_iap, [](const E&) -> ParamValue { return PlayerPrefs::GetFloat("vx_ltv_iap", 0); },
       LifetimeValuesDue}};
  ParamList l = BuildParams(BaseLogs(), *this, params);
  // Must follow BuildParams: with the flag written earlier, LifetimeValuesDue would turn false and
  // both lifetime rows would drop out of the very event that should carry them.
  if (LifetimeValuesDue(*this)) PlayerPrefs::SetInt(LifetimeValuesKey(level), 1);
  return l;
}

// ---- level end ----

PelvoLogLevelEnd::PelvoLogLevelEnd(int level_, int phase_, int play_time_, bool success_, bool is_first_play_,
                                   std::string mode_)
    : play_time(play_time_), is_first_play(is_first_play_), success(success_) {
  // These three are inherited members, which a constructor cannot name in its initializer list, so
  // they are assigned in the body.
  level = level_;
  phase = phase_;
  mode = std::move(mode_);
}

std::optional<ParamList> PelvoLogLevelEnd::GetParameters() {
  using E = PelvoLogLevelEnd;
  // start_count is read without being changed, so it repeats the number stored by the latest New
  // start of this level, or the dictionary's default for a level never started. lose_cause depends
  // on success and is left out of a won level, even if the poster filled it.
  static const EventParams<E> params{
      {P::start_count, [](const E& e) -> ParamValue { return PelvoLogLevelStart::logDict().Get(e.level); }},
      {P::use_booster_count, &E::use_booster_count}, {P::play_time, &E::play_time}, {P::move_count, &E::move_count},
      {P::score, &E::score, SendWhen::IfSet}, {P::highest_score, &E::highest_score, SendWhen::IfSet},
      {P::success, &E::success}, {P::is_first_play, &E::is_first_play},
      {P::lose_cause, &E::lose_cause, [](const E& e) { return !e.success; }},
      {P::prev_use_booster_count, [](const E&) -> ParamValue { return prevUseBoosterCount; }, PrevBoostersDue}};
  // Has to run before prevUseBoosterCount is overwritten below, because the last table row reads
  // the value left by the previous level end.
  ParamList l = BuildParams(BaseLogs(), *this, params);
  if (PrevBoostersDue(*this)) engine::Debug::Log(fmt::format("Wemble prev use booster: {}", prevUseBoosterCount));
  // Carries the boosters of a lost attempt to the next level end and forgets them after a win. A
  // loss with 2 boosters stores 2; if the next end has continue_with set, it sends
  // prev_use_booster_count 2. If that end is a win, the value returns to 0.
  prevUseBoosterCount = success ? 0 : use_booster_count;
  return l;
}

// ---- the plain events ----

std::optional<ParamList> PelvoLogLevelUp::GetParameters() {
  using E = PelvoLogLevelUp;
  static const EventParams<E> params{
      {P::character, &E::character, SendWhen::IfSet}};
  return BuildParams(BaseLogs(), *this, params);
}

std::optional<ParamList> PelvoLogUseBooster::GetParameters() {
  using E = PelvoLogUseBooster;
  static const EventParams<E> params{
      {P::name, &E::name}, {P::placement, &E::placement}, {P::location, &E::location}, {P::screen, &E::screen}};
  return BuildParams(BaseLogs(), *this, params);
}

std::optional<ParamList> PelvoLogPostScore::GetParameters() {
  using E = PelvoLogPostScore;
  static const EventParams<E> params{
      {P::score, &E::score}, {P::level, &E::level}, {P::mode, &E::mode, SendWhen::IfSet}};
  return BuildParams(BaseLogs(), *this, params);
}

std::optional<ParamList> PelvoLogSpentTime::GetParameters() {
  using E = PelvoLogSpentTime;
  // time_msec is a 64-bit integer but goes out as a 32-bit float, which holds every whole
  // millisecond exactly up to 16,777,216, a little over four and a half hours.
  static const EventParams<E> params{
      {P::type, &E::type}, {P::name, &E::name}, {P::placement, &E::placement},
      {P::time_msec, [](const E& e) -> ParamValue { return static_cast<float>(e.time_msec); }},
      {P::location, &E::location}, {P::screen, &E::screen}};
  return BuildParams(BaseLogs(), *this, params);
}

std::optional<ParamList> PelvoAppSpentTime::GetParameters() {
  using E = PelvoAppSpentTime;
  // PelvoCompleteSceneTime inherits this method, so a change to the table alters both events.
  static const EventParams<E> params{
      {P::placement, &E::placement}, {P::millisecond, &E::millisecond}, {P::location, &E::location},
      {P::screen, &E::screen}};
  return BuildParams(BaseLogs(), *this, params);
}

std::optional<ParamList> PelvoLogTutorialBegin::GetParameters() {
  using E = PelvoLogTutorialBegin;
  // Also the table of PelvoLogTutorialComplete, which overrides the event name and nothing else.
  static const EventParams<E> params{
      {P::placement, &E::placement}, {P::step, &E::step}, {P::location, &E::location}, {P::screen, &E::screen}};
  return BuildParams(BaseLogs(), *this, params);
}

std::optional<ParamList> PelvoLogScreenView::GetParameters() {
  // Leaves the screen for PelvoLogLastScreenView to report later. A missing name or class is
  // stored as empty text, so it replaces the older value and the pair always belongs to one screen
  // view.
  if (saveLastScreen) {
    PlayerPrefs::SetString("last_screen", screen_name.value_or(""));
    PlayerPrefs::SetString("last_screen_class", screen_class.value_or(""));
  }
  // Set even when saveLastScreen is false, so in that case the user property moves on while the
  // stored screen stays as it was.
  UserProperty(engine::EnumName(UserPropertyName::last_screen), screen_name.value_or(""));
  using E = PelvoLogScreenView;
  static const EventParams<E> params{
      {P::screen_name, &E::screen_name}, {P::screen_class, &E::screen_class, SendWhen::IfSet}};
  return BuildParams(BaseLogs(), *this, params);
}

// Takes the screen from PlayerPrefs at the moment the list is built, not when the event object was
// created. The user property is set again from the same stored name; with nothing stored yet, both
// get empty text.
std::optional<ParamList> PelvoLogLastScreenView::GetParameters() {
  UserProperty(engine::EnumName(UserPropertyName::last_screen), PlayerPrefs::GetString("last_screen", ""));
  using E = PelvoLogLastScreenView;
  static const EventParams<E> params{
      {P::screen_name, [](const E&) -> ParamValue { return PlayerPrefs::GetString("last_screen", ""); }},
      {P::screen_class, [](const E&) -> ParamValue { return PlayerPrefs::GetString("last_screen_class", ""); },
       SendWhen::IfSet}};
  return BuildParams(BaseLogs(), *this, params);
}

std::optional<ParamList> PelvoLogEarnVirtualCurrency::GetParameters() {
  using E = PelvoLogEarnVirtualCurrency;
  // The item the currency was spent on in exchange goes out under the general keys item_type and
  // item_id. The spend event below uses the same two keys for its earn_item fields, so the event
  // name tells which side is meant.
  static const EventParams<E> params{
      {P::virtual_currency_name, &E::virtual_currency_name}, {P::virtual_currency_type, &E::virtual_currency_type},
      {P::value, &E::value}, {P::source, &E::source}, {P::placement, &E::placement},
      {P::item_type, &E::spend_item_type}, {P::item_id, &E::spend_item_id}, {P::is_first_buy, &E::is_first_buy},
      {P::location, &E::location}, {P::screen, &E::screen}, {P::value_game_currency, &E::valueGameCurrency}};
  return BuildParams(BaseLogs(), *this, params);
}

std::optional<ParamList> PelvoLogSpendVirtualCurrency::GetParameters() {
  using E = PelvoLogSpendVirtualCurrency;
  static const EventParams<E> params{
      {P::virtual_currency_name, &E::virtual_currency_name}, {P::virtual_currency_type, &E::virtual_currency_type},
      {P::value, &E::value}, {P::placement, &E::placement}, {P::item_type, &E::earn_item_type},
      {P::item_id, &E::earn_item_id}, {P::location, &E::location}, {P::screen, &E::screen},
      {P::value_game_currency, &E::valueGameCurrency}};
  return BuildParams(BaseLogs(), *this, params);
}

void PelvoLogShowInterstitial::Post(bool logAf, int debugLog) {
  // The interstitial event is posted ahead of any milestone it triggers, since
  // PelvoLogRecursive::Log posts a separate event.
  BasePelvoAnalyticLog::Post(logAf, debugLog);
  if (m_Counted) return;
  m_Counted = true;
  PelvoLogRecursive::Log(*this);
}

std::optional<ParamList> PelvoLogShowInterstitial::GetParameters() {
  using E = PelvoLogShowInterstitial;
  static const EventParams<E> params{
      {P::placement, &E::placement}, {P::location, &E::location}, {P::screen, &E::screen}};
  return BuildParams(BaseLogs(), *this, params);
}

std::optional<ParamList> PelvoLogVideoRewarded::GetParameters() {
  // The raised count is stored first and then sent as a user property, so the first rewarded video
  // reports "1". The count itself is not a parameter of the event. Each call adds one, so the list
  // should be built once per video.
  int count = PlayerPrefs::GetInt("PELVO_RWD_COUNT", 0) + 1;
  PlayerPrefs::SetInt("PELVO_RWD_COUNT", count);
  UserProperty(engine::EnumName(UserPropertyName::rwd_count), std::to_string(count));
  using E = PelvoLogVideoRewarded;
  static const EventParams<E> params{
      {P::placement, &E::placement}, {P::item_type, &E::item_type, SendWhen::IfSet},
      {P::item_id, &E::item_id, SendWhen::IfSet}, {P::location, &E::location}, {P::screen, &E::screen}};
  return BuildParams(BaseLogs(), *this, params);
}

std::optional<ParamList> PelvoPaidAdClick::GetParameters() {
  using E = PelvoPaidAdClick;
  static const EventParams<E> params{
      {P::ad_format, &E::ad_format}, {P::ad_placement, &E::ad_placement}, {P::fb_instance_id, &E::fb_instance_id}};
  return BuildParams(BaseLogs(), *this, params);
}

std::optional<ParamList> PelvoLogShowRate::GetParameters() {
  using E = PelvoLogShowRate;
  static const EventParams<E> params{
      {P::open_by, [](const E& e) -> ParamValue { return std::string(engine::EnumName(e.open_by, "auto")); }},
      {P::action, &E::action}};
  return BuildParams(BaseLogs(), *this, params);
}

std::optional<ParamList> PelvoLogClickIconShortcut::GetParameters() {
  using E = PelvoLogClickIconShortcut;
  static const EventParams<E> params{
      {P::shortcut, &E::shortcut}, {P::placement, &E::placement}, {P::location, &E::location}, {P::screen, &E::screen}};
  return BuildParams(BaseLogs(), *this, params);
}

std::optional<ParamList> PelvoLogShowUi::GetParameters() {
  using E = PelvoLogShowUi;
  static const EventParams<E> params{
      {P::placement, &E::placement}, {P::action, &E::action}, {P::open_by, &E::open_by}, {P::name, &E::name},
      {P::location, &E::location}, {P::screen, &E::screen}};
  return BuildParams(BaseLogs(), *this, params);
}

std::string TimeSinceStartText() {
  // The multiplication is done before the narrowing to float: 12.5 seconds become 12500, which is
  // then turned into text.
  return FloatText(static_cast<float>(engine::Time::realtimeSinceStartup * 1000.0));
}

std::optional<ParamList> PelvoLogATT::GetParameters() {
  using E = PelvoLogATT;
  // The time is read while the list is built, so it tells when the parameters were collected. This
  // event passes an empty base list, so just these two parameters come from here.
  static const EventParams<E> params{
      {P::status, &E::status}, {"time_since_start", [](const E&) -> ParamValue { return TimeSinceStartText(); }}};
  return BuildParams({}, *this, params);
}

std::optional<ParamList> PelvoLogGDPR::GetParameters() {
  using E = PelvoLogGDPR;
  static const EventParams<E> params{
      {P::status, &E::status}, {"time_since_start", [](const E&) -> ParamValue { return TimeSinceStartText(); }}};
  return BuildParams({}, *this, params);
}

std::optional<ParamList> PelvoLogDownloadLevelData::GetParameters() {
  using E = PelvoLogDownloadLevelData;
  static const EventParams<E> params{
      {"phase", &E::phase}, {"map_id", &E::map_id}};
  return BuildParams({}, *this, params);
}

std::optional<ParamList> PelvoLogStartFeature::GetParameters() {
  using E = PelvoLogStartFeature;
  static const EventParams<E> params{
      {P::level, &E::level}, {P::start_count, &E::start_count}};
  return BuildParams(BaseLogs(), *this, params);
}

std::optional<ParamList> PelvoLogEndFeature::GetParameters() {
  using E = PelvoLogEndFeature;
  // success is sent as the text "True" or "False", whereas level_end hands its bool straight to
  // the table. Anything that reads both events must expect the two forms.
  static const EventParams<E> params{
      {P::level, &E::level}, {P::start_count, &E::start_count},
      {P::success, [](const E& e) -> ParamValue { return std::string(e.success ? "True" : "False"); }}};
  return BuildParams(BaseLogs(), *this, params);
}

void PelvoLogAdsState::Post(bool logAf, int debugLog) {
  // With the switch off the event is dropped here, before the base post sees it, so turning the
  // switch on later does not bring it back.
  if (!RemoteConfigHelper::GetValueBoolean("log_ads_state")) return;
  BasePelvoAnalyticLog::Post(logAf, debugLog);
}

std::optional<ParamList> PelvoLogAdsState::GetParameters() {
  using E = PelvoLogAdsState;
  static const EventParams<E> params{
      {"ads_state", &E::adsState}, {"ads_type", &E::adsType}};
  return BuildParams({}, *this, params);
}

// The first four arguments share one type, so the compiler does not notice a swapped pair: the
// order is mediation, format, source, value. medationPlatform is initialized last because members
// are built in the order of their declaration.
PelvoLogAdDuration::PelvoLogAdDuration(OptText mediation, OptText format_, OptText adSource_, OptText adValue_,
                                       const AdDurationMetrics& m)
    : format(std::move(format_)), adSource(std::move(adSource_)), adValue(std::move(adValue_)),
      adDuration(m.AdDuration), adClickCount(m.AdClickCount), adClick(m.AdClickTime), adBounceback(m.AdBounceBackTime),
      medationPlatform(std::move(mediation)) {}

std::optional<ParamList> PelvoLogAdDuration::GetParameters() {
  using E = PelvoLogAdDuration;
  // The keys are plain text instead of ParameterEnum values, and they need not match the field
  // names. The text is what goes out, so changing a key changes the event that receivers see.
  static const EventParams<E> params{
      {"ad_source", &E::adSource}, {"ad_value", &E::adValue}, {"format", &E::format}, {"ad_duration", &E::adDuration},
      {"ad_click_count", &E::adClickCount}, {"ad_click", &E::adClick}, {"ad_bounce_back", &E::adBounceback},
      {"medationPlatform", &E::medationPlatform}};
  return BuildParams({}, *this, params);
}

}  // namespace sdk::Pelvo
