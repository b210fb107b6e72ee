#pragma once
// The game's reader of remote-configuration values, over the SDK's typed
// getters. A remote 0, 0.0 or empty text counts as absent: the caller's
// default is returned, so a remote 0 can never switch a setting off.
// Reads live on every call; main thread only; never throws.
//
//   int maxLevel = sdk::ClampToInt(tracking::KravelFirebase_RemoteConfig::GetConfigInt("max_level", 96));
#include <cstdint>
#include <string>
#include <vector>

namespace tracking {

class KravelFirebase_RemoteConfig {
 public:
  static constexpr const char* AUTO_CHECK_LANGUAGE = "auto_check_language";
  static constexpr const char* LANGUAGES_ENABLE = "languages_enable";

  // The remote text; defaultValue when it is empty.
  static std::string GetConfigString(const std::string& key, const std::string& defaultValue);
  // The remote number; defaultValue when it is exactly 0.
  static double GetConfigDouble(const std::string& key, double defaultValue);
  // The remote integer (64-bit); defaultValue when it is 0. Callers keeping
  // it in 32 bits narrow it with sdk::ClampToInt.
  static int64_t GetConfigInt(const std::string& key, int defaultValue);
  // "languages_enable" ("en" when empty) split at every "," without
  // trimming; empty pieces are kept.
  static std::vector<std::string> GetEnableLanguages();
};

}  // namespace tracking
