/*
 * Turns the packaged JSON into a BuildConfigs object and keeps one shared copy for the run. A
 * loader registered for .json files builds the object field by field, and NullableInstance loads
 * it on first use and then lays the vendor settings over it. Text that cannot be read or parsed
 * yields no object, while a single bad field is only logged.
 */
#include "foundation/application/BuildConfigs.h"

#include <nlohmann/json.hpp>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "platform/VendorSettings.h"

namespace game {

namespace {
std::shared_ptr<BuildConfigs> g_Instance;
bool g_Loaded = false;

// Copies one field if it is present. An absent key is silent and leaves out at its default. A
// value that cannot be converted, such as text where a number is expected, throws before the
// assignment, so out keeps its default there too.
template <typename T>
void Get(const nlohmann::json& j, const char* key, T& out, const std::string& file) {
  auto it = j.find(key);
  if (it == j.end()) return;
  try {
    out = it->get<T>();
  } catch (const std::exception&) {
    engine::Debug::LogError("BuildConfigs " + file + ": field \"" + key + "\" has the wrong type");
  }
}

bool AddBuildConfigsLoader() {
  engine::Resources::RegisterLoader<BuildConfigs>(
      {".json"}, [](const std::string& file, const std::string&) -> std::shared_ptr<engine::Asset> {
        std::string text;
        if (!engine::ReadFile(file, text)) {
          engine::Debug::LogError("BuildConfigs: cannot read " + file);
          return nullptr;
        }
        nlohmann::json j;
        try {
          j = nlohmann::json::parse(text);
        } catch (const std::exception& e) {
          engine::Debug::LogError("BuildConfigs " + file + ": " + e.what());
          return nullptr;
        }
        if (!j.is_object()) {
          engine::Debug::LogError("BuildConfigs " + file + ": expected a JSON object");
          return nullptr;
        }
        auto c = std::make_shared<BuildConfigs>();
        // Unknown names are reported but do not stop the load. A new field needs both an entry in
        // this list and a Get call below. Vendor keys and ad units are not listed, so writing them
        // in the JSON only produces this error.
        for (auto& [k, v] : j.items()) {
          static const char* known[] = {"CONFIG_VERSION", "CLIENT_VERSION", "BUILD_NUMBER", "URL_DISCORD", "URL_FANPAGE",
                                        "URL_STORE_IOS", "m_BannerPosition", "m_MRECBannerPosition", "ASSET_SERVER",
                                        "TEST_MODE_ACCESS_CODE"};
          bool ok = false;
          for (auto* n : known) ok = ok || k == n;
          if (!ok) engine::Debug::LogError("BuildConfigs " + file + ": unknown field \"" + k + "\"");
        }
        Get(j, "CONFIG_VERSION", c->CONFIG_VERSION, file);
        Get(j, "CLIENT_VERSION", c->CLIENT_VERSION, file);
        Get(j, "BUILD_NUMBER", c->BUILD_NUMBER, file);
        Get(j, "URL_DISCORD", c->URL_DISCORD, file);
        Get(j, "URL_FANPAGE", c->URL_FANPAGE, file);
        Get(j, "URL_STORE_IOS", c->URL_STORE_IOS, file);
        Get(j, "ASSET_SERVER", c->ASSET_SERVER, file);
        Get(j, "TEST_MODE_ACCESS_CODE", c->TEST_MODE_ACCESS_CODE, file);
        // The position is read as text first. A missing, empty or non-text value leaves s empty
        // and gives Bottom; any other text has to be one of the enum's registered names.
        for (auto [key, field] : {std::pair{"m_BannerPosition", &c->m_BannerPosition},
                                  std::pair{"m_MRECBannerPosition", &c->m_MRECBannerPosition}}) {
          std::string s;
          Get(j, key, s, file);
          if (s.empty()) *field = AdBannerPosition::Bottom;
          else if (!engine::EnumFromName(s, *field))
            engine::Debug::LogError("BuildConfigs " + file + ": field \"" + key + "\" must be Top or Bottom");
        }
        return c;
      });
  return true;
}
}  // namespace

std::shared_ptr<BuildConfigs> BuildConfigs::NullableInstance() {
  if (!g_Loaded) {
    // Set before the load, so a missing asset is looked up and reported once and later calls
    // return null without trying again.
    g_Loaded = true;
    g_Instance = engine::Resources::Load<BuildConfigs>("BuildConfigs");
    if (g_Instance) {
      // Vendor keys and ad units are settings of the install, never packaged.
      auto v = platform::VendorSettings::Load();
      // These assignments replace whatever the fields held, and they run once per load, so a later
      // change to the vendor settings shows only after ResetInstance.
      g_Instance->AppsFlyerDevKey = v.attributionDevKey;
      g_Instance->AppsFlyerAppID = v.attributionAppId;
      g_Instance->MaxInterAndroid = v.AdUnit("interstitial");
      g_Instance->MaxRewardAndroid = v.AdUnit("rewarded");
      g_Instance->MaxBannerAndroid = v.AdUnit("banner");
      g_Instance->MaxBannerMRECAndroid = v.AdUnit("mrec");
      g_Instance->MaxAppOpenAndroid = v.AdUnit("appOpen");
    }
  }
  return g_Instance;
}

// Clearing both makes the next NullableInstance call load again. Callers still holding the old
// pointer keep the old object.
void BuildConfigs::ResetInstance() {
  g_Instance.reset();
  g_Loaded = false;
}

}  // namespace game

namespace game {
// Called by the layer's type registration.
void RegisterBuildConfigsLoader() { AddBuildConfigsLoader(); }
}  // namespace game
