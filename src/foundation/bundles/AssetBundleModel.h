#pragma once
// One content bundle: name, group, address, version and cache entry, and the
// last version of it that was downloaded and opened successfully
// (key "last_version_" + name, -1 when absent).
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/bundles/AssetBundle.h"
#include "foundation/bundles/BundleCache.h"

namespace game {

class AssetBundleModel {
 public:
  std::string m_Name;
  std::string m_Group;
  std::string m_URL;
  int m_VersionCode = 1;
  bool m_NeedUpdate = true;
  std::shared_ptr<AssetBundle> m_AssetBundle;
  int64_t m_FileSize = 0;
  bool m_CanDownloadLater = false;

  AssetBundleModel(std::string name, std::string group, std::string url, int versionCode,
                   bool canDownloadLater = false);

  static std::string Key(const std::string& name) { return "last_version_" + name; }
  int GetLastAvailableVersionCode() const;
  // Stores m_VersionCode as the last good version and saves the store.
  void SaveLastAvailableVersionCode() const;
  // The last good version is this version and its cache entry is present.
  bool IsCached() const;
  CachedAssetBundle GetCacheFormat() const { return GetCacheFormat(m_Name, m_URL); }
  static CachedAssetBundle GetCacheFormat(const std::string& bundleName, const std::string& url);
  // Clears every cached version of the bundle's name.
  void ClearCache() const;
};

}  // namespace game
