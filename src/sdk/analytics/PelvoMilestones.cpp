/*
 * Keeps the persistent counters behind the analytics: level, interstitial and paid-ad milestones,
 * lifetime ad revenue, and the user's segments. A revenue report goes to Firebase, or waits in a
 * queue until FlushPendingRevenue finds the service ready; it also goes straight to AppsFlyer and
 * is added to the stored total. Milestones compare a level or a running count with lists from the
 * remote setting and post each listed number once. The ResetStatics methods clear memory, while
 * the values in PlayerPrefs remain and are read again.
 */
#include "sdk/analytics/PelvoMilestones.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "platform/AppsFlyer.h"
#include "platform/Firebase.h"
#include "sdk/analytics/FireBaseController.h"
#include "sdk/analytics/PelvoAnalyticLog.h"
#include "sdk/analytics/PelvoLogEvents.h"
#include "sdk/core/Kernel.h"
#include "sdk/core/RemoteConfigController.h"
#include "sdk/core/RemoteConfigHelper.h"
#include "sdk/core/SavedValues.h"
#include "sdk/core/UIDebugLog.h"

using engine::PlayerPrefs;

namespace sdk::Pelvo {

// ---- IntegerSerializableDictionary2 ----

std::unique_ptr<IntegerSerializableDictionary2> IntegerSerializableDictionary2::Load(const std::string& key) {
  auto d = std::make_unique<IntegerSerializableDictionary2>();
  // A missing key is normal on first use and gives an empty dictionary without an error.
  if (PlayerPrefs::HasKey(key)) {
    try {
      auto j = nlohmann::json::parse(PlayerPrefs::GetString(key));
      // Parsed into local lists first, so the object changes only after both lists are read and
      // match. For keys [4,6] and items [2,1], position ties them together: level 4 has 2 and
      // level 6 has 1. A list missing from the text counts as empty.
      std::vector<int> k, v;
      if (j.contains("keys")) k = j.at("keys").get<std::vector<int>>();
      if (j.contains("items")) v = j.at("items").get<std::vector<int>>();
      if (k.size() != v.size()) throw std::runtime_error("keys and items differ in length");
      d->keys = std::move(k);
      d->items = std::move(v);
    } catch (const std::exception& e) {
      engine::Debug::LogError("stored dictionary " + key + " cannot be read (" + e.what() + "); starting empty");
      d->keys.clear();
      d->items.clear();
    }
  }
  // Set even when the stored text could not be read, so the next Save() replaces that text with
  // the new content.
  d->m_Key = key;
  return d;
}

std::string IntegerSerializableDictionary2::ToJson() const {
  // The ordered type writes "keys" before "items", in the order of the assignments below.
  nlohmann::ordered_json j;
  j["keys"] = keys;
  j["items"] = items;
  return j.dump();
}

void IntegerSerializableDictionary2::Save() const {
  // A dictionary without a key, such as one made by Clone(), has no place in PlayerPrefs and is
  // not written.
  if (!m_Key.empty()) PlayerPrefs::SetString(m_Key, ToJson());
}

// Looks up a key and remembers its position. _dictionary is an index filled on demand, so even
// this query may change it; the lists remain the real data.
bool IntegerSerializableDictionary2::Exist(int key) {
  // Reports lists that no longer match but goes on; Get() and Set() check the position themselves
  // before they use it.
  if (items.size() < _dictionary.size() || items.size() != keys.size()) {
    engine::Debug::LogError(fmt::format("dictionary {}: {} keys, {} items, {} indexed: lists out of step", m_Key,
                                        keys.size(), items.size(), _dictionary.size()));
  }
  if (_dictionary.count(key)) return true;
  // The linear search runs the first time a loaded key is asked for. If a key is in the list
  // twice, the first position is found and kept.
  auto it = std::find(keys.begin(), keys.end(), key);
  if (it == keys.end()) return false;
  _dictionary[key] = static_cast<size_t>(it - keys.begin());
  return true;
}

int IntegerSerializableDictionary2::Get(int key) {
  if (!Exist(key)) return _defaultValue;
  // Exist() has just made sure that the key is indexed, so the bracket access finds an entry and
  // does not insert a wrong position 0.
  size_t i = _dictionary[key];
  return i < items.size() ? items[i] : _defaultValue;
}

// Changes memory only; the caller must call Save() to keep the value.
void IntegerSerializableDictionary2::Set(int key, int value) {
  if (!Exist(key)) {
    keys.push_back(key);
    items.push_back(value);
    // The new pair sits at the end of both lists, so with three entries afterwards its position is
    // 2.
    _dictionary[key] = keys.size() - 1;
    return;
  }
  size_t i = _dictionary[key];
  if (i < items.size() && items[i] != value) items[i] = value;
}

// The index holds positions in the lists, so all three have to be emptied together. The stored
// copy is unchanged until Save().
void IntegerSerializableDictionary2::ClearDict() {
  keys.clear();
  items.clear();
  _dictionary.clear();
}

// Copies the lists but neither the index, which refills on lookup, nor the storage key, so saving
// the copy cannot overwrite the original's entry.
std::unique_ptr<IntegerSerializableDictionary2> IntegerSerializableDictionary2::Clone() const {
  auto d = std::make_unique<IntegerSerializableDictionary2>();
  d->keys = keys;
  d->items = items;
  return d;
}

int IntegerSerializableDictionary2::Sum() const {
  int s = 0;
  for (int v : items) s += v;
  return s;
}

// Gives the largest key, not the largest item: keys 4, 10 and 6 give 10 whatever their counts are.
// An empty dictionary gives -1.
int IntegerSerializableDictionary2::Max() const {
  if (keys.empty()) return -1;
  return *std::max_element(keys.begin(), keys.end());
}

// ---- milestones ----

namespace {
// The lists hold the numbers already reported, and the two counters hold how many ads were
// counted. All are bound to PlayerPrefs keys, so renaming a key would start that milestone over.
struct MilestoneState {
  PlayerPrefListInt startLevelLogged{"start_level_logged", {}};
  PlayerPrefListInt startInterstitialLogged{"start_interstitial_logged", {}};
  PlayerPrefInt countInterstitial{"count_interstitial_showed", 0};
  PlayerPrefListInt startPaidAdLogged{"start_paid_ad_logged", {}};
  PlayerPrefInt countPaidAd{"count_paid_ad_showed", 0};
};
std::unique_ptr<MilestoneState>& MilestonesSlot() {
  static std::unique_ptr<MilestoneState> s;
  return s;
}
// Creates the state on first use and again after ResetStatics(). References to it must not be kept
// across that call.
MilestoneState& Milestones() {
  auto& s = MilestonesSlot();
  if (!s) s = std::make_unique<MilestoneState>();
  return *s;
}

// The remote-config setting of the analytics service, else the built-in defaults.
FireBaseDefaultSetting& Setting() {
  // Each link of the chain may be null, so it is tested step by step. The lookup is repeated on
  // every call, which lets a setting that becomes available later take the place of the defaults.
  if (auto* fb = Kernel::Resolve<FireBaseController>())
    if (fb->remoteConfigController)
      if (auto* s = fb->remoteConfigController->setting()) return *s;
  static FireBaseDefaultSetting fallback;
  return fallback;
}

void PostMilestone(const std::string& name) { std::make_shared<CustomPelvoLog>(name, nullptr)->Post(true, 0); }

// Counts one more and posts the milestone when the count is listed and not yet reported.
void CountedMilestone(PlayerPrefInt& count, PlayerPrefListInt& logged, const std::vector<int>& list,
                      const char* format) {
  // The count is raised and stored whether or not it is listed. With a list of 5 and 10, the first
  // four calls only count, the fifth posts, and the sixth to ninth only count again.
  count.SetValue(count.Value() + 1);
  int n = count.Value();
  for (int entry : list) {
    if (entry == n && !logged.Contains(n)) {
      // Marked as reported before posting, so a number is posted at most once even if the list
      // holds it twice.
      logged.Add(n);
      // fmt::runtime is needed because the format arrives as a parameter and cannot be checked at
      // compile time. It must have exactly one integer placeholder.
      PostMilestone(fmt::format(fmt::runtime(format), n));
      return;
    }
  }
}
}  // namespace

std::vector<int> PelvoLogRecursive::LevelList() { return Setting().logLevelStart.Value(); }
std::vector<int> PelvoLogRecursive::InterstitialList() { return Setting().logInterstitialAdsStart.Value(); }
std::vector<int> PelvoLogRecursive::PaidAdList() { return Setting().logPaidAd.Value(); }

// Posts a milestone for a listed level not yet reported; a classic start of level 10 gives
// "classic_start_level_0010". The reported list holds level numbers without the mode, so the first
// mode to start a listed level is the one that gets the milestone.
void PelvoLogRecursive::Log(PelvoLogLevelStart& levelStart) {
  auto& m = Milestones();
  for (int entry : LevelList()) {
    if (entry == levelStart.level && !m.startLevelLogged.Contains(entry)) {
      m.startLevelLogged.Add(entry);
      PostMilestone(fmt::format("{}_start_level_{:04d}", levelStart.mode.value_or(""), levelStart.level));
      return;
    }
  }
}

// The event object serves to select this overload; nothing is read from it. The count comes from
// storage, so the fifth interstitial gives "show_interstitial_times_0005" if 5 is listed.
void PelvoLogRecursive::Log(PelvoLogShowInterstitial&) {
  auto& m = Milestones();
  CountedMilestone(m.countInterstitial, m.startInterstitialLogged, InterstitialList(), "show_interstitial_times_{:04d}");
}

// Each call counts as one paid impression, so the caller must make it once per impression. The
// number is padded to six digits: the third gives "paid_ad_impression_000003".
void PelvoLogRecursive::LogPaidAd() {
  auto& m = Milestones();
  CountedMilestone(m.countPaidAd, m.startPaidAdLogged, PaidAdList(), "paid_ad_impression_{:06d}");
}

void PelvoLogRecursive::ResetStatics() { MilestonesSlot().reset(); }

// ---- revenue ----

namespace {
// Owns copies of all its texts, because a queued report outlives the arguments of the call that
// made it.
struct PendingRevenue {
  AdsPlatform platform;
  std::string adapter;
  double revenue;
  std::string precision, adType;
  std::optional<std::string> fbInstanceId, placement;
  std::string currencyCode;
};
std::deque<PendingRevenue>& RevenueQueue() {
  static std::deque<PendingRevenue> q;
  return q;
}

// The total is kept twice: as a float under kLtvKey and as text with full double precision under
// kLtvSumKey. kLtvPropertyKey remembers the value last sent as a user property.
constexpr const char* kLtvKey = "vx_ltv_iaa";
constexpr const char* kLtvSumKey = "vx_ltv_iaa_sum";
constexpr const char* kLtvPropertyKey = "vx_ltv_iaa_property";

// Prefers the precise text and falls back to the float, which also covers an install that has
// stored only the float so far.
double StoredSum() {
  if (PlayerPrefs::HasKey(kLtvSumKey)) {
    std::string t = PlayerPrefs::GetString(kLtvSumKey);
    try {
      size_t used = 0;
      double v = std::stod(t, &used);
      // The whole text must be a finite number: "1.5x" fails because stod stops after three
      // characters, and "nan" fails the finite test. A text that makes stod throw ends up at the
      // same error message.
      if (used == t.size() && std::isfinite(v)) return v;
    } catch (...) {
    }
    engine::Debug::LogError("stored value " + std::string(kLtvSumKey) + " is not a number: " + t +
                            "; using " + kLtvKey);
  }
  return PlayerPrefs::GetFloat(kLtvKey, 0);
}

void StoreTotal(double total) {
  // fmt writes the shortest text that reads back as the same double. A float alone would lose
  // small amounts: near 1000 its steps are about 0.00006, so adding 0.00002 would leave it
  // unchanged.
  PlayerPrefs::SetString(kLtvSumKey, fmt::format("{}", total));
  PlayerPrefs::SetFloat(kLtvKey, static_cast<float>(total));
  float lastProperty = PlayerPrefs::GetFloat(kLtvPropertyKey, 0);
  // Compares with the value last sent, not the last total, so small amounts add up until they are
  // worth sending. After 0.5 was sent, a total of 0.50005 stays unsent and 0.5002 goes out.
  if (std::fabs(total - lastProperty) > 0.0001) {
    std::string text = FloatText(static_cast<float>(total));
    if (auto* fb = Kernel::Resolve<FireBaseController>()) fb->SetUserProperty(kLtvKey, text);
    else platform::FirebaseAnalytics::SetUserProperty(kLtvKey, text);
    PlayerPrefs::SetFloat(kLtvPropertyKey, static_cast<float>(total));
  }
}

platform::MediationNetwork GetNetworkType(AdsPlatform platform) {
  switch (platform) {
    case AdsPlatform::applovinmax: return platform::MediationNetwork::ApplovinMax;
    case AdsPlatform::googleadmob: return platform::MediationNetwork::GoogleAdMob;
    case AdsPlatform::ironsource: return platform::MediationNetwork::IronSource;
  }
  // Reached when the value is none of the three enumerators, for instance after a cast from an
  // integer.
  throw std::out_of_range("platform");
}

void SendFirebaseRevenue(const PendingRevenue& r) {
  std::vector<platform::Parameter> p;
  // Revenue in millionths of the currency unit: 0.0025 becomes 2500. The "value" parameter below
  // passes through a float, so it can differ slightly from the original double.
  p.emplace_back("valuemicros", r.revenue * 1000000.0);
  p.emplace_back("value", static_cast<double>(static_cast<float>(r.revenue)));
  p.emplace_back("currency", r.currencyCode);
  p.emplace_back("precision", r.precision);
  p.emplace_back(engine::EnumName(ParameterEnum::ad_format), r.adType);
  p.emplace_back(engine::EnumName(ParameterEnum::fb_instance_id), r.fbInstanceId.value_or(""));
  p.emplace_back(engine::EnumName(ParameterEnum::ad_placement), r.placement.value_or(""));
  p.emplace_back(engine::EnumName(ParameterEnum::ad_source),
                 PelvoTrackingHelper::GetNetworkName(r.adapter, r.platform));
  p.emplace_back(engine::EnumName(ParameterEnum::ad_platform), std::string(engine::EnumName(r.platform)));
  platform::FirebaseAnalytics::LogEvent(engine::EnumName(EventNameEnum::paid_ad_impression), p);
  // Networks other than AdMob get a second event with the same parameters; for AdMob,
  // paid_ad_impression is the one event sent here.
  if (r.platform != AdsPlatform::googleadmob)
    platform::FirebaseAnalytics::LogEvent(engine::EnumName(EventNameEnum::ad_impression), p);
}
}  // namespace

float PelvoAnalyticTracker::vx_ltv_iaa() { return static_cast<float>(StoredSum()); }
void PelvoAnalyticTracker::set_vx_ltv_iaa(float value) { StoreTotal(value); }
void PelvoAnalyticTracker::AddLifetimeRevenue(double revenue) {
  // A NaN or infinity would spoil the total for good: it would also reach the float key, which
  // StoredSum() falls back to when the text is not finite.
  if (!std::isfinite(revenue)) {
    engine::Debug::LogError(fmt::format("ad revenue {} is not a number; lifetime total unchanged", revenue));
    return;
  }
  StoreTotal(StoredSum() + revenue);
}

// Entry point for one ad payment. The lifetime total is raised here once, even when the Firebase
// report is queued, so flushing the queue later must not add the revenue again.
void PelvoAnalyticTracker::LogRevenue(AdsPlatform platform, const std::string& adapter, double revenue,
                                      const std::string& precision, AdTypeLog adType,
                                      const std::optional<std::string>& fb_instance_id,
                                      const std::optional<std::string>& placement, const std::string& currencyCode) {
  LogFirebaseRevenue(platform, adapter, revenue, precision, engine::EnumName(adType), fb_instance_id, placement,
                     currencyCode);
  LogAppsFlyerAdRevenue(platform, adapter, revenue, engine::EnumName(adType), fb_instance_id, placement, currencyCode);
  AddLifetimeRevenue(revenue);
}

void PelvoAnalyticTracker::LogFirebaseRevenue(AdsPlatform platform, const std::string& adapter, double revenue,
                                              const std::string& precision, const std::string& adType,
                                              const std::optional<std::string>& fb_instance_id,
                                              const std::optional<std::string>& placement,
                                              const std::string& currencyCode) {
  PendingRevenue r{platform, adapter, revenue, precision, adType, fb_instance_id, placement, currencyCode};
  if (FirebaseReady) {
    SendFirebaseRevenue(r);
    return;
  }
  auto& q = RevenueQueue();
  // Makes room before adding, so the queue does not grow past MaxQueued; the newest reports are
  // kept at the cost of the oldest.
  if (q.size() >= PelvoTrackingHelper::MaxQueued) {
    engine::Debug::LogError("ad revenue queue full: dropped the oldest report");
    q.pop_front();
  }
  q.push_back(std::move(r));
  UIDebugLog::Log("analytics not ready: ad revenue report queued");
}

// Sends the waiting reports in the order they were queued. False means the service is not ready
// and nothing was touched; an empty queue returns true.
bool PelvoAnalyticTracker::FlushPendingRevenue() {
  if (!FirebaseReady) return false;
  auto& q = RevenueQueue();
  while (!q.empty()) {
    // Taken out of the queue before sending, so a report that throws while being sent is not sent
    // again on the next flush.
    PendingRevenue r = std::move(q.front());
    q.pop_front();
    SendFirebaseRevenue(r);
  }
  return true;
}

size_t PelvoAnalyticTracker::PendingRevenueCount() { return RevenueQueue().size(); }

// Reports still in the queue are discarded, while the lifetime total in PlayerPrefs stays.
void PelvoAnalyticTracker::ResetStatics() {
  FirebaseReady = false;
  RewardedLogPlacement.reset();
  InterstitialLogName.reset();
  RevenueQueue().clear();
}

void PelvoAnalyticTracker::LogAppsFlyerAdRevenue(AdsPlatform platform, const std::string& adapter, double revenue,
                                                 const std::string& adType, const std::optional<std::string>&,
                                                 const std::optional<std::string>& placement,
                                                 const std::string& currencyCode) {
  // The ad type fills both ad_type and ad_unit, and the placement fills both placement and
  // segment. The instance id parameter is unnamed because it is not sent to this service.
  const platform::AppsFlyerValues extra{{"af_quantity", "1"},
                                       {"ad_type", adType},
                                       {"ad_unit", adType},
                                       {"placement", placement.value_or("")},
                                       {"segment", placement.value_or("")}};
  UIDebugLog::Log(fmt::format("querno logAdRevenue adapter:{},platform:{},revenue{}", adapter,
                              engine::EnumName(platform), revenue));
  platform::AFAdRevenueData data;
  data.monetizationNetwork = PelvoTrackingHelper::GetNetworkName(adapter, platform);
  data.mediationNetwork = GetNetworkType(platform);
  data.currencyIso4217Code = currencyCode;
  data.eventRevenue = revenue;
  platform::AppsFlyer::logAdRevenue(data, extra);
}

// ---- network names ----

const std::vector<std::pair<std::string, std::string>>& PelvoTrackingHelper::mediationDict() {
  // The order matters, since the first fragment found in the adapter name wins. "google" has to
  // stay last: placed first, it would turn "googleadmanager" into "admob". That is why this is a
  // list of pairs and not a sorted map.
  static const std::vector<std::pair<std::string, std::string>> d{
      {"googleadmanager", "googleadmanager"}, {"admob", "admob"},     {"applovin", "applovinmax"},
      {"max", "applovinmax"},                 {"fyber", "fyber"},     {"appodeal", "appodeal"},
      {"inmobi", "inmobi"},                   {"vungle", "vungle"},   {"admost", "admost"},
      {"topon", "topon"},                     {"tradplus", "tradplus"}, {"chartboost", "chartboost"},
      {"facebook", "facebook"},               {"meta", "facebook"},   {"mintegral", "mintegral"},
      {"mtg", "mintegral"},                   {"ironsource", "ironsource"}, {"unity", "unity"},
      {"pangle", "pangle"},                   {"bytedance", "bytedance"}, {"bidmachine", "bidmachine"},
      {"liftoff", "liftoff"},                 {"mytarget", "mytarget"}, {"smaato", "smaato"},
      {"tapjoy", "tapjoy"},                   {"verve", "verve"},     {"yahoo", "yahoo"},
      {"yandex", "yandex"},                   {"google", "admob"}};
  return d;
}

std::string PelvoTrackingHelper::GetNetworkName(const std::string& full, AdsPlatform platform) {
  if (!full.empty()) {
    // Only the part after the last dot is searched, so package names cannot match by accident.
    // "com.example.UnityAdapter" becomes "unityadapter" and gives "unity". A name without a dot is
    // used whole.
    size_t dot = full.rfind('.');
    std::string last = dot == std::string::npos ? full : full.substr(dot + 1);
    // The lambda takes an unsigned char because tolower is undefined for negative char values.
    std::transform(last.begin(), last.end(), last.begin(), [](unsigned char c) { return std::tolower(c); });
    for (auto& [fragment, name] : mediationDict())
      if (last.find(fragment) != std::string::npos) return name;
  }
  // Used when the adapter name is empty or holds no known fragment: the mediation platform then
  // stands in for the network.
  switch (platform) {
    case AdsPlatform::ironsource: return "ironsource";
    case AdsPlatform::googleadmob: return "admob";
    case AdsPlatform::applovinmax: return "applovinmax";
  }
  throw std::out_of_range("platform");
}

void PelvoTrackingHelper::CrossAppPromotionClick(const std::string& appId, const std::string& campaign,
                                                 const std::map<std::string, std::string>&) {
  UIDebugLog::LogError("cross-promotion click " + appId + "/" + campaign +
                       ": the attribution service of this build has no cross-promotion; not sent");
}

void PelvoTrackingHelper::CrossAppPromotionImpression(const std::string& promotedAppID, const std::string& campaign,
                                                      const std::map<std::string, std::string>&) {
  UIDebugLog::LogError("cross-promotion impression " + promotedAppID + "/" + campaign +
                       ": the attribution service of this build has no cross-promotion; not sent");
}

// ---- user segment ----

std::string UserSegment::CampaignType() { return PlayerPrefs::GetString("PELVO_CAMPAIGN_TYPE", ""); }
std::string UserSegment::UserSegmentSave() { return PlayerPrefs::GetString("PELVO_USER_SEGMENT", ""); }

// Loads the segments into memory: the pay segment from remote config, the campaign segment from
// PlayerPrefs. It reads the remote value at the time of the call, so the config should be
// available by then. Empty texts are skipped and leave the current segments alone.
void UserSegment::InitOnStart() {
  PlayerPrefString campaignType("PELVO_CAMPAIGN_TYPE", "");
  PlayerPrefString userSegmentSave("PELVO_USER_SEGMENT", "");
  std::string payer = RemoteConfigHelper::GetValueString("payer_segment");
  if (!payer.empty()) {
    if (!engine::EnumFromName(payer, userPaySegment))
      engine::Debug::LogError("remote payer_segment: unknown segment name " + payer);
  }
  std::string saved = userSegmentSave.Value();
  if (!saved.empty()) {
    if (!engine::EnumFromName(saved, userCampaignSegment))
      engine::Debug::LogError("stored PELVO_USER_SEGMENT: unknown segment name " + saved);
  }
}

void UserSegment::SetUserSegment(const std::string& campaign_type, const std::string& campaignFull) {
  // Stored before the table is looked up, so the campaign type is kept even when no segment can be
  // found.
  PlayerPrefs::SetString("PELVO_CAMPAIGN_TYPE", campaign_type);
  std::string text = RemoteConfigHelper::GetValueString("campaign_segment");
  // The remote table comes first; the bundled asset is loaded when the remote text is empty. If
  // both are empty, the segment stays as it was.
  if (text.empty())
    if (auto asset = engine::Resources::Load<engine::TextAsset>("campaign_segment")) text = asset->text;
  if (text.empty()) return;
  // Keeps the segments in the order of the text, which decides between several matches. The
  // default json type would sort them by name and could pick another segment.
  nlohmann::ordered_json j;
  try {
    j = nlohmann::ordered_json::parse(text);
    // Valid JSON can still be a number or an array, which has no named segments to go through.
    if (!j.is_object()) throw std::runtime_error("not an object");
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("campaign_segment: cannot read the segment table (") + e.what() + ")");
    return;
  }
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  std::string full = lower(campaignFull);
  for (auto& [segmentName, list] : j.items()) {
    if (!list.is_array()) continue;
    for (auto& t : list) {
      if (!t.is_string()) continue;
      // Matches a fragment anywhere in the campaign name, ignoring ASCII case, and stops at the
      // first hit. If one segment lists "us" and a later one "us_ios", the campaign "Game_US_iOS"
      // takes the first, so narrower fragments belong higher in the table. An empty fragment
      // matches every campaign.
      if (full.find(lower(t.get<std::string>())) != std::string::npos) {
        // The name is checked against the enum before it is stored, so InitOnStart() can read it
        // back. An unknown name ends the search without trying later segments.
        if (!engine::EnumFromName(segmentName, userCampaignSegment)) {
          engine::Debug::LogError("campaign_segment: unknown segment name " + segmentName);
          return;
        }
        PlayerPrefs::SetString("PELVO_USER_SEGMENT", segmentName);
        return;
      }
    }
  }
}

// Writes the stored name; InitOnStart() is what reads it into userCampaignSegment.
void UserSegment::SetUserCampaignSegment(UserCampaignSegment segment) {
  PlayerPrefs::SetString("PELVO_USER_SEGMENT", engine::EnumName(segment));
}

// Restores the starting values in memory. The stored segment name remains and takes effect again
// with the next InitOnStart().
void UserSegment::ResetStatics() {
  userCampaignSegment = UserCampaignSegment::Organic;
  userPaySegment = UserPaySegment::None;
}

}  // namespace sdk::Pelvo

namespace sdk {

// Returns the given parameters unchanged; the two unnamed arguments have no influence on the
// result.
std::vector<LogParameter> CustomGetTrackingScript::GetAdmobLog(int, std::vector<LogParameter> input, AdTypeLog) {
  return input;
}

ENGINE_REGISTER(CustomGetTrackingScript)

}  // namespace sdk
