/*
 * Runs the attribution SDK and passes what it learns about an install on to Firebase. Register
 * starts the SDK with the stored customer id and the current consent; two coroutines then report
 * the service initialised and give the same id to Firebase Analytics and Crashlytics. When
 * conversion data arrives, ConversionRoutine logs it once as an event and writes a chosen part of
 * it as user properties when that part differs from the last stored one. The id, the once-only
 * flag and the last set live in PlayerPrefs and so outlast a run. m_Started tells
 * ReloadGdprConsent and OnDestroy whether there is an SDK to stop.
 */
#include "sdk/analytics/AppFlyerController.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Serialize.h"
#include "platform/Firebase.h"
#include "platform/MaxSdk.h"
#include "sdk/analytics/PelvoAnalyticLog.h"
#include "sdk/core/SavedValues.h"
#include "sdk/core/UIDebugLog.h"

using engine::PlayerPrefs;

namespace sdk {

// ---- DictStringString2 ----

bool DictStringString2::Exist(const std::string& key) const {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// A missing key logs an error and gives "", which looks the same as a stored empty value. Where
// absence is normal, ask Exist first.
std::string DictStringString2::Get(const std::string& key) const {
  for (size_t i = 0; i < keys.size() && i < values.size(); ++i)
    if (keys[i] == key) return values[i];
  engine::Debug::LogError("not found");
  return "";
}

// An existing key keeps its position and only its value changes; a new pair goes to the end of
// both lists, so they grow together and keys stay unique. The position matters because GetString
// writes the pairs in list order.
void DictStringString2::Set(const std::string& key, const std::string& value) {
  for (size_t i = 0; i < keys.size() && i < values.size(); ++i)
    if (keys[i] == key) {
      values[i] = value;
      return;
    }
  keys.push_back(key);
  values.push_back(value);
}

// Gives, for example, "a:1,b:2". Commas and colons inside a value are not escaped, so the text
// suits logs and comparison but cannot be parsed back; ToJson is the form for storage.
std::string DictStringString2::GetString() const {
  std::string out;
  for (size_t i = 0; i < keys.size() && i < values.size(); ++i) {
    if (i) out += ",";
    out += keys[i] + ":" + values[i];
  }
  return out;
}

// Order does not count: a:1,b:2 equals b:2,a:1, although their GetString texts differ. With equal
// counts and unique keys, finding each pair of the other side here is enough.
bool DictStringString2::Equal(const DictStringString2& other) const {
  if (Count() != other.Count()) return false;
  for (size_t i = 0; i < other.keys.size() && i < other.values.size(); ++i) {
    if (!Exist(other.keys[i])) return false;
    auto it = std::find(keys.begin(), keys.end(), other.keys[i]);
    size_t j = static_cast<size_t>(it - keys.begin());
    if (j >= values.size() || values[j] != other.values[i]) return false;
  }
  return true;
}

std::string DictStringString2::ToJson() const {
  nlohmann::ordered_json j;
  j["keys"] = keys;
  j["values"] = values;
  return j.dump();
}

// Gives nullopt for text that is not JSON, not an object, holds something other than strings, or
// has lists of unequal length. An absent list counts as empty, so {} is read as an empty
// dictionary.
std::optional<DictStringString2> DictStringString2::FromJson(const std::string& text) {
  try {
    auto j = nlohmann::json::parse(text);
    if (!j.is_object()) return std::nullopt;
    DictStringString2 d;
    if (j.contains("keys")) d.keys = j.at("keys").get<std::vector<std::string>>();
    if (j.contains("values")) d.values = j.at("values").get<std::vector<std::string>>();
    if (d.keys.size() != d.values.size()) return std::nullopt;
    return d;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// ---- stored values ----

namespace {
// Preference names of values kept between runs. With a changed name the old value is no longer
// found: the player would get a new id, or the conversion event would be logged again.
constexpr const char* kCustomerUserId = "CustomerUserId";
constexpr const char* kConversionLogged = "ConversionLogged";
constexpr const char* kLastSet = "last_conversation_set_user_property";
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kIdLength = 24;

// Builds milliseconds since the epoch, a dash and 24 random characters, for example 1700000000000-
// followed by 24 letters and digits, 38 characters in all.
std::string NewCustomerUserId() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch())
                .count();
  std::random_device rd;  // the system's random source: ids of installs made at the same moment still differ
  // Both bounds are included: 26 + 26 + 10 characters give the indexes 0 to 61. A change to
  // kAlphabet has to change this range as well.
  std::uniform_int_distribution<int> pick(0, 61);
  std::string id = std::to_string(ms) + "-";
  for (int i = 0; i < kIdLength; ++i) id += kAlphabet[pick(rd)];
  return id;
}

// A JSON value as text: strings as they are, anything else in JSON form.
std::string ValueText(const nlohmann::ordered_json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }
}  // namespace

// Creates the id on first use and stores it at once, so later calls and later runs get the same
// one.
std::string AppFlyerController::CustomerUserId() {
  std::string id = PlayerPrefs::GetString(kCustomerUserId, "");
  if (id.empty()) {
    id = NewCustomerUserId();
    PlayerPrefs::SetString(kCustomerUserId, id);
  }
  return id;
}

// Writes the preference only. The attribution SDK gets the id in Register and Firebase in
// SetUserIdWhenReady, so a later change does not reach them in this run.
void AppFlyerController::SetCustomerUserId(const std::string& v) { PlayerPrefs::SetString(kCustomerUserId, v); }
bool AppFlyerController::ConversionLogged() { return PlayerPrefs::GetInt(kConversionLogged, 0) == 1; }
void AppFlyerController::SetConversionLogged(bool v) { PlayerPrefs::SetInt(kConversionLogged, v ? 1 : 0); }
// The id the attribution SDK itself assigned, not the CustomerUserId made here.
std::string AppFlyerController::GetUserId() { return platform::AppsFlyer::getAppsFlyerId(); }

// The payload keys that may become user properties; ConversionRoutine compares them exactly. The
// list is built on the first call and lives until the program ends, so the reference stays valid.
const std::vector<std::string>& AppFlyerController::updateProperty() {
  static const std::vector<std::string> keys{"media_source", "campaign_id", "campaign", "af_adset_id", "af_adset",
                                             "af_ad_id",     "af_ad",       "af_channel", "af_cpi"};
  return keys;
}

// Ranks a payload key for the cut to 25 parameters; a lower number is kept first. For example
// campaign gives 0, af_sub1 gives 1 by its prefix, clickid gives 2 and an unlisted key gives 3.
// The exact names are tested before the prefixes.
int AppFlyerController::GetPrior(const std::string& key) {
  static const std::vector<std::string> first{"ad_network", "af_ad", "af_ad_format", "af_ad_id", "af_ad_type",
                                              "af_adset_id", "af_adset", "af_cpi", "af_status", "af_user_id",
                                              "campaign", "campaign_id", "campaign_type", "click_time",
                                              "install_time", "media_source", "dma"};
  static const std::vector<std::string> prefixes{"af_sub", "iscache", "af_r", "is_universal_link",
                                                 "af_click_lookback", "is_incentivized"};
  static const std::vector<std::string> third{"clickid", "match_type", "is_branded_link", "http_referrer"};
  if (std::find(first.begin(), first.end(), key) != first.end()) return 0;
  for (auto& p : prefixes)
    if (key.rfind(p, 0) == 0) return 1;
  if (std::find(third.begin(), third.end(), key) != third.end()) return 2;
  return 3;
}

// Cuts at "_", "-" or " - ". At a space followed by "- " the three-character separator matches
// before the scan reaches the bare dash, so "A - B_C" gives A, B, C without stray spaces.
// Neighbouring separators give an empty part, and the result has at least one element, even for an
// empty campaign.
std::vector<std::string> AppFlyerController::SplitCampaign(const std::string& campaign) {
  static const std::vector<std::string> seps{"_", "-", " - "};
  std::vector<std::string> parts;
  std::string cur;
  size_t i = 0;
  while (i < campaign.size()) {
    bool split = false;
    for (auto& s : seps) {
      if (campaign.compare(i, s.size(), s) == 0) {
        parts.push_back(cur);
        cur.clear();
        i += s.size();
        split = true;
        break;
      }
    }
    if (!split) cur += campaign[i++];
  }
  parts.push_back(cur);
  return parts;
}

// One consent answer is used for both arguments. Until the player has answered, both are refused.
platform::AppsFlyerConsent AppFlyerController::ConsentState() {
  if (platform::MaxSdk::IsUserConsentSet()) {
    bool c = platform::MaxSdk::HasUserConsent();
    return platform::AppsFlyerConsent::ForGDPRUser(c, c);
  }
  return platform::AppsFlyerConsent::ForGDPRUser(false, false);
}

// ---- start-up ----

void AppFlyerController::Register() {
  AttributionService::Register();
  // The id goes in before startSDK, so it is already set when the SDK begins its work.
  platform::AppsFlyer::setCustomerUserId(CustomerUserId());
  platform::AppsFlyer::setIsDebug(isDebug);
  std::string key = QuernoSerializationExtensions::RemoveWhiteSpace(devKey);
  std::string app = QuernoSerializationExtensions::RemoveWhiteSpace(appID_GP);
  std::string owner = gameObject() ? gameObject()->GetName() : std::string("?");
  if (key.empty()) engine::Debug::LogError("AppFlyerController on " + owner + ": field devKey is empty; attribution is not started");
  else if (app.empty()) engine::Debug::LogError("AppFlyerController on " + owner + ": field appID_GP is empty; attribution is not started");
  else {
    // Consent is set between initSDK and startSDK, so the SDK does not start without it. Passing
    // this makes the object the listener for the conversion callbacks. m_Started is set last and
    // only on this path.
    platform::AppsFlyer::initSDK(key, app, this);
    platform::AppsFlyer::setConsentData(ConsentState());
    platform::AppsFlyer::startSDK();
    m_Started = true;
  }
  // Both routines run even when a field was empty and attribution was not started, so code waiting
  // for this service is not held up.
  StartCoroutine(InitializedAfterDelay());
  StartCoroutine(SetUserIdWhenReady());
}

engine::Routine AppFlyerController::InitializedAfterDelay() {
  co_await engine::Seconds{2};
  SetInitialized(true);
}

engine::Routine AppFlyerController::SetUserIdWhenReady() {
  while (!Pelvo::PelvoAnalyticTracker::FirebaseReady) co_await engine::NextFrame{};
  co_await engine::Seconds{3};
  // Read after the wait, so an id set through SetCustomerUserId in the meantime is the one
  // Firebase gets.
  std::string id = CustomerUserId();
  platform::FirebaseAnalytics::SetUserId(id);
  platform::Crashlytics::SetUserId(id);
}

void AppFlyerController::ReloadGdprConsent() {
  if (!m_Started) {
    UIDebugLog::LogError("attribution consent not reloaded: the attribution SDK was not started");
    return;
  }
  // The SDK is stopped while the consent is replaced and then started again with the new state.
  platform::AppsFlyer::stopSDK(true);
  platform::AppsFlyer::setConsentData(ConsentState());
  platform::AppsFlyer::startSDK();
}

void AppFlyerController::SendEvent(const std::string& eventName, const AttributionValues& eventValues) {
  platform::AppsFlyer::sendEvent(eventName, eventValues);
}

void AppFlyerController::OnDestroy() {
  // The SDK keeps a pointer to its listener: stop its callbacks before this object goes.
  if (m_Started) platform::AppsFlyer::stopSDK(true);
  AttributionService::OnDestroy();
}

// ---- conversion data ----

void AppFlyerController::onConversionDataSuccess(const std::string& json) {
  platform::AppsFlyer::AFLog("didReceiveConversionData", json);
  engine::Debug::Log("querno first conversionData: " + json);
  // The work goes to a coroutine because Firebase may not be ready when this callback comes.
  StartCoroutine(ConversionRoutine(json));
}

// A failure is only logged. No flag or stored set changes, so a later success is handled in full.
void AppFlyerController::onConversionDataFail(const std::string& error) {
  platform::AppsFlyer::AFLog("didReceiveConversionDataWithError", error);
}
void AppFlyerController::onAppOpenAttribution(const std::string& data) {
  platform::AppsFlyer::AFLog("onAppOpenAttribution", data);
}
void AppFlyerController::onAppOpenAttributionFailure(const std::string& error) {
  platform::AppsFlyer::AFLog("onAppOpenAttributionFailure", error);
}

// The text is taken by value: the coroutine goes on after its caller has returned, when a
// reference could point to a string that is gone.
engine::Routine AppFlyerController::ConversionRoutine(std::string json) {
  while (!Pelvo::PelvoAnalyticTracker::FirebaseReady) co_await engine::NextFrame{};
  co_await engine::Seconds{3};
  engine::Debug::Log("querno: ConversionDataSuccess" + json);
  // The ordered type keeps the payload's own key order, which decides ties in the sort below and
  // the order of the stored set.
  nlohmann::ordered_json obj;
  try {
    obj = nlohmann::ordered_json::parse(json);
  } catch (const std::exception&) {
    // Broken JSON becomes null and so shares the error exit below with valid JSON that is not an
    // object.
    obj = nullptr;
  }
  if (!obj.is_object()) {
    engine::Debug::LogError((gameObject() ? gameObject()->GetName() : std::string("AppFlyerController")) + " obj2 == null");
    co_return;
  }

  std::vector<Parameter> candidates;
  std::optional<std::string> campaignType;
  for (auto& [key, value] : obj.items()) {
    if (value.is_null()) continue;
    std::string text = ValueText(value);
    // A text over 100 bytes is left out of the event, but a long campaign is still split below.
    if (text.size() <= 100) candidates.push_back({key, text, GetPrior(key)});
    if (key == "campaign") {
      auto parts = SplitCampaign(text);
      // The first part is the network and the last but one the type: "Net_US_CPI_v2" gives Net and
      // CPI. With fewer than three parts neither is derived.
      if (parts.size() >= 3) {
        candidates.push_back({"ad_network", parts.front(), 0});
        candidates.push_back({"campaign_type", parts[parts.size() - 2], 0});
        campaignType = parts[parts.size() - 2];
      }
    }
  }
  // The stable sort keeps payload order within a rank. With 20 entries of rank 0, 4 of rank 1 and
  // 6 of rank 3, the cut keeps the first 24 and one of rank 3.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Parameter& a, const Parameter& b) { return a.order < b.order; });
  if (candidates.size() > 25) candidates.resize(25);
  std::string logs;
  for (size_t i = 0; i < candidates.size(); ++i) logs += (i ? "," : "") + candidates[i].log();
  engine::Debug::Log("querno: " + logs);

  // The flag guards only this event; the user properties below are looked at on every callback.
  if (!ConversionLogged()) {
    std::vector<platform::Parameter> params;
    for (auto& c : candidates) params.emplace_back(c.name, c.value);
    platform::FirebaseAnalytics::LogEvent("af_conversion_data", params);
    SetConversionLogged(true);
  }

  // A null value, skipped for the event, is kept here as the text "null".
  DictStringString2 set;
  auto& wanted = updateProperty();
  for (auto& [key, value] : obj.items())
    if (std::find(wanted.begin(), wanted.end(), key) != wanted.end())
      set.Set(key, value.is_null() ? "null" : ValueText(value));
  // af_c_id stands in only when the payload has no campaign_id key at all, and it keeps its own
  // name. A campaign_id that is null still counts as present.
  if (!obj.contains("campaign_id") && obj.contains("af_c_id")) {
    auto& v = obj["af_c_id"];
    set.Set("af_c_id", v.is_null() ? "null" : ValueText(v));
  }
  if (campaignType) set.Set("campaign_type", *campaignType);
  UIDebugLog::Log("querno setDict " + set.GetString(), false, LogType::Service);

  std::optional<DictStringString2> last;
  std::string stored = PlayerPrefs::GetString(kLastSet, "");
  if (!stored.empty()) {
    last = DictStringString2::FromJson(stored);
    // An unreadable record counts as no record, so the set is sent again and the record
    // overwritten.
    if (!last) engine::Debug::LogError(std::string("stored ") + kLastSet + " cannot be read; treated as none");
  }
  if (last) UIDebugLog::Log("querno last = " + last->GetString(), false, LogType::Service);

  // Nothing is sent for an empty set or one whose text equals the stored one. The texts are
  // compared, so the same pairs in another order count as a change.
  if (set.Count() == 0 || (last && last->Count() > 0 && last->GetString() == set.GetString())) {
    UIDebugLog::Log("querno no conversation data changed", false, LogType::Service);
    co_return;
  }
  UIDebugLog::Log("querno ConversionDataSuccess set user property", false, LogType::Service);
  platform::FirebaseAnalytics::LogEvent("sdk_tracking", {{"data", "af_conversion_data"}, {"type", "update"}});
  PlayerPrefs::SetString(kLastSet, set.ToJson());
  // Set filled both lists in step, so one index fits keys and values.
  for (size_t i = 0; i < set.keys.size(); ++i) platform::FirebaseAnalytics::SetUserProperty(set.keys[i], set.values[i]);
}

// Each name is written out as text beside its member pointer, so renaming a member in C++ leaves
// its reflected name as it was.
void AppFlyerController::Reflect(engine::TypeBuilder<AppFlyerController>& t) {
  t.Field("devKey", &AppFlyerController::devKey)
      .Field("appID_GP", &AppFlyerController::appID_GP)
      .Field("appID_IOS", &AppFlyerController::appID_IOS)
      .Field("UWPAppID", &AppFlyerController::UWPAppID)
      .Field("isDebug", &AppFlyerController::isDebug)
      .Field("str1", &AppFlyerController::str1)
      .Field("str2", &AppFlyerController::str2)
      .Method("ReloadGdprConsent", &AppFlyerController::ReloadGdprConsent)
      .Method("Test1", &AppFlyerController::Test1)
      .Method("Test2", &AppFlyerController::Test2);
}

ENGINE_REGISTER(AppFlyerController)

}  // namespace sdk
