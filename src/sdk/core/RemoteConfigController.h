#pragma once
// The SDK's remote configuration over the remote-config service: assembles
// the in-app defaults, fetches and activates remote values, caches each one
// under "remote_value_" + key, rebuilds the by-level tables and raises the
// ready events. Held by the analytics service.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Script.h"
#include "platform/Firebase.h"
#include "sdk/core/Actions.h"
#include "sdk/core/ByLevelCollections.h"
#include "sdk/core/RemoteConfigDefaults.h"
#include "sdk/core/RemoteConfigKey.h"
#include "sdk/core/SavedValues.h"

namespace sdk {

enum class ConfigFetchStatus { NotStarted = 0, Fetching = 1, Fetched = 2, FetchedFail = 3 };
ENGINE_ENUM(ConfigFetchStatus, {ConfigFetchStatus::NotStarted, "NotStarted"}, {ConfigFetchStatus::Fetching, "Fetching"},
            {ConfigFetchStatus::Fetched, "Fetched"}, {ConfigFetchStatus::FetchedFail, "FetchedFail"})

// Three remote-backed integer lists read by the milestone logger.
struct FireBaseDefaultSetting {
  PlayerPrefRemoteArrayInt logLevelStart{"log_level_start_array", {1, 4, 8, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}};
  PlayerPrefRemoteArrayInt logInterstitialAdsStart{"log_interstitial_ads_start_array",
                                                   {1, 4, 8, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}};
  PlayerPrefRemoteArrayInt logPaidAd{"log_paid_ad_array", {0}};

  std::vector<int> LogLevelStart() { return logLevelStart.Value(); }
  std::vector<int> LogInterstitialAdsStart() { return logInterstitialAdsStart.Value(); }
  std::vector<int> LogPaidAd() { return logPaidAd.Value(); }
  static void Reflect(engine::TypeBuilder<FireBaseDefaultSetting>& t);
};

// A packaged asset of default entries and by-level key lists
// (JSON: {"setting": {...}, "defaultConfigs": [...], "listIntCollectionKeys": [...],
//  "listStringCollectionKeys": [...], "other": "Path/To/Other"}).
class DefaultRemoteDatabase : public engine::Asset {
 public:
  FireBaseDefaultSetting setting;
  std::vector<RemoteConfigDefaultByKey> defaultConfigs;
  std::vector<RemoteConfigKey> listIntCollectionKeys;
  std::vector<RemoteConfigKey> listStringCollectionKeys;
  std::shared_ptr<DefaultRemoteDatabase> other;

  // Appends every entry of other's defaultConfigs whose key is not present yet.
  void Copy();
  // Writes the paid-ad list of `setting` to the console.
  void Log();
};

class SharedRemoteConfigController : public engine::Script {
  ENGINE_OBJECT(SharedRemoteConfigController, engine::Script)
 public:
  static inline ConfigFetchStatus FetchStatus = ConfigFetchStatus::NotStarted;
  // Raised with true at the end of every fetch completion.
  BooleanAction Ready;
  // Raised with true at the first successful fetch, then destroyed.
  static BooleanAction& OnInitialized();

  std::shared_ptr<DefaultRemoteDatabase> defaultRemoteDatabase;
  std::vector<RemoteConfigDefaultByKey> defaultConfigs;
  std::vector<RemoteConfigDefaultByString> defaultConfigs2;
  // Null until the first successful fetch.
  std::unique_ptr<std::vector<IntByLevelCollectionRemote>> listIntCollection;
  std::unique_ptr<std::vector<StringByLevelCollectionRemote>> listStringCollection;

  FireBaseDefaultSetting* setting();
  // Every default entry (built on first use; later edits of the lists are not seen).
  const std::vector<const BaseRemoteConfigDefault*>& AllDefaultConfigs();
  const BaseRemoteConfigDefault* GetDefault(RemoteConfigKey key, bool log);
  const BaseRemoteConfigDefault* GetDefault(const std::string& key);

  virtual void ResolveDataByLevel(const std::vector<RemoteConfigKey>& intKeys,
                                  const std::vector<RemoteConfigKey>& stringKeys);
  int GetValueByLevel(RemoteConfigKey collectionKey, int level, int defaultValue);
  int GetValueByLevel(RemoteConfigKey collectionKey, int defaultValue);
  std::string GetValueByLevel(RemoteConfigKey collectionKey, const std::string& defaultValue);
  std::string GetValueByLevel(RemoteConfigKey collectionKey, int level, const std::string& defaultValue);
  const IntByLevelCollectionRemote* GetIntCollectionByKey(RemoteConfigKey key) const;
  const StringByLevelCollectionRemote* GetStringCollectionByKey(RemoteConfigKey key) const;

  // Back to the start-of-run state of the statics (tests, a fresh run).
  static void ResetStatics();

  static void Reflect(engine::TypeBuilder<SharedRemoteConfigController>& t);

 private:
  bool m_DefaultsBuilt = false;
  std::vector<const BaseRemoteConfigDefault*> m_AllDefaultConfigs;
};

class RemoteConfigController : public SharedRemoteConfigController {
  ENGINE_OBJECT(RemoteConfigController, SharedRemoteConfigController)
 public:
  // The last 300-second bucket of real time in which a refetch was made.
  int fetchTime = 0;

  // Hands the defaults to the service. A duplicate key is logged and its
  // first entry kept; unsupported data types are logged and skipped.
  void SetDefaults(const std::map<std::string, platform::ConfigDefault>* injectDict);
  // Fetches with zero cache expiration; `first` marks the status Fetching.
  void FetchDataAsync(bool first);
  void FetchData(bool first) { FetchDataAsync(first); }
  void InitRemoteConfig(const std::map<std::string, platform::ConfigDefault>* injectDict);
  // Continues a fetch on the main thread.
  void FetchComplete(platform::TaskStatus task);

  static bool RemoteHasValue(RemoteConfigKey key);
  static bool RemoteHasValue(const std::string& key);
  static platform::ConfigValue GetValue(RemoteConfigKey key);
  static platform::ConfigValue GetValue(const std::string& key);

  // Going to the background refetches at most once per 300 s of real time.
  void OnApplicationPause(bool paused) override;

  static void Reflect(engine::TypeBuilder<RemoteConfigController>& t);
};

}  // namespace sdk
