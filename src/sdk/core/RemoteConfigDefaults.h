#pragma once
// Default entries of remote-configuration keys: a typed built-in default,
// plus the last fetched remote value cached in the key-value store under
// "remote_value_" + key.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "sdk/core/RemoteConfigKey.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace sdk {

// Kinds of default entries. The remote-config layer handles the first five;
// the others are a set-up error wherever an entry is handed over or cached.
enum class DataType { String = 0, Int = 1, Float = 2, Boolean = 3, Json = 4, Vector2 = 5, Vector3 = 6, Point = 7, Point3 = 8 };
ENGINE_ENUM(DataType, {DataType::String, "String"}, {DataType::Int, "Int"}, {DataType::Float, "Float"},
            {DataType::Boolean, "Boolean"}, {DataType::Json, "Json"}, {DataType::Vector2, "Vector2"},
            {DataType::Vector3, "Vector3"}, {DataType::Point, "Point"}, {DataType::Point3, "Point3"})

class BaseRemoteConfigDefault {
 public:
  virtual ~BaseRemoteConfigDefault() = default;

  DataType dataType = DataType::String;
  std::string defaultString;
  int defaultInt = 0;
  float defaultFloat = 0;
  bool defaultBoolean = false;
  std::shared_ptr<engine::TextAsset> jsonTextAsset;  // for Json entries

  virtual std::string GetKey() const = 0;

  const std::string& DefaultStringValue() const { return defaultString; }
  int64_t DefaultLongValue() const { return defaultInt; }
  double DefaultDoubleValue() const { return defaultFloat; }
  bool DefaultBooleanValue() const { return defaultBoolean; }
  const std::string& StringValue() const { return defaultString; }
  int64_t LongValue() const { return defaultInt; }
  double DoubleValue() const { return defaultFloat; }
  bool BooleanValue() const { return defaultBoolean; }

  std::string PlayerPrefKey() const { return "remote_value_" + GetKey(); }

  // With `useCache` and a cached value in the store: the cached value;
  // otherwise the built-in default.
  int GetDefaultInt(bool useCache) const;
  bool GetDefaultBoolean(bool useCache) const;
  float GetDefaultFloat(bool useCache) const;
  std::string GetDefaultString(bool useCache) const;

  // Caches the active remote value under PlayerPrefKey: only after a
  // successful fetch and when the remote text is not empty. Json entries are
  // not cached; an unsupported data type is logged and skipped.
  void SavePlayerPref() const;

 protected:
  template <typename T>
  static void ReflectBase(engine::TypeBuilder<T>& t);
};

class RemoteConfigDefaultByKey : public BaseRemoteConfigDefault {
 public:
  RemoteConfigKey key = RemoteConfigKey::start_level_show_interstitial;

  RemoteConfigDefaultByKey() = default;
  RemoteConfigDefaultByKey(RemoteConfigKey k, int v);
  RemoteConfigDefaultByKey(RemoteConfigKey k, const std::string& v);
  RemoteConfigDefaultByKey(RemoteConfigKey k, const char* v) : RemoteConfigDefaultByKey(k, std::string(v)) {}
  RemoteConfigDefaultByKey(RemoteConfigKey k, bool v);
  RemoteConfigDefaultByKey(RemoteConfigKey k, float v);

  std::string GetKey() const override { return engine::EnumName(key); }
  static void Reflect(engine::TypeBuilder<RemoteConfigDefaultByKey>& t);
};

class RemoteConfigDefaultByString : public BaseRemoteConfigDefault {
 public:
  std::string key;

  RemoteConfigDefaultByString() = default;
  RemoteConfigDefaultByString(std::string k, int v);
  RemoteConfigDefaultByString(std::string k, float v);
  RemoteConfigDefaultByString(std::string k, const std::string& v);
  RemoteConfigDefaultByString(std::string k, const char* v) : RemoteConfigDefaultByString(std::move(k), std::string(v)) {}
  RemoteConfigDefaultByString(std::string k, bool v);

  std::string GetKey() const override { return key; }
  static void Reflect(engine::TypeBuilder<RemoteConfigDefaultByString>& t);
};

}  // namespace sdk
