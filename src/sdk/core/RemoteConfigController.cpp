/*
 * Turns a fetch answer into readable configuration. InitRemoteConfig hands the defaults over and
 * starts a fetch, and the callback passes the result to FetchComplete, which sets the static
 * FetchStatus that gates other readers. On success the order matters: activation first, then the
 * OnInitialized handlers, then the per-entry cache, then the by-level tables, and Ready last. The
 * combined list of defaults is built once from three sources and serves the hand-over, the caching
 * and the GetDefault lookups alike. Later fetches come from OnApplicationPause and go through the
 * same completion path.
 */
#include "sdk/core/RemoteConfigController.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "sdk/analytics/FireBaseController.h"
#include "sdk/core/AttributionService.h"
#include "sdk/core/Kernel.h"
#include "sdk/core/RemoteConfigHelper.h"
#include "sdk/core/UIDebugLog.h"

namespace sdk {

// ---- DefaultRemoteDatabase ----

void DefaultRemoteDatabase::Copy() {
  // The test runs against the growing list, so a key repeated inside `other` is added once: {a}
  // with other {a, b, b} becomes {a, b}. An entry already here keeps its own default. The `other`
  // of `other` is not followed.
  if (!other) return;
  for (auto& e : other->defaultConfigs) {
    bool present = false;
    for (auto& mine : defaultConfigs) present = present || mine.key == e.key;
    if (!present) defaultConfigs.push_back(e);
  }
}

void DefaultRemoteDatabase::Log() {
  engine::Debug::Log("log_paid_ad_array: " + QuernoSerializationExtensions::ToString(setting.LogPaidAd()));
}

// These are the field names in the asset's "setting" object. They differ from the remote keys,
// such as "log_level_start_array", which each member gets in its initialiser.
void FireBaseDefaultSetting::Reflect(engine::TypeBuilder<FireBaseDefaultSetting>& t) {
  t.Field("logLevelStart", &FireBaseDefaultSetting::logLevelStart)
      .Field("logInterstitialAdsStart", &FireBaseDefaultSetting::logInterstitialAdsStart)
      .Field("logPaidAd", &FireBaseDefaultSetting::logPaidAd);
}

// ---- SharedRemoteConfigController ----

BooleanAction& SharedRemoteConfigController::OnInitialized() {
  // Allocated on first use and not deleted, so it can be reached from static initialisers and
  // during shutdown whatever the order of construction.
  static auto* a = new BooleanAction();
  return *a;
}

void SharedRemoteConfigController::ResetStatics() {
  FetchStatus = ConfigFetchStatus::NotStarted;
  OnInitialized() = BooleanAction();
}

// Points into the database asset, so the result must not outlive defaultRemoteDatabase. Null when
// no database is set.
FireBaseDefaultSetting* SharedRemoteConfigController::setting() {
  return defaultRemoteDatabase ? &defaultRemoteDatabase->setting : nullptr;
}

// The result holds addresses of elements in the source vectors. Fill the lists and set the
// database before the first call: growing a vector afterwards can move its elements and leave
// these pointers dangling.
const std::vector<const BaseRemoteConfigDefault*>& SharedRemoteConfigController::AllDefaultConfigs() {
  if (m_DefaultsBuilt) return m_AllDefaultConfigs;
  m_DefaultsBuilt = true;
  std::set<RemoteConfigKey> sceneKeys;
  for (auto& e : defaultConfigs) {
    m_AllDefaultConfigs.push_back(&e);
    sceneKeys.insert(e.key);
  }
  // An entry in defaultConfigs overrides the database entry of the same key. With defaultConfigs
  // {a=1} and a database of {a=2, b=3}, the list gets a=1 and b=3.
  if (defaultRemoteDatabase)
    for (auto& e : defaultRemoteDatabase->defaultConfigs)
      if (!sceneKeys.count(e.key)) m_AllDefaultConfigs.push_back(&e);
  // String-keyed entries are not compared with the keys above, so a repeat here reaches
  // SetDefaults, which reports it. Json entries without a text asset are left out.
  for (auto& e : defaultConfigs2)
    if (!(e.dataType == DataType::Json && !e.jsonTextAsset)) m_AllDefaultConfigs.push_back(&e);
  return m_AllDefaultConfigs;
}

// Compares names rather than enum values, so a string-keyed entry spelled like the enum name
// matches too. The first match in list order wins: defaultConfigs, then the database, then
// defaultConfigs2.
const BaseRemoteConfigDefault* SharedRemoteConfigController::GetDefault(RemoteConfigKey key, bool log) {
  std::string name = engine::EnumName(key);
  for (auto* e : AllDefaultConfigs())
    if (e->GetKey() == name) return e;
  if (log)
    UIDebugLog::LogWarning("not found remote config " + name +
                           "(so it  also cannot  receive playerpref value from remote, please set it)");
  return nullptr;
}

const BaseRemoteConfigDefault* SharedRemoteConfigController::GetDefault(const std::string& key) {
  for (auto* e : AllDefaultConfigs())
    if (e->GetKey() == key) return e;
  // A second pass over the raw list finds the Json entries without a text asset that
  // AllDefaultConfigs leaves out.
  for (auto& e : defaultConfigs2)
    if (e.key == key) return &e;
  UIDebugLog::LogWarning("not found remote config " + key);
  return nullptr;
}

// Replaces both tables, so pointers obtained earlier from GetIntCollectionByKey or
// GetStringCollectionByKey are invalid after this call. A key that fails to load is reported and
// the remaining keys still load.
void SharedRemoteConfigController::ResolveDataByLevel(const std::vector<RemoteConfigKey>& intKeys,
                                                      const std::vector<RemoteConfigKey>& stringKeys) {
  auto report = [](RemoteConfigKey key, const std::exception& e) {
    if (auto* fb = Kernel::Resolve<FireBaseController>()) fb->LogCrashException(e);
    engine::Debug::LogError(e.what());
    engine::Debug::LogError(std::string(engine::EnumName(key)) + ":" +
                            RemoteConfigController::GetValue(key).StringValue);
  };
  listIntCollection = std::make_unique<std::vector<IntByLevelCollectionRemote>>();
  for (auto k : intKeys) {
    // Added before loading, so a key whose load throws still has a collection. Its data is emptied
    // in the handler, which makes GetValueByLevel return the caller's default instead of a partly
    // read table.
    listIntCollection->emplace_back(k);
    try {
      listIntCollection->back().Load();
    } catch (const std::exception& e) {
      listIntCollection->back().data.clear();
      report(k, e);
    }
  }
  listStringCollection = std::make_unique<std::vector<StringByLevelCollectionRemote>>();
  for (auto k : stringKeys) {
    listStringCollection->emplace_back(k);
    try {
      listStringCollection->back().Load();
    } catch (const std::exception& e) {
      listStringCollection->back().data.reset();
      report(k, e);
    }
  }
}

const IntByLevelCollectionRemote* SharedRemoteConfigController::GetIntCollectionByKey(RemoteConfigKey key) const {
  if (!listIntCollection) return nullptr;
  for (auto& c : *listIntCollection)
    if (c.key == key) return &c;
  return nullptr;
}

const StringByLevelCollectionRemote* SharedRemoteConfigController::GetStringCollectionByKey(RemoteConfigKey key) const {
  if (!listStringCollection) return nullptr;
  for (auto& c : *listStringCollection)
    if (c.key == key) return &c;
  return nullptr;
}

namespace {
// Returns the value of the last entry whose key is not above `level`. Entries must be in ascending
// key order, because the walk stops at the first larger key. With 1:10, 5:20, 10:30, level 7 gives
// 20, level 10 gives 30 and level 0 gives the default.
template <typename Entries, typename V>
V WalkByLevel(const Entries& entries, int level, V defaultValue) {
  V result = defaultValue;
  for (auto& e : entries) {
    if (e.key > level) break;
    result = e.value;
  }
  return result;
}
}  // namespace

// The default covers three cases: no table or no such key, a table with no data, and a level below
// the first entry.
int SharedRemoteConfigController::GetValueByLevel(RemoteConfigKey key, int level, int defaultValue) {
  auto* c = GetIntCollectionByKey(key);
  if (!c || c->data.empty()) return defaultValue;
  return WalkByLevel(c->data, level, defaultValue);
}
int SharedRemoteConfigController::GetValueByLevel(RemoteConfigKey key, int defaultValue) {
  return GetValueByLevel(key, FireBaseController::UserPropertyLevel(), defaultValue);
}
std::string SharedRemoteConfigController::GetValueByLevel(RemoteConfigKey key, const std::string& defaultValue) {
  return GetValueByLevel(key, FireBaseController::UserPropertyLevel(), defaultValue);
}
std::string SharedRemoteConfigController::GetValueByLevel(RemoteConfigKey key, int level,
                                                          const std::string& defaultValue) {
  auto* c = GetStringCollectionByKey(key);
  // `data` is reset after a failed load, so it has to be tested before it is dereferenced.
  if (!c || !c->data || c->data->empty()) return defaultValue;
  return WalkByLevel(*c->data, level, defaultValue);
}

void SharedRemoteConfigController::Reflect(engine::TypeBuilder<SharedRemoteConfigController>& t) {
  t.Field("defaultConfigs", &SharedRemoteConfigController::defaultConfigs)
      .Field("defaultConfigs2", &SharedRemoteConfigController::defaultConfigs2);
}

// ---- RemoteConfigController ----

void RemoteConfigController::SetDefaults(const std::map<std::string, platform::ConfigDefault>* injectDict) {
  std::map<std::string, platform::ConfigDefault> map;
  // Injected values go in first and therefore win. A configured entry with the same key is then
  // logged as a duplicate, with its index in the combined list.
  if (injectDict) map = *injectDict;
  const auto& all = AllDefaultConfigs();
  for (size_t i = 0; i < all.size(); ++i) {
    const BaseRemoteConfigDefault* e = all[i];
    std::string key = e->GetKey();
    if (map.count(key)) {
      // The first entry of a key is kept; the defaults are still handed over.
      engine::Debug::LogError("duplicate key " + key + " at " + std::to_string(i));
      continue;
    }
    switch (e->dataType) {
      case DataType::String: map[key] = e->defaultString; break;
      case DataType::Int: map[key] = static_cast<int64_t>(e->defaultInt); break;
      case DataType::Float: map[key] = static_cast<double>(e->defaultFloat); break;
      case DataType::Boolean: map[key] = e->defaultBoolean; break;
      case DataType::Json: map[key] = e->jsonTextAsset ? e->jsonTextAsset->text : std::string(); break;
      default:
        engine::Debug::LogError("remote config default \"" + key + "\": data type " +
                                engine::EnumName(e->dataType, "?") + " is not supported; skipped");
    }
  }
  platform::FirebaseRemoteConfig::SetDefaultsAsync(map);
}

void RemoteConfigController::FetchDataAsync(bool first) {
  // A refetch with `first` false leaves the status alone, so values from the previous fetch stay
  // readable while the new one runs.
  if (first) FetchStatus = ConfigFetchStatus::Fetching;
  engine::Ref<RemoteConfigController> self(this);
  // The service answers on the main thread.
  platform::FirebaseRemoteConfig::FetchAsync(0, [self](platform::TaskStatus status) {
    // The reference is tested because the controller may be gone by the time the service answers.
    if (self) self->FetchComplete(status);
  });
}

void RemoteConfigController::InitRemoteConfig(const std::map<std::string, platform::ConfigDefault>* injectDict) {
  SetDefaults(injectDict);
  FetchDataAsync(true);
}

// Two separate results are read here: the task status sets FetchStatus, and the service's own
// record of its last fetch decides whether values are activated and cached.
void RemoteConfigController::FetchComplete(platform::TaskStatus task) {
  switch (task) {
    // Cancelling does not touch FetchStatus, so after a first fetch it remains Fetching and
    // RemoteHasValue keeps answering false.
    case platform::TaskStatus::Canceled: engine::Debug::Log("Fetch canceled."); break;
    case platform::TaskStatus::Faulted:
      engine::Debug::Log("Fetch encountered an error.");
      FetchStatus = ConfigFetchStatus::FetchedFail;
      break;
    case platform::TaskStatus::Completed:
      engine::Debug::Log("Fetch completed successfully!");
      FetchStatus = ConfigFetchStatus::Fetched;
      break;
  }
  platform::ConfigInfo info = platform::FirebaseRemoteConfig::Info();
  switch (info.LastFetchStatus) {
    case platform::FetchStatus::Pending: engine::Debug::Log("Latest Fetch call still pending."); break;
    case platform::FetchStatus::Failure:
      if (info.LastFetchFailureReason == platform::FetchFailureReason::Throttled)
        engine::Debug::Log(fmt::format("Fetch throttled until {}", info.ThrottledEndTime));
      else if (info.LastFetchFailureReason == platform::FetchFailureReason::Error)
        engine::Debug::Log("Fetch failed for unknown reason");
      break;
    case platform::FetchStatus::Success: {
      // The stand-in activates before answering, so the caching below reads activated values.
      platform::FirebaseRemoteConfig::ActivateAsync();
      // From here on OnApplicationPause refetches with `first` false.
      FireBaseController::FireBaseRemoteReady = true;
      // These handlers are invoked before the cache and the by-level tables are refreshed. A
      // handler that needs either should use Ready instead.
      BooleanAction& init = OnInitialized();
      if (init.HasHandlers()) {
        init.Invoke(true);
        init.Destroy();
      }
      // SavePlayerPref checks FetchStatus, so the task switch above has to run before this loop.
      for (auto* e : AllDefaultConfigs()) e->SavePlayerPref();
      engine::Debug::Log(fmt::format("Remote data loaded and ready (last fetch time {}).", info.FetchTime));
      // Without a database the tables become empty rather than null; lookups return the caller's
      // default either way.
      if (defaultRemoteDatabase)
        ResolveDataByLevel(defaultRemoteDatabase->listIntCollectionKeys, defaultRemoteDatabase->listStringCollectionKeys);
      else
        ResolveDataByLevel({}, {});
      break;
    }
  }
  // Raised after failed and cancelled fetches as well, so the argument does not signal success;
  // handlers that care must look at FetchStatus.
  Ready.Invoke(true);
  AttributionService::Send("LaunchApp");
  if (auto* fb = Kernel::Resolve<FireBaseController>())
    fb->LogEvent("app_loading");
  else
    UIDebugLog::Log("no analytics service: app_loading not sent");
}

bool RemoteConfigController::RemoteHasValue(RemoteConfigKey key) {
  return RemoteHasValue(std::string(engine::EnumName(key)));
}
// An empty remote text counts as no value. FetchedFail passes the gate, so values the service
// still holds remain readable after a failed refetch.
bool RemoteConfigController::RemoteHasValue(const std::string& key) {
  if (FetchStatus != ConfigFetchStatus::Fetched && FetchStatus != ConfigFetchStatus::FetchedFail) return false;
  return !platform::FirebaseRemoteConfig::GetValue(key).StringValue.empty();
}

// The error is a warning to the caller and does not stop the read: the service is still asked for
// the value.
platform::ConfigValue RemoteConfigController::GetValue(RemoteConfigKey key) {
  if (FetchStatus != ConfigFetchStatus::Fetched && FetchStatus != ConfigFetchStatus::FetchedFail)
    engine::Debug::LogError("don't call if not initialized'");
  return GetValue(std::string(engine::EnumName(key)));
}
platform::ConfigValue RemoteConfigController::GetValue(const std::string& key) {
  return platform::FirebaseRemoteConfig::GetValue(key);
}

void RemoteConfigController::OnApplicationPause(bool paused) {
  if (!paused) return;
  // Buckets are fixed 300-second slices counted from startup. A pause at 299 s gives 0, which is
  // not above the initial 0, so nothing is fetched; 650 s gives 2 and fetches, and 890 s is still
  // 2 and does not. Pauses at 599 s and 600 s fall in different buckets and can both fetch.
  int bucket = static_cast<int>(std::floor(engine::Time::realtimeSinceStartup / 300.0));
  if (bucket > fetchTime) {
    fetchTime = bucket;
    // Until one fetch has succeeded, each refetch counts as a first one and puts the status back
    // to Fetching.
    FetchDataAsync(!FireBaseController::FireBaseRemoteReady);
  }
}

// fetchTime is state of the current run, so no field is exposed.
void RemoteConfigController::Reflect(engine::TypeBuilder<RemoteConfigController>&) {}

ENGINE_REGISTER(SharedRemoteConfigController)
ENGINE_REGISTER(RemoteConfigController)

}  // namespace sdk
