/*
 * Reads one JSON settings file into a plain struct that callers then query for ad units by format.
 * Loading runs in fixed stages: read the text, parse it, check the field names, then copy the
 * values. A failure at any stage is logged and yields an empty struct, so callers get either the
 * whole file or nothing and need no exception handling.
 */
#include "platform/VendorSettings.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/FileIO.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "platform/EventLog.h"
#include "platform/Files.h"
#include "engine/ui/Mask.h"

namespace platform {

std::string VendorSettings::AdUnit(const std::string& format) const {
  // A format without an entry gives an empty string, the same answer as an entry whose value is
  // empty.
  auto it = adUnits.find(format);
  return it == adUnits.end() ? std::string() : it->second;
}

std::string VendorSettings::DefaultPath() {
  return (std::filesystem::path(engine::Application::persistentDataPath()) / "vendor-settings.json").string();
}

VendorSettings VendorSettings::Load(const std::string& pathIn) {
  std::string path = pathIn.empty() ? DefaultPath() : pathIn;
  std::string text, why;
  if (!engine::ReadFile(path, text, &why)) {
    // The reason text only picks the log level; both cases return empty settings.
    if (why == "not found") engine::Debug::LogWarning("Vendor settings " + path + " not found: no keys or ad units");
    else engine::Debug::LogError("Vendor settings " + path + " cannot be read (" + why + "): no keys or ad units");
    return {};
  }
  // The file holds keys: errors give the position, never the text.
  nlohmann::json j;
  if (!engine::ParseJsonText(text, path, j, why)) {
    engine::Debug::LogError("Vendor settings " + why + ": no keys or ad units");
    return {};
  }
  // Tracks the key being handled so that the catch block can name it. It is still empty when the
  // top-level check throws, hence the "(top level)" fallback there.
  std::string field;
  try {
    if (!j.is_object()) throw std::runtime_error("the top level must be an object");
    VendorSettings s;
    // An absent key leaves the member empty; a value that is not a string throws and rejects the
    // whole file.
    auto str = [&](const char* key, std::string& out) {
      field = key;
      if (j.contains(key)) out = j.at(key).get<std::string>();
    };
    // Names are checked before values are copied, so a misspelt key fails the load rather than
    // being ignored. A new setting must be added to this list as well as read below.
    for (auto& [k, v] : j.items()) {
      field = k;
      static const char* known[] = {"mediationSdkKey", "adUnits", "testDeviceIds", "attributionDevKey",
                                    "attributionAppId", "socialAppId"};
      if (std::find_if(std::begin(known), std::end(known), [&](const char* n) { return k == n; }) == std::end(known))
        throw std::runtime_error("not a known field");
    }
    str("mediationSdkKey", s.mediationSdkKey);
    str("attributionDevKey", s.attributionDevKey);
    str("attributionAppId", s.attributionAppId);
    str("socialAppId", s.socialAppId);
    if (j.contains("adUnits")) {
      for (auto& [k, v] : j.at("adUnits").items()) {
        // With {"adUnits": {"banner": 7}} the conversion throws and the log names
        // 'adUnits.banner'. Format names themselves are not checked.
        field = "adUnits." + k;
        s.adUnits[k] = v.get<std::string>();
      }
    }
    field = "testDeviceIds";
    if (j.contains("testDeviceIds")) s.testDeviceIds = j.at("testDeviceIds").get<std::vector<std::string>>();
    engine::Debug::Log("Vendor settings " + path + " loaded (mediation key " + Mask(s.mediationSdkKey) +
                       ", attribution key " + Mask(s.attributionDevKey) + ", " + std::to_string(s.adUnits.size()) +
                       " ad units)");
    return s;
  } catch (const std::exception& e) {
    engine::Debug::LogError("Vendor settings " + path + ": field '" + (field.empty() ? "(top level)" : field) +
                            "': " + e.what());
    return {};
  }
}

}  // namespace platform
