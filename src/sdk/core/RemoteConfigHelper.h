#pragma once
// Typed getters of remote-configuration values. Each returns the remote
// value when a fetch has finished and the remote text is not empty; else the
// key's default entry (its cached "remote_value_" value, else its built-in
// default); else the caller's default (text keys also try the bare cache).
// The default entries are found through the analytics service registered in
// the kernel; before the kernel has it, every key reads as having no entry.
#include <cstdint>
#include <string>

#include "sdk/core/RemoteConfigKey.h"

namespace sdk {

class SharedRemoteConfigController;

class RemoteConfigHelper {
 public:
  static int64_t GetValueInt(RemoteConfigKey key, int64_t defaultValue = 0);
  static double GetValueDouble(RemoteConfigKey key);
  static bool GetValueBoolean(RemoteConfigKey key, bool defaultValue = false);
  // Takes the remote text only after a successful fetch (not after a failed one).
  static std::string GetValueString(RemoteConfigKey key, bool log = true);

  static int64_t GetValueInt(const std::string& key, int defaultValue = 0);
  static double GetValueDouble(const std::string& key);
  static bool GetValueBoolean(const std::string& key);
  static std::string GetValueString(const std::string& key);
  static int64_t GetValueInt(const char* key, int defaultValue = 0) { return GetValueInt(std::string(key), defaultValue); }
  static double GetValueDouble(const char* key) { return GetValueDouble(std::string(key)); }
  static bool GetValueBoolean(const char* key) { return GetValueBoolean(std::string(key)); }
  static std::string GetValueString(const char* key) { return GetValueString(std::string(key)); }

  // A fetch has finished and the remote text of key is not empty.
  static bool HasKey(const std::string& key);

  // The controller whose default entries the getters use (null before the
  // kernel has the analytics service).
  static SharedRemoteConfigController* Controller();
};

// A 64-bit value narrowed for a 32-bit caller: clamped to the int range, never wrapped.
int ClampToInt(int64_t v);

}  // namespace sdk
