#pragma once
// Packaged resources by resource path ("Prefabs/UI/Popup", "Data/LevelsPack"),
// loaded from the assets folder by the loader registered for each type, and
// cached. UnloadUnusedAssets drops what nothing else holds.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  std::string path;  // resource path it was loaded by
};

// A text file ("*.txt", "*.json", "*.csv").
class TextAsset : public Asset {
 public:
  std::string text;
};

class Resources {
 public:
  using Loader = std::function<std::shared_ptr<Asset>(const std::string& file, const std::string& resourcePath)>;

  // A loader for T from files with one of `extensions` (".png"); it returns
  // null after logging an error naming the file when the file is bad.
  template <typename T>
  static void RegisterLoader(std::vector<std::string> extensions, Loader loader) {
    AddLoader(typeid(T), std::move(extensions), std::move(loader));
  }

  // The T at a resource path (no extension), cached; null (and one error line) when missing or bad.
  template <typename T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::dynamic_pointer_cast<T>(LoadAs(typeid(T), path, true));
  }
  // Like Load, without an error line when the resource does not exist.
  template <typename T>
  static std::shared_ptr<T> TryLoad(const std::string& path) {
    return std::dynamic_pointer_cast<T>(LoadAs(typeid(T), path, false));
  }
  // Every resource of type T directly in `folder`, by file name order.
  template <typename T>
  static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& p : ListFolder(typeid(T), folder))
      if (auto a = std::dynamic_pointer_cast<T>(LoadAs(typeid(T), p, true))) out.push_back(std::move(a));
    return out;
  }

  // Whether a file exists for the resource path with any registered
  // extension (or exactly).
  static bool Exists(const std::string& path);
  // The file a resource of this type would load from ("" when none).
  static std::string FileFor(std::type_index type, const std::string& path);
  // Resource paths of the T resources directly in `folder`, by file name.
  static std::vector<std::string> ListFolder(std::type_index type, const std::string& folder);

  // Drops the cached assets nothing else holds.
  static void UnloadUnusedAssets();
  // Drops every cached asset (holders keep theirs).
  static void ClearCache();
  // The number of cached assets.
  static size_t cachedCount();

  // Caches an asset made in code under a path (procedural resources).
  static void Put(std::type_index type, const std::string& path, std::shared_ptr<Asset> asset);

  // Load by run-time type (template fields use it).
  static std::shared_ptr<Asset> LoadAs(std::type_index type, const std::string& path, bool reportMissing);

 private:
  static void AddLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);
};

}  // namespace engine
