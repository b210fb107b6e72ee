#pragma once
// Per-app vendor keys and ids (mediation SDK key, ad units, test devices,
// attribution key and app id, social app id). They come from a settings file
// ("<data folder>/vendor-settings.json" unless another path is given), never
// from code, and are logged only masked.
#include <map>
#include <string>
#include <vector>

namespace platform {

struct VendorSettings {
  std::string mediationSdkKey;
  std::map<std::string, std::string> adUnits;  // by format: banner, mrec, interstitial, rewarded, appOpen, nativeBanner
  std::vector<std::string> testDeviceIds;
  std::string attributionDevKey;
  std::string attributionAppId;
  std::string socialAppId;

  std::string AdUnit(const std::string& format) const;

  static std::string DefaultPath();
  // A missing file gives empty settings and a warning; an unreadable one an
  // error saying why, a malformed one an error naming the file and field (or
  // the position, never the text); both give empty settings.
  static VendorSettings Load(const std::string& path = {});
};

}  // namespace platform
