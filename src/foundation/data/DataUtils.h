#pragma once
// Key names of the data service's stored identity, and a key list helper.
#include <map>
#include <string>
#include <vector>

namespace game {

struct DataUtils {
  static constexpr const char* PREF_PLAYER_ID = "dataservice_player_id";
  static constexpr const char* PREF_DEVICE_ID = "dataservice_device_id";
  static constexpr const char* PREF_TOKEN = "dataservice_token";

  // The dictionary's keys as a new list, in key order.
  static std::vector<std::string> GetKeys(const std::map<std::string, float>& obj) {
    std::vector<std::string> keys;
    keys.reserve(obj.size());
    for (auto& [k, v] : obj) keys.push_back(k);
    return keys;
  }
};

}  // namespace game
