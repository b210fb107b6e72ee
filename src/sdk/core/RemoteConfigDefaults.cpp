/*
 * Implements the typed default entries and their cache in PlayerPrefs. SavePlayerPref writes the
 * fetched value with the setter that fits dataType, and the GetDefault methods read it back in
 * later calls or runs, falling back to the built-in field. Reader and writer share no type check,
 * so the getter called must fit the entry's dataType. The constructors keep dataType and the
 * filled field in step, and the Reflect methods expose the same fields for loading.
 */
#include "sdk/core/RemoteConfigDefaults.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Serialize.h"
#include "sdk/core/RemoteConfigController.h"
#include "sdk/core/RemoteConfigHelper.h"

namespace sdk {

using engine::PlayerPrefs;

// Presence is tested with HasKey, so a cached 0 is returned as a real value and does not fall back
// to defaultInt.
int BaseRemoteConfigDefault::GetDefaultInt(bool useCache) const {
  return useCache && PlayerPrefs::HasKey(PlayerPrefKey()) ? PlayerPrefs::GetInt(PlayerPrefKey()) : defaultInt;
}
// The store has no boolean here: SavePlayerPref writes 1 or 0 as an int, and any non-zero value
// reads as true.
bool BaseRemoteConfigDefault::GetDefaultBoolean(bool useCache) const {
  return useCache && PlayerPrefs::HasKey(PlayerPrefKey()) ? PlayerPrefs::GetInt(PlayerPrefKey()) != 0 : defaultBoolean;
}
float BaseRemoteConfigDefault::GetDefaultFloat(bool useCache) const {
  return useCache && PlayerPrefs::HasKey(PlayerPrefKey()) ? PlayerPrefs::GetFloat(PlayerPrefKey()) : defaultFloat;
}
// A Json entry is not cached by SavePlayerPref and its text sits in jsonTextAsset, so what comes
// back for it is normally defaultString.
std::string BaseRemoteConfigDefault::GetDefaultString(bool useCache) const {
  return useCache && PlayerPrefs::HasKey(PlayerPrefKey()) ? PlayerPrefs::GetString(PlayerPrefKey()) : defaultString;
}

void BaseRemoteConfigDefault::SavePlayerPref() const {
  // After a failed fetch the cache keeps the value of the last successful one.
  if (SharedRemoteConfigController::FetchStatus != ConfigFetchStatus::Fetched) return;
  std::string key = GetKey();
  platform::ConfigValue v = RemoteConfigController::GetValue(key);
  // An empty remote text leaves the older cached value in place instead of overwriting it.
  if (v.StringValue.empty()) return;
  switch (dataType) {
    case DataType::String: PlayerPrefs::SetString(PlayerPrefKey(), v.StringValue); break;
    // The remote number has 64 bits and the store takes an int, so 3000000000 is cached as
    // 2147483647 rather than wrapping.
    case DataType::Int: PlayerPrefs::SetInt(PlayerPrefKey(), ClampToInt(v.LongValue())); break;
    case DataType::Float: PlayerPrefs::SetFloat(PlayerPrefKey(), static_cast<float>(v.DoubleValue())); break;
    case DataType::Boolean: PlayerPrefs::SetInt(PlayerPrefKey(), v.BooleanValue() ? 1 : 0); break;
    case DataType::Json: break;
    default:
      engine::Debug::LogError("remote config default \"" + key + "\": data type " + engine::EnumName(dataType, "?") +
                              " cannot be cached; skipped");
  }
}

// Each constructor sets dataType together with its matching field; SetDefaults and SavePlayerPref
// choose by dataType, so changing one without the other would hand over an unset default.
RemoteConfigDefaultByKey::RemoteConfigDefaultByKey(RemoteConfigKey k, int v) : key(k) {
  dataType = DataType::Int;
  defaultInt = v;
}
RemoteConfigDefaultByKey::RemoteConfigDefaultByKey(RemoteConfigKey k, const std::string& v) : key(k) {
  dataType = DataType::String;
  defaultString = v;
}
// A string literal would convert to bool ahead of std::string, so the const char* overload must
// stay for literals to become String entries.
RemoteConfigDefaultByKey::RemoteConfigDefaultByKey(RemoteConfigKey k, bool v) : key(k) {
  dataType = DataType::Boolean;
  defaultBoolean = v;
}
RemoteConfigDefaultByKey::RemoteConfigDefaultByKey(RemoteConfigKey k, float v) : key(k) {
  dataType = DataType::Float;
  defaultFloat = v;
}
RemoteConfigDefaultByString::RemoteConfigDefaultByString(std::string k, int v) : key(std::move(k)) {
  dataType = DataType::Int;
  defaultInt = v;
}
RemoteConfigDefaultByString::RemoteConfigDefaultByString(std::string k, float v) : key(std::move(k)) {
  dataType = DataType::Float;
  defaultFloat = v;
}
RemoteConfigDefaultByString::RemoteConfigDefaultByString(std::string k, const std::string& v) : key(std::move(k)) {
  dataType = DataType::String;
  defaultString = v;
}
RemoteConfigDefaultByString::RemoteConfigDefaultByString(std::string k, bool v) : key(std::move(k)) {
  dataType = DataType::Boolean;
  defaultBoolean = v;
}

// This template is defined in the source file, so it can be instantiated only here. A derived
// entry type reflected elsewhere would need the definition moved to the header.
template <typename T>
void BaseRemoteConfigDefault::ReflectBase(engine::TypeBuilder<T>& t) {
  t.Field("dataType", &T::dataType)
      .Field("defaultString", &T::defaultString)
      .Field("defaultInt", &T::defaultInt)
      .Field("defaultFloat", &T::defaultFloat)
      .Field("defaultBoolean", &T::defaultBoolean)
      .Field("jsonTextAsset", &T::jsonTextAsset);
}

// The key is reflected per class because its type differs: an enum here, free text in
// RemoteConfigDefaultByString.
void RemoteConfigDefaultByKey::Reflect(engine::TypeBuilder<RemoteConfigDefaultByKey>& t) {
  t.Field("key", &RemoteConfigDefaultByKey::key);
  ReflectBase(t);
}
void RemoteConfigDefaultByString::Reflect(engine::TypeBuilder<RemoteConfigDefaultByString>& t) {
  t.Field("key", &RemoteConfigDefaultByString::key);
  ReflectBase(t);
}

}  // namespace sdk
