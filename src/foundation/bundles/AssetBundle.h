#pragma once
// Content bundles: zip archives of packaged files (templates ".json",
// pictures ".png"/".jpg", sounds ".wav", texts) that are downloaded, checked
// against their published SHA-256 and kept in a cache under the data folder.
//
// An archive is opened only when every entry name is a plain relative path
// (no "..", no absolute or drive names, no backslashes) and no entry is a
// link, and when its sizes stay within the limits below. Assets are read
// from the archive on demand; nothing is extracted to disk.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class Prefab;
class Sprite;
class AudioClip;
class Texture2D;
}  // namespace engine

namespace game {

class AssetBundle {
 public:
  static constexpr uint64_t kMaxEntryBytes = 64ull << 20;
  static constexpr uint64_t kMaxTotalBytes = 512ull << 20;
  static constexpr int64_t kMaxEntries = 10000;

  ~AssetBundle();
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  // Opens the archive held in `bytes` as the bundle `name` and registers it
  // as loaded. Null, with the reason in `error`, when the bytes are not a zip
  // archive or an entry is unsafe.
  static std::shared_ptr<AssetBundle> Open(std::string bytes, const std::string& name, std::string* error = nullptr);
  // The checks of Open without opening: empty when the archive is safe.
  static std::string Check(const std::string& bytes);

  const std::string& name() const { return m_Name; }
  bool isLoaded() const { return m_Loaded; }
  // Entry paths without their extension ("Popups/PopupHint").
  std::vector<std::string> GetAllAssetNames() const;
  bool Contains(const std::string& assetName) const;

  // The asset named `assetName` (its entry path without the extension, or
  // only the file name without it) of the kind T; null when the bundle has
  // no such asset or it does not decode (one error line naming the entry).
  template <typename T>
  std::shared_ptr<T> LoadAsset(const std::string& assetName) {
    return std::dynamic_pointer_cast<T>(LoadAs(Kind<T>(), assetName));
  }

  // Unloads the bundle. With `unloadAllLoadedObjects` the assets it served
  // are forgotten too; objects that still hold them keep their copies.
  void Unload(bool unloadAllLoadedObjects);

  static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
  static void UnloadAllAssetBundles(bool unloadAllObjects);

 private:
  enum class AssetKind { Prefab, Sprite, Texture, Audio, Text };
  template <typename T>
  static AssetKind Kind();
  AssetBundle() = default;
  std::shared_ptr<engine::Asset> LoadAs(AssetKind kind, const std::string& assetName);
  std::optional<std::string> ReadEntry(int64_t index, std::string* error);

  std::string m_Name;
  std::shared_ptr<const std::string> m_Bytes;  // the archive, read by m_Zip
  void* m_Zip = nullptr;
  bool m_Loaded = false;
  // Asset name -> entry index, for the full name and for the file name.
  std::multimap<std::string, int64_t> m_Index;
  std::vector<std::string> m_EntryNames;
  // Assets already read, by kind and entry.
  std::map<std::pair<int, int64_t>, std::shared_ptr<engine::Asset>> m_Assets;
};

template <>
inline AssetBundle::AssetKind AssetBundle::Kind<engine::Prefab>() {
  return AssetKind::Prefab;
}
template <>
inline AssetBundle::AssetKind AssetBundle::Kind<engine::Sprite>() {
  return AssetKind::Sprite;
}
template <>
inline AssetBundle::AssetKind AssetBundle::Kind<engine::Texture2D>() {
  return AssetKind::Texture;
}
template <>
inline AssetBundle::AssetKind AssetBundle::Kind<engine::AudioClip>() {
  return AssetKind::Audio;
}
template <>
inline AssetBundle::AssetKind AssetBundle::Kind<engine::TextAsset>() {
  return AssetKind::Text;
}

}  // namespace game
