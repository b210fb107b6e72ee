/*
 * Turns the services JSON file into a checked configuration and hands it out as a shared read-only
 * snapshot. The records of the file are described by tables of fields, and ReadRecord() walks the
 * JSON against them, storing known members and throwing on a bad value or an unknown name. Load()
 * reads the file, parses it and installs the result, or the defaults when the file is missing or
 * unusable; Get() does so on first need. The path, the configuration and the random generator are
 * process-wide state, put back together by Reset().
 */
#include "platform/Services.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "platform/Firebase.h"

namespace platform {
namespace {

using nlohmann::json;

// Carries a message that names the bad member. Load() catches it and falls back to the defaults;
// Parse() lets it reach the caller.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& field, const std::string& what) {
  throw FieldError("field '" + field + "' " + what);
}

std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

// A stream drops trailing zeros, so limits read as 0.5 or 3600 in messages, and 1e6 as 1e+06.
std::string NumberText(double d) {
  std::ostringstream ss;
  ss << d;
  return ss.str();
}

// One member of a record of the file: its name, and how a value found under
// it is checked and stored into the record (`field` is its full name, for
// the error).
template <typename T>
struct Field {
  const char* name;
  std::function<void(const json& v, const std::string& field, T& out)> read;
};
template <typename T>
using Fields = std::vector<Field<T>>;

// Reads the object `j` (at `path`) into `out`: the members the table names,
// in table order; then any other member is an error, or is handed to
// `other` when one is given.
template <typename T>
void ReadRecord(const json& j, const std::string& path, T& out, const Fields<T>& fields,
                const std::function<void(const std::string&, const json&)>& other = nullptr) {
  // A missing member is left alone, so the record keeps the default or common value it came with.
  // The first bad member throws with earlier ones already stored, so callers work on a record they
  // can drop.
  if (!j.is_object()) Fail(path.empty() ? "(top level)" : path, "must be an object");
  for (const auto& f : fields)
    if (auto it = j.find(f.name); it != j.end()) f.read(*it, Join(path, f.name), out);
  for (const auto& [k, v] : j.items()) {
    if (std::any_of(fields.begin(), fields.end(), [&](const Field<T>& f) { return k == f.name; })) continue;
    if (!other) Fail(Join(path, k), "is not a known field");
    other(k, v);
  }
}

// ---- the kinds of members ----

// A number from lo to hi; with `ifNull`, null stands for that value.
template <typename T, typename M>
Field<T> NumberField(const char* name, M T::*m, double lo, double hi, std::optional<double> ifNull = std::nullopt) {
  // The limits are captured by value, because the table outlives this call. Null is tested before
  // the number check, which would refuse it. closeEarlyAfter uses -1 for null, a value outside its
  // range of 0 to 3600, so a number in the file cannot produce it.
  return {name, [m, lo, hi, ifNull](const json& v, const std::string& field, T& out) {
            if (ifNull && v.is_null()) {
              out.*m = static_cast<M>(*ifNull);
              return;
            }
            if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi)
              Fail(field, "must be a number from " + NumberText(lo) + " to " + NumberText(hi));
            out.*m = static_cast<M>(v.get<double>());
          }};
}

template <typename T, typename M>
Field<T> WholeField(const char* name, M T::*m, int64_t lo = INT32_MIN, int64_t hi = INT32_MAX) {
  return {name, [m, lo, hi](const json& v, const std::string& field, T& out) {
            // 5.0 is refused as well as 5.5: a number written with a fraction is not an integer to
            // the parser, whatever its value.
            if (!v.is_number_integer() || v.get<int64_t>() < lo || v.get<int64_t>() > hi)
              Fail(field, "must be a whole number");
            out.*m = static_cast<M>(v.get<int>());
          }};
}

template <typename T>
Field<T> WholeListField(const char* name, std::vector<int> T::*m) {
  return {name, [m](const json& v, const std::string& field, T& out) {
            if (!v.is_array() || v.empty()) Fail(field, "must be a non-empty list of whole numbers");
            std::vector<int> list;
            for (const auto& e : v) {
              if (!e.is_number_integer()) Fail(field, "must be a non-empty list of whole numbers");
              list.push_back(e.get<int>());
            }
            // Stored once each entry has passed; the list from the file replaces the earlier one
            // instead of adding to it.
            out.*m = std::move(list);
          }};
}

template <typename T>
Field<T> FlagField(const char* name, bool T::*m) {
  return {name, [m](const json& v, const std::string& field, T& out) {
            if (!v.is_boolean()) Fail(field, "must be true or false");
            out.*m = v.get<bool>();
          }};
}

// A text; with `allowed` texts, one of those.
std::string CheckedText(const json& v, const std::string& field, const std::vector<const char*>& allowed) {
  if (!v.is_string()) Fail(field, "must be a text");
  std::string s = v.get<std::string>();
  // An empty allowed list accepts any text; otherwise the match is exact, upper and lower case
  // included.
  if (allowed.empty() || std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return s == a; })) return s;
  std::string list;
  for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
  Fail(field, "must be one of " + list);
}

template <typename E>
std::vector<const char*> TextsOf(const std::vector<std::pair<E, const char*>>& names) {
  std::vector<const char*> texts;
  for (const auto& [value, text] : names) texts.push_back(text);
  return texts;
}

template <typename T>
Field<T> TextField(const char* name, std::string T::*m, std::vector<const char*> allowed = {}) {
  return {name, [m, allowed](const json& v, const std::string& field, T& out) {
            out.*m = CheckedText(v, field, allowed);
          }};
}

// The value whose text in `names` the member holds (the texts in that order).
template <typename T, typename M, typename E>
Field<T> ChoiceField(const char* name, M T::*m, std::vector<std::pair<E, const char*>> names) {
  return {name, [m, names](const json& v, const std::string& field, T& out) {
            // Texts outside the names are refused here, so the loop finds its match. The member's
            // type may differ from the enum, as with reachability, which can also be unset.
            std::string s = CheckedText(v, field, TextsOf(names));
            for (const auto& [value, text] : names)
              if (s == text) out.*m = value;
          }};
}

// A JSON object kept as its text; null: the empty text.
template <typename T>
Field<T> ObjectTextField(const char* name, std::string T::*m) {
  return {name, [m](const json& v, const std::string& field, T& out) {
            if (v.is_null()) {
              (out.*m).clear();
              return;
            }
            if (!v.is_object()) Fail(field, "must be an object or null");
            out.*m = engine::DumpJsonText(v);
          }};
}

// A nested record held by the member.
template <typename T, typename M>
Field<T> RecordField(const char* name, M T::*m, const Fields<M>& fields) {
  // The table is held by reference, so it must outlive the field; the static tables below do, a
  // temporary would not.
  return {name,
          [m, &fields](const json& v, const std::string& field, T& out) { ReadRecord(v, field, out.*m, fields); }};
}

// A nested object whose members are stored in the record itself.
template <typename T>
Field<T> GroupField(const char* name, const Fields<T>& fields) {
  // reward.label and reward.amount land in rewardLabel and rewardAmount of the same record, while
  // errors still name the nested path.
  return {name, [&fields](const json& v, const std::string& field, T& out) { ReadRecord(v, field, out, fields); }};
}

// ---- the records of the file ----

const Fields<AdFormatConfig>& RewardFields() {
  static const Fields<AdFormatConfig> f{TextField("label", &AdFormatConfig::rewardLabel),
                                        WholeField("amount", &AdFormatConfig::rewardAmount)};
  return f;
}

const Fields<AdFormatConfig>& FormatFields() {
  using F = AdFormatConfig;
  static const Fields<F> f{NumberField("fillRate", &F::fillRate, 0, 1),
                           NumberField("loadLatency", &F::loadLatency, 0, 3600),
                           WholeListField("failureCodes", &F::failureCodes),
                           WholeField("displayFailureCode", &F::displayFailureCode),
                           NumberField("adLength", &F::adLength, 0, 3600),
                           NumberField("closeEarlyAfter", &F::closeEarlyAfter, 0, 3600, -1),
                           FlagField("playerClicks", &F::playerClicks),
                           NumberField("revenue", &F::revenue, 0, 1e6),
                           TextField("revenuePrecision", &F::revenuePrecision),
                           TextField("networkName", &F::networkName),
                           NumberField("height", &F::height, 0, 10000),
                           GroupField("reward", RewardFields())};
  return f;
}

// Format fields at the "ads" level are the common values of every format;
// each format's own object overrides them.
void ReadAds(const json& j, const std::string& path, AdsConfig& ads) {
  // Names and slots are matched by index, so both lists and the loop count of 5 have to change
  // together.
  static const char* const formats[] = {"banner", "mrec", "interstitial", "rewarded", "appOpen"};
  AdFormatConfig* slots[] = {&ads.banner, &ads.mrec, &ads.interstitial, &ads.rewarded, &ads.appOpen};
  static const Fields<AdsConfig> own{NumberField("initLatency", &AdsConfig::initLatency, 0, 3600),
                                     NumberField("showLatency", &AdsConfig::showLatency, 0, 3600)};
  json common = json::object();
  ReadRecord(j, path, ads, own, [&](const std::string& k, const json& v) {
    // Members other than the two latencies and the format names are just collected here; the read
    // below checks them, so a misspelt one is reported there as unknown under ads.
    if (std::none_of(std::begin(formats), std::end(formats), [&](const char* f) { return k == f; })) common[k] = v;
  });
  AdFormatConfig base;
  ReadRecord(common, path, base, FormatFields());
  // The copy comes before the override. With fillRate 0.5 under ads and 1 under banner, banner
  // gets 1 and the other four 0.5. The reward group merges the same way: a common label stays when
  // a format gives just an amount.
  for (int i = 0; i < 5; ++i) {
    *slots[i] = base;
    if (auto it = j.find(formats[i]); it != j.end()) ReadRecord(*it, Join(path, formats[i]), *slots[i], FormatFields());
  }
}

// The file's names of the reachability states.
const std::vector<std::pair<engine::NetworkReachability, const char*>> kReachabilityNames{
    {engine::NetworkReachability::NotReachable, "none"},
    {engine::NetworkReachability::ReachableViaCarrierDataNetwork, "mobile"},
    {engine::NetworkReachability::ReachableViaLocalAreaNetwork, "wifi"}};

const Fields<DeviceConfig>& DeviceFields() {
  using F = DeviceConfig;
  static const Fields<F> f{ChoiceField("reachability", &F::reachability, kReachabilityNames),
                           NumberField("batteryLevel", &F::batteryLevel, 0, 1),
                           WholeField("sdkInt", &F::sdkInt, 1, 1000),
                           TextField("release", &F::release),
                           NumberField("density", &F::density, 0.5, 10),
                           FlagField("tablet", &F::tablet),
                           TextField("secureId", &F::secureId),
                           TextField("advertisingId", &F::advertisingId),
                           FlagField("limitAdTracking", &F::limitAdTracking),
                           FlagField("notificationPermissionGranted", &F::notificationPermissionGranted),
                           ChoiceField("permissionAnswer", &F::permissionAnswer,
                                       engine::EnumNames<PermissionAnswer>())};
  return f;
}

const Fields<AnalyticsConfig>& AnalyticsFields() {
  static const Fields<AnalyticsConfig> f{
      TextField("dependencyStatus", &AnalyticsConfig::dependencyStatus, TextsOf(engine::EnumNames<DependencyStatus>())),
      TextField("projectId", &AnalyticsConfig::projectId)};
  return f;
}

// Remote values by key: texts as they are; numbers, booleans, objects and
// lists as their JSON text.
void ReadRemoteValues(const json& v, const std::string& field, RemoteConfigConfig& out) {
  if (!v.is_object()) Fail(field, "must be an object");
  for (const auto& [k, e] : v.items()) {
    // Texts are taken out directly because their JSON form would carry quotes. Null has no branch
    // of its own and is refused. Keys are set one by one, so a key already in the record and not
    // named in the file stays.
    if (e.is_string()) out.values[k] = e.get<std::string>();
    else if (e.is_number() || e.is_boolean() || e.is_object() || e.is_array()) out.values[k] = engine::DumpJsonText(e);
    else Fail(Join(field, k), "must be a text, number, boolean, object or list");
  }
}

const Fields<RemoteConfigConfig>& RemoteConfigFields() {
  using F = RemoteConfigConfig;
  static const Fields<F> f{{"values", ReadRemoteValues},
                           TextField("url", &F::url),
                           TextField("fetchFailure", &F::fetchFailure, {"none", "error", "throttled"}),
                           NumberField("fetchLatency", &F::fetchLatency, 0, 3600),
                           NumberField("throttleSeconds", &F::throttleSeconds, 0, 1e6)};
  return f;
}

const Fields<AttributionConfig>& AttributionFields() {
  using F = AttributionConfig;
  static const Fields<F> f{ObjectTextField("conversionData", &F::conversionData),
                           TextField("conversionDataFailure", &F::conversionDataFailure),
                           ObjectTextField("appOpenAttribution", &F::appOpenAttribution),
                           TextField("appOpenAttributionFailure", &F::appOpenAttributionFailure)};
  return f;
}

const Fields<SocialConfig>& SocialFields() {
  using F = SocialConfig;
  static const Fields<F> f{FlagField("initSucceeds", &F::initSucceeds),
                           TextField("loginResult", &F::loginResult, {"success", "cancelled", "error"}),
                           TextField("userId", &F::userId), FlagField("loggedIn", &F::loggedIn)};
  return f;
}

const Fields<ServicesConfig>& FileFields() {
  using F = ServicesConfig;
  // The ads member needs its own reader because the common values must be resolved before those of
  // each format. The table is built on the first call and shared by later ones.
  static const Fields<F> f{
      NumberField("latency", &F::latency, 0, 3600),
      WholeField("seed", &F::seed, 0),
      RecordField("device", &F::device, DeviceFields()),
      {"ads", [](const json& v, const std::string& field, F& out) { ReadAds(v, field, out.ads); }},
      RecordField("analytics", &F::analytics, AnalyticsFields()),
      RecordField("remoteConfig", &F::remoteConfig, RemoteConfigFields()),
      RecordField("attribution", &F::attribution, AttributionFields()),
      RecordField("social", &F::social, SocialFields())};
  return f;
}

ServicesConfig ParseJson(const json& root) {
  // Starts from the defaults, so an empty object gives the default configuration. The record is
  // local: when a member throws, nothing half-read gets out.
  ServicesConfig c;
  ReadRecord(root, "", c, FileFields());
  return c;
}

std::mutex g_Mutex;
std::string g_Path;
// Replaced as a whole and never altered in place, so a caller holding an older pointer goes on
// reading a consistent configuration.
std::shared_ptr<const ServicesConfig> g_Config;
std::mt19937 g_Rng{1};

void Install(ServicesConfig c) {
  // Without a reachability in the configuration the engine's present state is left as it is.
  if (c.device.reachability) engine::Application::SetInternetReachability(*c.device.reachability);
  std::lock_guard lock(g_Mutex);
  // Reseeding at each install makes the same configuration start the same random sequence.
  g_Rng.seed(c.seed);
  g_Config = std::make_shared<const ServicesConfig>(std::move(c));
}

}  // namespace

std::string Services::Path() {
  std::lock_guard lock(g_Mutex);
  if (!g_Path.empty()) return g_Path;
  return (std::filesystem::path(engine::Application::persistentDataPath()) / "services.json").string();
}

// Does not load: a configuration already held stays until Load(), Set() or Reset(). An empty path
// brings back the default one.
void Services::SetPath(const std::string& path) {
  std::lock_guard lock(g_Mutex);
  g_Path = path;
}

ServicesConfig Services::Parse(const std::string& text) {
  json root;
  std::string error;
  if (!engine::ParseJsonText(text, "services text", root, error)) throw std::runtime_error(error);
  return ParseJson(root);
}

// Installs a configuration on each way out, the defaults on failure, which is what lets Get()
// return one after calling it. A missing file counts as success.
bool Services::Load() {
  std::string path = Path();
  std::string text, error;
  if (!engine::ReadFile(path, text, &error)) {
    Install(ServicesConfig{});
    if (error == "not found") return true;
    engine::Debug::LogError("Services file " + path + " cannot be read (" + error + "); using the defaults");
    return false;
  }
  json root;
  if (!engine::ParseJsonText(text, path, root, error)) {
    engine::Debug::LogError("Services file " + error + "; using the defaults");
    Install(ServicesConfig{});
    return false;
  }
  try {
    // ParseJson() finishes before Install() is entered, so a throw there leaves reachability and
    // seed untouched until the defaults go in.
    Install(ParseJson(root));
    engine::Debug::Log("Services file " + path + " loaded");
    return true;
  } catch (const std::exception& e) {
    engine::Debug::LogError("Services file " + path + ": " + e.what() + "; using the defaults");
    Install(ServicesConfig{});
    return false;
  }
}

std::shared_ptr<const ServicesConfig> Services::Get() {
  {
    // The lock ends with this block, because Load() takes the same mutex in Path() and Install(),
    // and one thread must not lock a std::mutex twice.
    std::lock_guard lock(g_Mutex);
    if (g_Config) return g_Config;
  }
  Load();
  std::lock_guard lock(g_Mutex);
  return g_Config;
}

// Takes the record as given, without the range checks of the file reader. Get() then returns it
// without reading the file.
void Services::Set(ServicesConfig config) { Install(std::move(config)); }

std::mt19937& Services::Rng() { return g_Rng; }

// Dropping the configuration makes the next Get() load again, from the default path unless
// SetPath() is called first. The seed 1 matches the generator's initial state.
void Services::Reset() {
  std::lock_guard lock(g_Mutex);
  g_Path.clear();
  g_Config.reset();
  g_Rng.seed(1);
}

}  // namespace platform
