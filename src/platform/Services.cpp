#include "platform/Services.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace platform {
namespace {

using nlohmann::json;

struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads the members of one JSON object; every member must be known.
class Reader {
 public:
  Reader(const json& j, std::string path) : m_J(j), m_Path(std::move(path)) {
    if (!m_J.is_object()) Fail(m_Path.empty() ? "(top level)" : m_Path, "must be an object");
  }
  ~Reader() noexcept(false) {
    if (std::uncaught_exceptions()) return;
    for (auto& [k, v] : m_J.items())
      if (!m_Seen.count(k)) Fail(Field(k), "is not a known field");
  }

  bool Has(const std::string& k) {
    m_Seen.insert(k);
    return m_J.contains(k);
  }
  void Num(const std::string& k, double& out, double lo = -1e300, double hi = 1e300) {
    if (!Has(k)) return;
    const json& v = m_J[k];
    if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi)
      Fail(Field(k), lo > -1e300 ? "must be a number from " + Text(lo) + " to " + Text(hi) : "must be a number");
    out = v.get<double>();
  }
  void Num(const std::string& k, float& out, double lo = -1e300, double hi = 1e300) {
    double d = out;
    Num(k, d, lo, hi);
    out = static_cast<float>(d);
  }
  void Int(const std::string& k, int& out, int lo = INT32_MIN, int hi = INT32_MAX) {
    if (!Has(k)) return;
    const json& v = m_J[k];
    if (!v.is_number_integer() || v.get<int64_t>() < lo || v.get<int64_t>() > hi)
      Fail(Field(k), "must be a whole number");
    out = v.get<int>();
  }
  void Bool(const std::string& k, bool& out) {
    if (!Has(k)) return;
    if (!m_J[k].is_boolean()) Fail(Field(k), "must be true or false");
    out = m_J[k].get<bool>();
  }
  void Str(const std::string& k, std::string& out, std::initializer_list<const char*> allowed = {}) {
    if (!Has(k)) return;
    if (!m_J[k].is_string()) Fail(Field(k), "must be a text");
    std::string s = m_J[k].get<std::string>();
    if (allowed.size()) {
      bool ok = false;
      std::string list;
      for (auto* a : allowed) {
        ok |= s == a;
        list += std::string(list.empty() ? "" : ", ") + a;
      }
      if (!ok) Fail(Field(k), "must be one of " + list);
    }
    out = s;
  }
  void IntList(const std::string& k, std::vector<int>& out) {
    if (!Has(k)) return;
    const json& v = m_J[k];
    if (!v.is_array() || v.empty()) Fail(Field(k), "must be a non-empty list of whole numbers");
    out.clear();
    for (auto& e : v) {
      if (!e.is_number_integer()) Fail(Field(k), "must be a non-empty list of whole numbers");
      out.push_back(e.get<int>());
    }
  }
  // A JSON object kept as its text.
  void ObjectText(const std::string& k, std::string& out) {
    if (!Has(k)) return;
    if (m_J[k].is_null()) {
      out.clear();
      return;
    }
    if (!m_J[k].is_object()) Fail(Field(k), "must be an object or null");
    out = engine::DumpJsonText(m_J[k]);
  }
  const json* Child(const std::string& k) { return Has(k) ? &m_J[k] : nullptr; }
  std::string Field(const std::string& k) const { return m_Path.empty() ? k : m_Path + "." + k; }

  [[noreturn]] static void Fail(const std::string& field, const std::string& what) {
    throw FieldError("field '" + field + "' " + what);
  }

 private:
  static std::string Text(double d) {
    std::ostringstream ss;
    ss << d;
    return ss.str();
  }
  const json& m_J;
  std::string m_Path;
  std::set<std::string> m_Seen;
};

void ReadFormat(const json& j, const std::string& path, AdFormatConfig& f) {
  Reader r(j, path);
  r.Num("fillRate", f.fillRate, 0, 1);
  r.Num("loadLatency", f.loadLatency, 0, 3600);
  r.IntList("failureCodes", f.failureCodes);
  r.Int("displayFailureCode", f.displayFailureCode);
  r.Num("adLength", f.adLength, 0, 3600);
  if (r.Has("closeEarlyAfter")) {
    if (j["closeEarlyAfter"].is_null()) f.closeEarlyAfter = -1;
    else r.Num("closeEarlyAfter", f.closeEarlyAfter, 0, 3600);
  }
  r.Bool("playerClicks", f.playerClicks);
  r.Num("revenue", f.revenue, 0, 1e6);
  r.Str("revenuePrecision", f.revenuePrecision);
  r.Str("networkName", f.networkName);
  r.Num("height", f.height, 0, 10000);
  if (const json* rw = r.Child("reward")) {
    Reader rr(*rw, r.Field("reward"));
    rr.Str("label", f.rewardLabel);
    rr.Int("amount", f.rewardAmount);
  }
}

ServicesConfig ParseJson(const json& root) {
  ServicesConfig c;
  Reader r(root, "");
  r.Num("latency", c.latency, 0, 3600);
  int seed = static_cast<int>(c.seed);
  r.Int("seed", seed, 0);
  c.seed = static_cast<uint32_t>(seed);

  if (const json* d = r.Child("device")) {
    Reader dr(*d, "device");
    if (dr.Has("reachability")) {
      std::string s;
      dr.Str("reachability", s, {"none", "mobile", "wifi"});
      c.device.reachability = s == "none"     ? engine::NetworkReachability::NotReachable
                              : s == "mobile" ? engine::NetworkReachability::ReachableViaCarrierDataNetwork
                                              : engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    dr.Num("batteryLevel", c.device.batteryLevel, 0, 1);
    dr.Int("sdkInt", c.device.sdkInt, 1, 1000);
    dr.Str("release", c.device.release);
    dr.Num("density", c.device.density, 0.5, 10);
    dr.Bool("tablet", c.device.tablet);
    dr.Str("secureId", c.device.secureId);
    dr.Str("advertisingId", c.device.advertisingId);
    dr.Bool("limitAdTracking", c.device.limitAdTracking);
    dr.Bool("notificationPermissionGranted", c.device.notificationPermissionGranted);
    std::string answer;
    dr.Str("permissionAnswer", answer, {"granted", "denied", "deniedAndDontAskAgain"});
    if (answer == "denied") c.device.permissionAnswer = PermissionAnswer::Denied;
    if (answer == "deniedAndDontAskAgain") c.device.permissionAnswer = PermissionAnswer::DeniedAndDontAskAgain;
  }

  if (const json* a = r.Child("ads")) {
    // Format fields at the "ads" level are the common values; each format's
    // own object overrides them.
    json common = json::object();
    static const std::set<std::string> formats{"banner", "mrec", "interstitial", "rewarded", "appOpen"};
    {
      Reader ar(*a, "ads");
      ar.Num("initLatency", c.ads.initLatency, 0, 3600);
      ar.Num("showLatency", c.ads.showLatency, 0, 3600);
      for (auto& [k, v] : a->items()) {
        if (k == "initLatency" || k == "showLatency") continue;
        ar.Has(k);
        if (!formats.count(k)) common[k] = v;
      }
    }
    AdFormatConfig base;
    ReadFormat(common, "ads", base);
    AdFormatConfig* slots[] = {&c.ads.banner, &c.ads.mrec, &c.ads.interstitial, &c.ads.rewarded, &c.ads.appOpen};
    const char* names[] = {"banner", "mrec", "interstitial", "rewarded", "appOpen"};
    for (int i = 0; i < 5; ++i) {
      *slots[i] = base;
      if (a->contains(names[i])) ReadFormat((*a)[names[i]], std::string("ads.") + names[i], *slots[i]);
    }
  }

  if (const json* an = r.Child("analytics")) {
    Reader ar(*an, "analytics");
    ar.Str("dependencyStatus", c.analytics.dependencyStatus,
           {"Available", "UnavailableDisabled", "UnavailableInvalid", "UnavailableMissing", "UnavailablePermission",
            "UnavailableUpdaterequired", "UnavailableUpdating", "UnavailableOther"});
    ar.Str("projectId", c.analytics.projectId);
  }

  if (const json* rc = r.Child("remoteConfig")) {
    Reader rr(*rc, "remoteConfig");
    if (const json* vals = rr.Child("values")) {
      if (!vals->is_object()) Reader::Fail("remoteConfig.values", "must be an object");
      for (auto& [k, v] : vals->items()) {
        if (v.is_string()) c.remoteConfig.values[k] = v.get<std::string>();
        else if (v.is_number() || v.is_boolean() || v.is_object() || v.is_array())
          c.remoteConfig.values[k] = engine::DumpJsonText(v);
        else Reader::Fail("remoteConfig.values." + k, "must be a text, number, boolean, object or list");
      }
    }
    rr.Str("url", c.remoteConfig.url);
    rr.Str("fetchFailure", c.remoteConfig.fetchFailure, {"none", "error", "throttled"});
    rr.Num("fetchLatency", c.remoteConfig.fetchLatency, 0, 3600);
    rr.Num("throttleSeconds", c.remoteConfig.throttleSeconds, 0, 1e6);
  }

  if (const json* at = r.Child("attribution")) {
    Reader ar(*at, "attribution");
    ar.ObjectText("conversionData", c.attribution.conversionData);
    ar.Str("conversionDataFailure", c.attribution.conversionDataFailure);
    ar.ObjectText("appOpenAttribution", c.attribution.appOpenAttribution);
    ar.Str("appOpenAttributionFailure", c.attribution.appOpenAttributionFailure);
  }

  if (const json* so = r.Child("social")) {
    Reader sr(*so, "social");
    sr.Bool("initSucceeds", c.social.initSucceeds);
    sr.Str("loginResult", c.social.loginResult, {"success", "cancelled", "error"});
    sr.Str("userId", c.social.userId);
    sr.Bool("loggedIn", c.social.loggedIn);
  }
  return c;
}

std::mutex g_Mutex;
std::string g_Path;
std::shared_ptr<const ServicesConfig> g_Config;
std::mt19937 g_Rng{1};

void Install(ServicesConfig c) {
  if (c.device.reachability) engine::Application::SetInternetReachability(*c.device.reachability);
  std::lock_guard lock(g_Mutex);
  g_Rng.seed(c.seed);
  g_Config = std::make_shared<const ServicesConfig>(std::move(c));
}

}  // namespace

std::string Services::Path() {
  std::lock_guard lock(g_Mutex);
  if (!g_Path.empty()) return g_Path;
  return (std::filesystem::path(engine::Application::persistentDataPath()) / "services.json").string();
}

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
    std::lock_guard lock(g_Mutex);
    if (g_Config) return g_Config;
  }
  Load();
  std::lock_guard lock(g_Mutex);
  return g_Config;
}

void Services::Set(ServicesConfig config) { Install(std::move(config)); }

std::mt19937& Services::Rng() { return g_Rng; }

void Services::Reset() {
  std::lock_guard lock(g_Mutex);
  g_Path.clear();
  g_Config.reset();
  g_Rng.seed(1);
}

}  // namespace platform
