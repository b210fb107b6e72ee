#include "platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/core/FileIO.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace platform {

namespace {
void WriteOrLog(const std::string& path, const std::string& text) {
  std::string why;
  if (!engine::WriteFileAtomic(path, text, &why)) engine::Debug::LogError("Install ids: " + why);
}
}  // namespace

namespace {
std::mutex g_IdMutex;

std::string IdsPath() {
  return (std::filesystem::path(engine::Application::persistentDataPath()) / "vendor-ids.json").string();
}

nlohmann::json ReadIds(const std::string& path) {
  nlohmann::json ids = nlohmann::json::object();
  std::string text;
  if (engine::ReadFile(path, text)) {
    try {
      ids = nlohmann::json::parse(text);
      if (!ids.is_object()) ids = nlohmann::json::object();
    } catch (const std::exception& e) {
      engine::Debug::LogError("Install ids " + path + " are damaged (" + e.what() + "); making new ones");
      ids = nlohmann::json::object();
    }
  }
  return ids;
}
}  // namespace

void ForgetInstallId(const std::string& name) {
  std::lock_guard lock(g_IdMutex);
  std::string path = IdsPath();
  auto ids = ReadIds(path);
  if (ids.erase(name)) WriteOrLog(path, ids.dump(2));
}

std::string InstallId(const std::string& name, int hexDigits) {
  std::lock_guard lock(g_IdMutex);
  std::string path = IdsPath();
  auto ids = ReadIds(path);
  if (ids.contains(name) && ids[name].is_string()) return ids[name].get<std::string>();
  static std::mt19937_64 rng{std::random_device{}()};
  std::string id;
  static const char* hex = "0123456789abcdef";
  for (int i = 0; i < hexDigits; ++i) id += hex[rng() % 16];
  ids[name] = id;
  WriteOrLog(path, ids.dump(2));
  return id;
}

}  // namespace platform
