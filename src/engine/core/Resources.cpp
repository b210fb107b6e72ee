/*
 * Turns a resource type and path into a shared asset. A path is first confined to the assets
 * folder, then matched to a file through the suffixes registered for the type, read by that type's
 * loader and kept in a cache. Loaders and cache sit in one process-wide state, so a type's loader
 * has to be registered before its files can be loaded or listed. Assets put in from code enter the
 * same cache and skip the file steps.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {
// The order of the extensions is a priority: FindFile takes the first one that names a file.
struct LoaderEntry {
  std::vector<std::string> extensions;
  Resources::Loader load;
};
struct State {
  std::map<std::type_index, LoaderEntry> loaders;
  // The type is part of the key, so one path can hold a separate asset for each type.
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
};
// Built on first use, so a registration made during static initialization finds the maps already
// constructed.
State& S() {
  static State s;
  return s;
}
// The error_code overload turns a missing or unreadable path into false instead of an exception.
bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Where a resource path lies under the assets folder. A path that could
// lead out of it (absolute, or with a ".." part) is refused with one error
// line naming it.
bool Locate(const char* caller, const std::string& path, fs::path& out) {
  fs::path rel(path);
  bool escapes = rel.has_root_name() || rel.has_root_directory();
  // Compares whole path parts, so "a/../b" is refused although it would stay inside, while "a..b"
  // passes.
  for (const auto& part : rel) escapes = escapes || part == "..";
  if (escapes) {
    Debug::LogError(std::string(caller) + "(\"" + path +
                    "\"): refused: a resource path stays inside the assets folder (no \"..\", not absolute)");
    return false;
  }
  out = fs::path(Application::assetsPath()) / rel;
  return true;
}

// The file for a resource at `base` with one of the type's extensions, or
// exactly `base` ("" when none).
std::string FindFile(std::type_index type, const fs::path& base) {
  auto& s = S();
  auto it = s.loaders.find(type);
  if (it != s.loaders.end()) {
    for (auto& ext : it->second.extensions) {
      // Appends the suffix as plain text and replaces nothing: "v1.2" with ".txt" becomes
      // "v1.2.txt".
      fs::path p = base;
      p += ext;
      if (IsFile(p)) return p.string();
    }
  }
  // The exact name comes last, and it works even for a type that has no loader.
  if (IsFile(base)) return base.string();
  return {};
}
}  // namespace

void Resources::AddLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
  S().loaders[type] = LoaderEntry{std::move(extensions), std::move(loader)};
}

std::string Resources::FileFor(std::type_index type, const std::string& path) {
  fs::path base;
  if (!Locate("Resources.FileFor", path, base)) return {};
  return FindFile(type, base);
}

bool Resources::Exists(const std::string& path) {
  fs::path base;
  if (!Locate("Resources.Exists", path, base)) return false;
  if (IsFile(base)) return true;
  // Tries the extensions of all types, so true does not promise that a load as one particular type
  // succeeds.
  for (auto& [type, entry] : S().loaders)
    for (auto& ext : entry.extensions) {
      fs::path p = base;
      p += ext;
      if (IsFile(p)) return true;
    }
  return false;
}

std::shared_ptr<Asset> Resources::LoadAs(std::type_index type, const std::string& path, bool reportMissing) {
  auto& s = S();
  auto key = std::make_pair(type, path);
  // The cache is asked before the loader table, so an asset stored by Put is found without a
  // loader or a file.
  if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
  auto lit = s.loaders.find(type);
  if (lit == s.loaders.end()) {
    Debug::LogError("Resources.Load(\"" + path + "\"): no loader for this resource type");
    return nullptr;
  }
  fs::path base;
  if (!Locate("Resources.Load", path, base)) return nullptr;
  std::string file = FindFile(type, base);
  if (file.empty()) {
    // reportMissing silences only this line; a refused path, a missing loader or a failed load is
    // still logged.
    if (reportMissing) Debug::LogError("Resources.Load(\"" + path + "\"): no such resource under " + Application::assetsPath());
    return nullptr;
  }
  std::shared_ptr<Asset> asset;
  try {
    asset = lit->second.load(file, path);
  } catch (const std::exception& e) {
    Debug::LogError("Resources.Load(\"" + path + "\"): " + file + ": " + e.what());
    return nullptr;
  }
  // A failure is not cached, so the next call tries the file again.
  if (!asset) return nullptr;
  asset->path = path;
  s.cache[key] = asset;
  return asset;
}

std::vector<std::string> Resources::ListFolder(std::type_index type, const std::string& folder) {
  std::vector<std::string> out;
  auto& s = S();
  auto lit = s.loaders.find(type);
  if (lit == s.loaders.end()) return out;
  fs::path dir;
  if (!Locate("Resources.ListFolder", folder, dir)) return out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir, ec)) {
    if (!e.is_regular_file()) continue;
    // The longest registered suffix wins (".sprite.json" before ".json").
    std::string file = e.path().filename().string();
    // For "hero.sprite.json", a type with both ".sprite.json" and ".json" gets best = 12 and the
    // stem "hero". A file named just ".json" is skipped, as its stem would be empty.
    size_t best = 0;
    for (auto& ext : lit->second.extensions)
      if (ext.size() > best && file.size() > ext.size() && file.compare(file.size() - ext.size(), ext.size(), ext) == 0)
        best = ext.size();
    if (best == 0) continue;
    std::string stem = file.substr(0, file.size() - best);
    // "a.txt" and "a.json" share the stem "a" and must give one entry, since both would load by
    // the same path.
    if (std::find(names.begin(), names.end(), stem) == names.end()) names.push_back(stem);
  }
  // Directory iteration has no defined order; sorting keeps the result stable.
  std::sort(names.begin(), names.end());
  for (auto& n : names) out.push_back(folder.empty() ? n : folder + "/" + n);
  return out;
}

void Resources::UnloadUnusedAssets() {
  auto& c = S().cache;
  for (auto it = c.begin(); it != c.end();) {
    // A count of 1 means only the cache holds the asset. This is a single pass, so an asset held
    // by a later entry that gets dropped stays until the next call.
    if (it->second.use_count() == 1) it = c.erase(it);
    else ++it;
  }
}

void Resources::ClearCache() { S().cache.clear(); }
size_t Resources::cachedCount() { return S().cache.size(); }

void Resources::Put(std::type_index type, const std::string& path, std::shared_ptr<Asset> asset) {
  if (!asset) return;
  // Overwrites the asset's own path, so an asset put under two paths reports the last one.
  asset->path = path;
  S().cache[{type, path}] = std::move(asset);
}

namespace {
// Text files load as TextAsset.
bool AddTextAssetLoader() {
  // With both "x.txt" and "x.json" present, path "x" loads the ".txt" file, which is listed first.
  Resources::RegisterLoader<TextAsset>({".txt", ".json", ".csv", ".bytes", ".xml"},
                                       [](const std::string& file, const std::string&) -> std::shared_ptr<Asset> {
                                         auto t = std::make_shared<TextAsset>();
                                         if (!ReadFile(file, t->text)) {
                                           Debug::LogError("Cannot read " + file);
                                           return nullptr;
                                         }
                                         return t;
                                       });
  return true;
}
}  // namespace

}  // namespace engine

namespace engine {
// Called by the layer's type registration.
void RegisterTextAssetLoader() { AddTextAssetLoader(); }
}  // namespace engine
