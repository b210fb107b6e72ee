/*
 * Ties the last good version number saved for a bundle to that bundle's entry in the disk cache,
 * so a bundle counts as cached only when both agree.
 */
#include "foundation/bundles/AssetBundleModel.h"

#include "engine/core/PlayerPrefs.h"

namespace game {

AssetBundleModel::AssetBundleModel(std::string name, std::string group, std::string url, int versionCode,
                                   bool canDownloadLater)
    : m_Name(std::move(name)),
      m_Group(std::move(group)),
      m_URL(std::move(url)),
      m_VersionCode(versionCode),
      m_CanDownloadLater(canDownloadLater) {}

int AssetBundleModel::GetLastAvailableVersionCode() const { return engine::PlayerPrefs::GetInt(Key(m_Name), -1); }

void AssetBundleModel::SaveLastAvailableVersionCode() const {
  engine::PlayerPrefs::SetInt(Key(m_Name), m_VersionCode);
  engine::PlayerPrefs::Save();
}

bool AssetBundleModel::IsCached() const {
  // The saved number is compared first: a bundle that was never saved reads as -1, and a mismatch
  // is answered without touching the disk.
  if (GetLastAvailableVersionCode() != m_VersionCode) return false;
  return BundleCache::IsVersionCached(GetCacheFormat());
}

CachedAssetBundle AssetBundleModel::GetCacheFormat(const std::string& bundleName, const std::string& url) {
  return BundleCache::Entry(bundleName, url);
}

void AssetBundleModel::ClearCache() const { BundleCache::ClearAllCachedVersions(m_Name); }

}  // namespace game
