/*
 * Answers typed reads of a configuration key by trying sources in order: the remote value once a
 * fetch has finished, then the configured entry, which prefers its cached value to its built-in
 * default, then the fallback. Most string-key reads also try the cache directly before falling
 * back, for keys that have no entry. The entries are reached through the controller held by the
 * analytics service, while the remote path relies on static state and works without it.
 */
#include "sdk/core/RemoteConfigHelper.h"

#include <limits>

#include "engine/core/PlayerPrefs.h"
#include "sdk/analytics/FireBaseController.h"
#include "sdk/core/Kernel.h"
#include "sdk/core/RemoteConfigController.h"

namespace sdk {

using engine::PlayerPrefs;

// Saturates instead of truncating: 3000000000 gives 2147483647 and -3000000000 gives -2147483648.
int ClampToInt(int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Null when the service is not resolved or holds no controller. The service keeps ownership, so
// callers should not store the pointer.
SharedRemoteConfigController* RemoteConfigHelper::Controller() {
  auto* fb = Kernel::Resolve<FireBaseController>();
  return fb ? fb->remoteConfigController.get() : nullptr;
}

namespace {
// A failed fetch counts as finished too; RemoteHasValue then decides whether there is a value to
// use.
bool Finished() {
  auto s = SharedRemoteConfigController::FetchStatus;
  return s == ConfigFetchStatus::Fetched || s == ConfigFetchStatus::FetchedFail;
}
const BaseRemoteConfigDefault* DefaultOf(RemoteConfigKey key, bool log) {
  auto* c = RemoteConfigHelper::Controller();
  return c ? c->GetDefault(key, log) : nullptr;
}
const BaseRemoteConfigDefault* DefaultOf(const std::string& key) {
  auto* c = RemoteConfigHelper::Controller();
  return c ? c->GetDefault(key) : nullptr;
}
// Must build the same text as BaseRemoteConfigDefault::PlayerPrefKey, or the direct cache reads
// below would miss what SavePlayerPref wrote.
std::string CacheKey(const std::string& key) { return "remote_value_" + key; }
}  // namespace

// A configured entry beats the argument: with an entry default of 5, nothing cached and no remote
// value, a call with 3 returns 5. Remote values keep their 64 bits, while cached ones were clamped
// to int.
int64_t RemoteConfigHelper::GetValueInt(RemoteConfigKey key, int64_t defaultValue) {
  if (Finished() && RemoteConfigController::RemoteHasValue(key)) return RemoteConfigController::GetValue(key).LongValue();
  if (auto* d = DefaultOf(key, true)) return d->GetDefaultInt(true);
  return defaultValue;
}

double RemoteConfigHelper::GetValueDouble(RemoteConfigKey key) {
  if (Finished() && RemoteConfigController::RemoteHasValue(key))
    return RemoteConfigController::GetValue(key).DoubleValue();
  // The entry path goes through float, so a default of 0.1 comes back as about 0.100000001.
  if (auto* d = DefaultOf(key, true)) return d->GetDefaultFloat(true);
  return 0;
}

bool RemoteConfigHelper::GetValueBoolean(RemoteConfigKey key, bool defaultValue) {
  if (Finished() && RemoteConfigController::RemoteHasValue(key))
    return RemoteConfigController::GetValue(key).BooleanValue();
  if (auto* d = DefaultOf(key, true)) return d->GetDefaultBoolean(true);
  return defaultValue;
}

std::string RemoteConfigHelper::GetValueString(RemoteConfigKey key, bool log) {
  // Stricter than Finished: after a failed fetch the text comes from the entry's cache or default.
  // `log` controls the warning for a key that has no entry.
  if (SharedRemoteConfigController::FetchStatus == ConfigFetchStatus::Fetched && RemoteConfigController::RemoteHasValue(key))
    return RemoteConfigController::GetValue(key).StringValue;
  if (auto* d = DefaultOf(key, log)) return d->GetDefaultString(true);
  return "";
}

int64_t RemoteConfigHelper::GetValueInt(const std::string& key, int defaultValue) {
  if (Finished() && RemoteConfigController::RemoteHasValue(key)) return RemoteConfigController::GetValue(key).LongValue();
  if (auto* d = DefaultOf(key)) return d->GetDefaultInt(true);
  // Reached when no entry is configured, which GetDefault has logged by then if a controller
  // exists. The store can still hold a value cached by an earlier run.
  if (PlayerPrefs::HasKey(CacheKey(key))) return PlayerPrefs::GetInt(CacheKey(key));
  return defaultValue;
}

double RemoteConfigHelper::GetValueDouble(const std::string& key) {
  if (Finished() && RemoteConfigController::RemoteHasValue(key))
    return RemoteConfigController::GetValue(key).DoubleValue();
  if (auto* d = DefaultOf(key)) return d->GetDefaultFloat(true);
  if (PlayerPrefs::HasKey(CacheKey(key))) return PlayerPrefs::GetFloat(CacheKey(key));
  return 0;
}

// Has no direct cache step, so a key with neither a remote value nor an entry reads as false.
bool RemoteConfigHelper::GetValueBoolean(const std::string& key) {
  if (Finished() && RemoteConfigController::RemoteHasValue(key))
    return RemoteConfigController::GetValue(key).BooleanValue();
  if (auto* d = DefaultOf(key)) return d->GetDefaultBoolean(true);
  return false;
}

std::string RemoteConfigHelper::GetValueString(const std::string& key) {
  if (Finished() && RemoteConfigController::RemoteHasValue(key)) return RemoteConfigController::GetValue(key).StringValue;
  if (auto* d = DefaultOf(key)) return d->GetDefaultString(true);
  if (PlayerPrefs::HasKey(CacheKey(key))) return PlayerPrefs::GetString(CacheKey(key));
  return "";
}

// Tells whether a remote value is present; a key with just a default or a cached value gives
// false.
bool RemoteConfigHelper::HasKey(const std::string& key) { return Finished() && RemoteConfigController::RemoteHasValue(key); }

}  // namespace sdk
