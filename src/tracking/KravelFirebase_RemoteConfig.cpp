#include "tracking/KravelFirebase_RemoteConfig.h"

#include "sdk/core/RemoteConfigHelper.h"

namespace tracking {

std::string KravelFirebase_RemoteConfig::GetConfigString(const std::string& key, const std::string& defaultValue) {
  std::string v = sdk::RemoteConfigHelper::GetValueString(key);
  return v.empty() ? defaultValue : v;
}

double KravelFirebase_RemoteConfig::GetConfigDouble(const std::string& key, double defaultValue) {
  double v = sdk::RemoteConfigHelper::GetValueDouble(key);
  return v == 0.0 ? defaultValue : v;
}

int64_t KravelFirebase_RemoteConfig::GetConfigInt(const std::string& key, int defaultValue) {
  int64_t v = sdk::RemoteConfigHelper::GetValueInt(key, 0);
  return v == 0 ? defaultValue : v;
}

std::vector<std::string> KravelFirebase_RemoteConfig::GetEnableLanguages() {
  std::string text = GetConfigString(LANGUAGES_ENABLE, "en");
  std::vector<std::string> out;
  if (text.empty()) return out;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

}  // namespace tracking
