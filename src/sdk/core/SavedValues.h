#pragma once
// Typed values kept in the engine's key-value store. Plain saved values bind
// one key; remote-backed values copy the fetched remote value of their key
// into the store whenever it differs, so later runs read it before their own
// fetch completes. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "sdk/core/RemoteConfigKey.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace sdk {

// Extra SDK store keys; a PlayerPrefInt built from one uses "extra_" + its name.
enum class PlayerPrefEnum { test_device_id = 0, cache_consent_admob = 1, level_difficulty = 2, played = 3,
                            current_placement = 4, passed_level = 5 };
ENGINE_ENUM(PlayerPrefEnum, {PlayerPrefEnum::test_device_id, "test_device_id"},
            {PlayerPrefEnum::cache_consent_admob, "cache_consent_admob"},
            {PlayerPrefEnum::level_difficulty, "level_difficulty"}, {PlayerPrefEnum::played, "played"},
            {PlayerPrefEnum::current_placement, "current_placement"}, {PlayerPrefEnum::passed_level, "passed_level"})

class PlayerPrefInt {
 public:
  engine::Delegate<int> OnChanged;

  PlayerPrefInt() = default;
  // Binds to the key; writes nothing.
  explicit PlayerPrefInt(std::string name);
  // Writes defaultValue when the key is absent, then binds.
  PlayerPrefInt(std::string name, int defaultValue);
  explicit PlayerPrefInt(PlayerPrefEnum e);

  int Value() const;
  // Stores and raises OnChanged only when the value differs.
  void SetValue(int v);
  bool BoolValue() const { return Value() != 0; }
  void SetBoolValue(bool v);
  bool HasKey() const;
  const std::string& name() const { return _name; }

 private:
  std::string _name;
};

class PlayerPrefLong {
 public:
  engine::Delegate<int64_t> OnChanged;
  // Reads the stored decimal text once; a text that is not a number is
  // logged and reads as 0.
  explicit PlayerPrefLong(std::string name);
  int64_t Value() const { return _currentValue; }
  void SetValue(int64_t v);

 private:
  int64_t _currentValue = 0;
  std::string _name;
};

class PlayerPrefString {
 public:
  PlayerPrefString(std::string name, std::string defaultValue);
  std::string Value() const;
  void SetValue(const std::string& v);
  bool Exist() const;
  void Clear();

 private:
  std::string _name;
  std::string _default;
};

class PlayerPrefListInt {
 public:
  std::vector<int> defaultValue;
  std::string key;

  PlayerPrefListInt() = default;
  PlayerPrefListInt(std::string key, std::vector<int> value);
  const std::vector<int>& Current() const { return m_Current; }
  // The stored list, parsed anew (Current is not touched).
  std::vector<int> Get() const;
  int Count() const { return static_cast<int>(m_Current.size()); }
  bool Contains(int v) const;
  void Add(int add);
  bool AddDistinct(int add);
  void Remove(int remove);
  void RemoveAll(int remove);
  void Clear();
  void Save();
  static void Reflect(engine::TypeBuilder<PlayerPrefListInt>& t);

 private:
  std::vector<int> m_Current;
};

class PlayerPrefRemoteInt {
 public:
  std::string key;
  int value = 0;
  PlayerPrefRemoteInt() = default;
  PlayerPrefRemoteInt(RemoteConfigKey k, int def) : key(engine::EnumName(k)), value(def) {}
  PlayerPrefRemoteInt(std::string k, int def) : key(std::move(k)), value(def) {}
  int SavedData() const;
  void SetSavedData(int v);
  int Value();
  static void Reflect(engine::TypeBuilder<PlayerPrefRemoteInt>& t);
};

class PlayerPrefRemoteString {
 public:
  std::string key;
  std::string value;
  PlayerPrefRemoteString() = default;
  PlayerPrefRemoteString(RemoteConfigKey k, std::string def) : key(engine::EnumName(k)), value(std::move(def)) {}
  PlayerPrefRemoteString(std::string k, std::string def) : key(std::move(k)), value(std::move(def)) {}
  std::string SavedData() const;
  void SetSavedData(const std::string& v);
  std::string Value();
  std::string DefaultValueWhenEmpty();
  static void Reflect(engine::TypeBuilder<PlayerPrefRemoteString>& t);
};

class PlayerPrefRemoteBool {
 public:
  std::string key;
  bool value = false;
  PlayerPrefRemoteBool() = default;
  PlayerPrefRemoteBool(RemoteConfigKey k, bool def) : key(engine::EnumName(k)), value(def) {}
  PlayerPrefRemoteBool(std::string k, bool def) : key(std::move(k)), value(def) {}
  bool SavedData() const;
  void SetSavedData(bool v);
  bool Value();
  static void Reflect(engine::TypeBuilder<PlayerPrefRemoteBool>& t);
};

class PlayerPrefRemoteFloat {
 public:
  std::string key;
  float value = 0;
  PlayerPrefRemoteFloat() = default;
  PlayerPrefRemoteFloat(RemoteConfigKey k, float def) : key(engine::EnumName(k)), value(def) {}
  PlayerPrefRemoteFloat(std::string k, float def) : key(std::move(k)), value(def) {}
  float SavedData() const;
  void SetSavedData(float v);
  float Value();
  static void Reflect(engine::TypeBuilder<PlayerPrefRemoteFloat>& t);
};

class PlayerPrefRemoteArrayInt {
 public:
  std::vector<int> defaultValue;
  std::string key;
  PlayerPrefRemoteArrayInt() = default;
  PlayerPrefRemoteArrayInt(RemoteConfigKey k, std::vector<int> def)
      : defaultValue(std::move(def)), key(engine::EnumName(k)) {}
  PlayerPrefRemoteArrayInt(std::string k, std::vector<int> def) : defaultValue(std::move(def)), key(std::move(k)) {}
  // The saved list (blanks around the numbers allowed); a saved text that
  // does not read gives the default list and one error naming the key.
  std::vector<int> SavedData() const;
  // Copies in the remote text only after a successful fetch, and only when
  // it reads as a list; otherwise one error names the key and the saved
  // values stay.
  std::vector<int> Value();
  static void Reflect(engine::TypeBuilder<PlayerPrefRemoteArrayInt>& t);

 private:
  void ReportBadList(const std::string& text, bool remote) const;
  mutable std::string m_ReportedText;
};

// Comma-separated lists of numbers, written and read without locale.
class QuernoSerializationExtensions {
 public:
  static std::string ToString(const std::vector<int>& list);
  static std::string ToString(const std::vector<float>& list);
  // Blanks around a number are allowed. Empty text gives an empty list; a bad
  // part logs "Parse err" and gives an empty list.
  static std::vector<int> ListIntFromString(const std::string& text);
  // Any failure, also an empty text, logs "Parse err" and gives an empty list.
  static std::vector<float> ListFloatFromString(const std::string& text);
  // "k:v,k:v"; a malformed pair or repeated key is logged and gives an empty map.
  static std::vector<std::pair<int, int>> DictIntFromString(const std::string& text);
  static std::vector<std::pair<int, float>> DictFloatFromString(const std::string& text);
  // Drops every whitespace character.
  static std::string RemoveWhiteSpace(const std::string& text);
};

}  // namespace sdk
