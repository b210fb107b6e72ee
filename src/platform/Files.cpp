#include "platform/Files.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

namespace platform {

namespace {
std::mutex g_IdMutex;
// Ids of a file that could be neither read nor moved aside: it is left as it
// is, and the ids made meanwhile live here for the rest of the run.
std::map<std::string, nlohmann::json> g_Unsaved;

std::string IdsPath() {
  return (std::filesystem::path(engine::Application::persistentDataPath()) / "vendor-ids.json").string();
}

// A file that cannot be used is moved aside under a name of its own, so new
// ids can be saved without losing the old ones; when it cannot be moved it
// is never overwritten. True when it was moved.
bool SetAside(const std::string& path, const std::string& problem) {
  std::string why;
  std::string aside = engine::SetAsideFile(path, "damaged", &why);
  if (!aside.empty()) {
    engine::Debug::LogError("Install ids: " + problem + "; moved aside to " + aside + "; making new ones");
    return true;
  }
  engine::Debug::LogError("Install ids: " + problem + " and could not be moved aside (" + why +
                          "); it is kept as it is and new ids are not saved");
  return false;
}

// The ids kept for `path`; `saved` is false when they live only in memory.
nlohmann::json ReadIds(const std::string& path, bool& saved) {
  saved = false;
  if (auto it = g_Unsaved.find(path); it != g_Unsaved.end()) return it->second;
  saved = true;
  std::string text, why, problem;
  nlohmann::json ids;
  if (!engine::ReadFile(path, text, &why)) {
    if (why == "not found") return nlohmann::json::object();
    problem = path + " cannot be read (" + why + ")";
  } else if (!engine::ParseJsonText(text, path, ids, why)) {
    problem = why;
  } else if (!ids.is_object()) {
    problem = path + " is not a JSON object";
  } else {
    return ids;
  }
  saved = SetAside(path, problem);
  if (!saved) g_Unsaved[path] = nlohmann::json::object();
  return nlohmann::json::object();
}

void Keep(const std::string& path, const nlohmann::json& ids, bool saved) {
  if (!saved) {
    g_Unsaved[path] = ids;
    return;
  }
  std::string why;
  if (!engine::WriteFileAtomic(path, engine::DumpJsonText(ids, 2), &why))
    engine::Debug::LogError("Install ids: " + why);
}
}  // namespace

void ForgetInstallId(const std::string& name) {
  std::lock_guard lock(g_IdMutex);
  std::string path = IdsPath();
  bool saved;
  auto ids = ReadIds(path, saved);
  if (ids.erase(name)) Keep(path, ids, saved);
}

std::string InstallId(const std::string& name, int hexDigits) {
  std::lock_guard lock(g_IdMutex);
  std::string path = IdsPath();
  bool saved;
  auto ids = ReadIds(path, saved);
  if (ids.contains(name) && ids[name].is_string()) return ids[name].get<std::string>();
  static std::mt19937_64 rng{std::random_device{}()};
  std::string id;
  static const char* hex = "0123456789abcdef";
  for (int i = 0; i < hexDigits; ++i) id += hex[rng() % 16];
  ids[name] = id;
  Keep(path, ids, saved);
  return id;
}

}  // namespace platform
