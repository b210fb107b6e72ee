/*
 * Simulates a mobile services SDK locally: analytics events and crash lines go to the event log,
 * messaging hands out an install id as its token, and remote configuration moves values from
 * fetched to active. Timed answers go through Later, which posts them to the main thread and drops
 * them when the epoch has changed, so a callback may not come at all after a reset. Analytics and
 * remote configuration guard their state with one mutex each; messaging has none and relies on the
 * main thread. A fetched value becomes readable through GetValue once ActivateAsync has copied it.
 */
#include "platform/Firebase.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/net/Http.h"
#include "platform/EventLog.h"
#include "platform/Files.h"
#include "platform/Services.h"
#include "engine/ui/Mask.h"

namespace platform {
namespace {

using engine::Debug;
using engine::MainThread;

std::atomic<uint64_t> g_Epoch{0};

// Runs fn on the main thread after `seconds`, unless the services were reset meanwhile.
void Later(double seconds, std::function<void()> fn) {
  uint64_t epoch = g_Epoch.load();
  // The epoch is captured when the work is posted and compared when it runs: work posted at epoch
  // 3 does nothing once a reset has made it 4, and its callback is then not called.
  MainThread::PostDelayed(seconds, [epoch, fn = std::move(fn)] {
    if (epoch == g_Epoch.load()) fn();
  });
}

double Latency() { return Services::Get()->latency; }

// ---- analytics ----

std::mutex g_AnalyticsMutex;
bool g_Collection = true;
int g_EventsSent = 0;

// Builds one record and appends it under the lock, so collection cannot be switched off between
// the check and the append. A dropped event is logged but not counted in g_EventsSent.
void SendEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  std::lock_guard lock(g_AnalyticsMutex);
  if (!g_Collection) {
    Debug::Log("Firebase Analytics: collection is off, event " + name + " not sent");
    return;
  }
  // Starting from an explicit object makes an event without parameters write an empty object
  // instead of null.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // The visit keeps each value's own type, so an integer stays a JSON number. Two parameters of
  // one name leave a single entry with the later value.
  for (auto& p : parameters) std::visit([&](auto& v) { params[p.name] = v; }, p.value);
  nlohmann::ordered_json fields;
  fields["name"] = name;
  fields["params"] = params;
  EventLog::Append("analytics", "event", fields);
  ++g_EventsSent;
}

// ---- crash reports ----

void CrashLine(const char* kind, nlohmann::ordered_json fields) { EventLog::Append("crash", kind, fields); }

// ---- messaging (main thread) ----

struct Messaging {
  // Keyed by handle id. The delayed token call looks its handler up here again, so erasing the
  // entry cancels a call still waiting.
  std::map<uint64_t, std::function<void(const std::string&)>> tokenHandlers;
  uint64_t nextHandle = 0;
  engine::Delegate<const FirebaseMessage&> messageReceived;
  std::set<std::string> topics;
};
Messaging g_Messaging;

std::string Token() { return InstallId("messaging_token", 64); }

// ---- remote config ----

struct Remote {
  // Values pass through three maps: defaults are set by the app, fetched holds the last successful
  // answer, and active is the copy GetValue reads first. A fetch alone changes nothing that
  // GetValue returns.
  std::map<std::string, std::string> defaults;
  std::map<std::string, std::string> fetched;
  std::map<std::string, std::string> active;
  bool fetchedPending = false;  // fetched values not yet activated
  bool everFetched = false;
  // Negative means no fetch has succeeded yet, which FetchAsync tests before it considers the
  // cache.
  double lastSuccess = -1;      // realtimeSinceStartup of the last successful fetch
  ConfigInfo info;
};
std::mutex g_RemoteMutex;
Remote g_Remote;

// Turns a typed default into the text form that remote values also have, so ConfigValue parses
// both the same way: 5 becomes "5" and true becomes "true", which BooleanValue accepts.
std::string DefaultText(const ConfigDefault& d) {
  struct V {
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double x) const { return engine::DumpJsonText(nlohmann::json(x)); }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
  };
  return std::visit(V{}, d);
}

// Common end of the fetch paths. Success replaces the fetched map whole and marks it for
// activation; failure leaves the fetched and active values and the last success time alone and
// records the status and the reason, plus an end time when throttled.
void FinishFetch(bool ok, FetchFailureReason reason, std::map<std::string, std::string> values,
                 const std::function<void(TaskStatus)>& done) {
  {
    std::lock_guard lock(g_RemoteMutex);
    auto now = engine::Time::Now();
    if (ok) {
      g_Remote.fetched = std::move(values);
      g_Remote.fetchedPending = true;
      g_Remote.everFetched = true;
      g_Remote.lastSuccess = engine::Time::realtimeSinceStartup;
      g_Remote.info.LastFetchStatus = FetchStatus::Success;
      g_Remote.info.FetchTime = now;
    } else {
      g_Remote.info.LastFetchStatus = FetchStatus::Failure;
      g_Remote.info.LastFetchFailureReason = reason;
      if (reason == FetchFailureReason::Throttled) {
        double seconds = Services::Get()->remoteConfig.throttleSeconds;
        g_Remote.info.ThrottledEndTime =
            now + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
      }
    }
  }
  Debug::Log(std::string("Firebase Remote Config: fetch ") + (ok ? "succeeded" : "failed"));
  // Called after the lock is released: the callback may well call ActivateAsync or GetValue, which
  // take the same non-recursive mutex and would deadlock.
  if (done) done(ok ? TaskStatus::Completed : TaskStatus::Faulted);
}

// The answer of a fetch from `url`: one JSON object of values. Errors name
// the URL and the position, never the text.
bool ParseValues(const std::string& text, const std::string& url, std::map<std::string, std::string>& out,
                 std::string& error) {
  nlohmann::json j;
  if (!engine::ParseJsonText(text, url, j, error)) return false;
  if (!j.is_object()) {
    error = url + ": the answer is not a JSON object";
    return false;
  }
  // Strings are stored bare and other values as their JSON text, so {"a": "x", "b": 3} gives x and
  // 3. Nothing is written to out unless the whole answer is an object.
  for (auto& [k, v] : j.items()) out[k] = v.is_string() ? v.get<std::string>() : engine::DumpJsonText(v);
  return true;
}

bool EqualsNoCase(const std::string& a, const char* b) {
  std::string lower(a);
  // The unsigned char parameter matters: tolower is undefined for most negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower == b;
}

}  // namespace

void FirebaseApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  std::string wanted = Services::Get()->analytics.dependencyStatus;
  DependencyStatus status = DependencyStatus::UnavailableOther;  // for a text that names no status
  engine::EnumFromName(wanted, status);
  Later(Latency(), [status, done = std::move(done)] {
    if (done) done(status);
  });
}

void FirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  std::lock_guard lock(g_AnalyticsMutex);
  g_Collection = enabled;
  Debug::Log(std::string("Firebase Analytics: collection ") + (enabled ? "on" : "off"));
}

bool FirebaseAnalytics::IsAnalyticsCollectionEnabled() {
  std::lock_guard lock(g_AnalyticsMutex);
  return g_Collection;
}

void FirebaseAnalytics::LogEvent(const std::string& name) { SendEvent(name, {}); }
void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& p, const std::string& v) {
  SendEvent(name, {Parameter(p, v)});
}
void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& p, const char* v) {
  SendEvent(name, {Parameter(p, v)});
}
void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& p, int64_t v) {
  SendEvent(name, {Parameter(p, v)});
}
// Without this overload an int argument would be ambiguous between int64_t and double.
void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& p, int v) {
  SendEvent(name, {Parameter(p, v)});
}
void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& p, double v) {
  SendEvent(name, {Parameter(p, v)});
}
void FirebaseAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  SendEvent(name, parameters);
}

void FirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  std::lock_guard lock(g_AnalyticsMutex);
  if (!g_Collection) return;
  nlohmann::ordered_json fields;
  fields["name"] = name;
  fields["value"] = value;
  EventLog::Append("analytics", "user_property", fields);
}

void FirebaseAnalytics::SetUserId(const std::string& userId) {
  std::lock_guard lock(g_AnalyticsMutex);
  if (!g_Collection) return;
  nlohmann::ordered_json fields;
  fields["userId"] = userId;
  EventLog::Append("analytics", "user_id", fields);
}

void FirebaseAnalytics::GetAnalyticsInstanceIdAsync(std::function<void(std::string)> done) {
  std::string id = InstallId("analytics_instance_id", 32);
  Later(Latency(), [id, done = std::move(done)] {
    if (done) done(id);
  });
}

int FirebaseAnalytics::EventsSent() {
  std::lock_guard lock(g_AnalyticsMutex);
  return g_EventsSent;
}

void FirebaseInstallations::GetIdAsync(std::function<void(std::string)> done) {
  std::string id = InstallId("installation_id", 22);
  Later(Latency(), [id, done = std::move(done)] {
    if (done) done(id);
  });
}

void Crashlytics::Log(const std::string& message) { CrashLine("log", {{"message", message}}); }
void Crashlytics::LogException(const std::exception& e) { LogException("std::exception", e.what()); }
void Crashlytics::LogException(const std::string& type, const std::string& message) {
  CrashLine("non_fatal", {{"type", type}, {"message", message}});
}
void Crashlytics::SetUserId(const std::string& userId) { CrashLine("user_id", {{"userId", userId}}); }

engine::DelegateHandle FirebaseMessaging::AddTokenReceived(std::function<void(const std::string&)> handler) {
  if (!handler) return {};
  uint64_t id = ++g_Messaging.nextHandle;
  g_Messaging.tokenHandlers[id] = std::move(handler);
  Later(Latency(), [id] {
    auto it = g_Messaging.tokenHandlers.find(id);
    if (it == g_Messaging.tokenHandlers.end()) return;  // removed meanwhile
    std::string token = Token();
    Debug::Log("Firebase Messaging: registration token " + Mask(token));
    // Copied before the call because the handler may remove itself, which would destroy the
    // function object while it runs.
    auto fn = it->second;
    fn(token);
  });
  return {id};
}

void FirebaseMessaging::RemoveTokenReceived(engine::DelegateHandle h) { g_Messaging.tokenHandlers.erase(h.id); }

engine::DelegateHandle FirebaseMessaging::AddMessageReceived(std::function<void(const FirebaseMessage&)> handler) {
  return g_Messaging.messageReceived.Add(std::move(handler));
}

void FirebaseMessaging::RemoveMessageReceived(engine::DelegateHandle h) { g_Messaging.messageReceived.Remove(h); }

void FirebaseMessaging::GetTokenAsync(std::function<void(std::string)> done) {
  Later(Latency(), [done = std::move(done)] {
    if (done) done(Token());
  });
}

void FirebaseMessaging::DeleteTokenAsync(std::function<void()> done) {
  Later(Latency(), [done = std::move(done)] {
    // The deletion happens when the delay ends, not at the call.
    ForgetInstallId("messaging_token");
    Debug::Log("Firebase Messaging: token deleted");
    if (done) done();
  });
}

void FirebaseMessaging::SubscribeAsync(const std::string& topic, std::function<void()> done) {
  Later(Latency(), [topic, done = std::move(done)] {
    g_Messaging.topics.insert(topic);
    Debug::Log("Firebase Messaging: subscribed to " + topic);
    if (done) done();
  });
}

void FirebaseMessaging::UnsubscribeAsync(const std::string& topic, std::function<void()> done) {
  Later(Latency(), [topic, done = std::move(done)] {
    g_Messaging.topics.erase(topic);
    Debug::Log("Firebase Messaging: unsubscribed from " + topic);
    if (done) done();
  });
}

std::vector<std::string> FirebaseMessaging::Topics() { return {g_Messaging.topics.begin(), g_Messaging.topics.end()}; }

void FirebaseMessaging::DeliverMessage(FirebaseMessage message) {
  Later(Latency(), [message = std::move(message)] { g_Messaging.messageReceived.Invoke(message); });
}

// stoll stops at the first character it can't use, so used is compared with the full length:
// "12abc" parses 12 with used 2 of 5 and gives 0. Empty text and values beyond the 64-bit range
// throw and also give 0.
int64_t ConfigValue::LongValue() const {
  try {
    size_t used = 0;
    int64_t v = std::stoll(StringValue, &used);
    return used == StringValue.size() ? v : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

double ConfigValue::DoubleValue() const {
  try {
    size_t used = 0;
    double v = std::stod(StringValue, &used);
    return used == StringValue.size() ? v : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

bool ConfigValue::BooleanValue() const {
  for (const char* t : {"1", "true", "t", "yes", "y", "on"})
    if (EqualsNoCase(StringValue, t)) return true;
  return false;
}

void FirebaseRemoteConfig::SetDefaultsAsync(const std::map<std::string, ConfigDefault>& defaults,
                                            std::function<void()> done) {
  {
    std::lock_guard lock(g_RemoteMutex);
    // The new set replaces the old one, so a key left out loses its default. The values count from
    // here on; only done waits for the latency.
    g_Remote.defaults.clear();
    for (auto& [k, v] : defaults) g_Remote.defaults[k] = DefaultText(v);
  }
  Later(Latency(), [done = std::move(done)] {
    if (done) done();
  });
}

// Picks one source in this order: the cached answer, a configured failure, no network, the URL,
// then the values in the services file. The paths meet again in FinishFetch.
void FirebaseRemoteConfig::FetchAsync(double cacheExpirationSeconds, std::function<void(TaskStatus)> done) {
  auto cfg = Services::Get();
  const RemoteConfigConfig& rc = cfg->remoteConfig;
  {
    std::lock_guard lock(g_RemoteMutex);
    g_Remote.info.LastFetchStatus = FetchStatus::Pending;
    // With the last success at 100 s and an expiration of 3600 s, a call at 200 s is served from
    // the cache and one at 3700 s is not, since 3600 < 3600 is false. Zero or less skips the
    // cache.
    if (g_Remote.lastSuccess >= 0 && cacheExpirationSeconds > 0 &&
        engine::Time::realtimeSinceStartup - g_Remote.lastSuccess < cacheExpirationSeconds) {
      auto cached = g_Remote.fetched;
      Later(rc.fetchLatency, [cached, done = std::move(done)] {
        FinishFetch(true, FetchFailureReason::Invalid, cached, done);
      });
      return;
    }
  }
  if (rc.fetchFailure == "throttled") {
    Later(rc.fetchLatency, [done = std::move(done)] { FinishFetch(false, FetchFailureReason::Throttled, {}, done); });
    return;
  }
  if (rc.fetchFailure == "error" ||
      engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
    Later(rc.fetchLatency, [done = std::move(done)] { FinishFetch(false, FetchFailureReason::Error, {}, done); });
    return;
  }
  if (!rc.url.empty()) {
    // Http::Send is called without Later here, so this path makes the epoch check itself.
    uint64_t epoch = g_Epoch.load();
    engine::HttpRequest request;
    request.url = rc.url;
    request.timeoutSeconds = 10;
    request.maxBytes = 1 << 20;
    engine::Http::Send(request, [epoch, url = rc.url, done = std::move(done)](const engine::HttpResponse& res) {
      if (epoch != g_Epoch.load()) return;
      std::map<std::string, std::string> values;
      std::string error = url + ": " + res.error;
      if (res.ok() && ParseValues(res.body, url, values, error)) {
        FinishFetch(true, FetchFailureReason::Invalid, std::move(values), done);
      } else {
        Debug::LogError("Firebase Remote Config: fetch failed: " + error + "; the values in use are kept");
        FinishFetch(false, FetchFailureReason::Error, {}, done);
      }
    });
    return;
  }
  auto values = rc.values;
  Later(rc.fetchLatency, [values, done = std::move(done)] {
    FinishFetch(true, FetchFailureReason::Invalid, values, done);
  });
}

void FirebaseRemoteConfig::ActivateAsync(std::function<void(bool)> done) {
  bool changed;
  {
    std::lock_guard lock(g_RemoteMutex);
    changed = g_Remote.fetchedPending;
    // Copied at the call, so GetValue sees the new values before done runs. The whole map is
    // replaced: a key missing from the new answer falls back to its default. fetched is kept for
    // later cached fetches.
    if (changed) g_Remote.active = g_Remote.fetched;
    // A second call without a fetch between finds nothing pending and answers false.
    g_Remote.fetchedPending = false;
  }
  Later(Latency(), [changed, done = std::move(done)] {
    if (done) done(changed);
  });
}

// Active remote values win over defaults, and Source tells which map answered; a key found in
// neither gets StaticValue.
ConfigValue FirebaseRemoteConfig::GetValue(const std::string& key) {
  std::lock_guard lock(g_RemoteMutex);
  if (auto it = g_Remote.active.find(key); it != g_Remote.active.end()) return {it->second, ValueSource::RemoteValue};
  if (auto it = g_Remote.defaults.find(key); it != g_Remote.defaults.end())
    return {it->second, ValueSource::DefaultValue};
  return {"", ValueSource::StaticValue};
}

std::vector<std::string> FirebaseRemoteConfig::Keys() {
  std::lock_guard lock(g_RemoteMutex);
  std::set<std::string> keys;
  for (auto& [k, v] : g_Remote.defaults) keys.insert(k);
  for (auto& [k, v] : g_Remote.active) keys.insert(k);
  return {keys.begin(), keys.end()};
}

ConfigInfo FirebaseRemoteConfig::Info() {
  std::lock_guard lock(g_RemoteMutex);
  return g_Remote.info;
}

void ResetFirebase() {
  // Moved on first, so work already posted is stale before the state is cleared. Callers still
  // waiting get no answer.
  ++g_Epoch;
  {
    std::lock_guard lock(g_AnalyticsMutex);
    g_Collection = true;
    g_EventsSent = 0;
  }
  g_Messaging = Messaging{};
  std::lock_guard lock(g_RemoteMutex);
  g_Remote = Remote{};
}

}  // namespace platform
