#include "engine/core/PlayerPrefs.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <variant>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

namespace fs = std::filesystem;

namespace engine {
namespace {
using Value = std::variant<int, float, std::string>;
struct Store {
  std::recursive_mutex mutex;
  std::map<std::string, Value> values;
  bool loaded = false;
  std::string loadedFrom;
  void (*hook)(size_t, size_t) = nullptr;
};
Store& S() {
  static Store s;
  return s;
}

void SetAside(const std::string& file, const std::string& why) {
  std::string aside = file + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::error_code ec;
  fs::rename(file, aside, ec);
  Debug::LogError("PlayerPrefs: " + file + " is damaged (" + why + "); moved aside to " + aside +
                  (ec ? " (move failed: " + ec.message() + ")" : "") + "; starting with an empty store");
}

void EnsureLoaded() {
  auto& s = S();
  std::string file = PlayerPrefs::FilePath();
  if (s.loaded && s.loadedFrom == file) return;
  s.values.clear();
  s.loaded = true;
  s.loadedFrom = file;
  std::error_code ec;
  if (!fs::exists(file, ec)) return;
  std::string text;
  if (!ReadFile(file, text)) {
    Debug::LogError("PlayerPrefs: cannot read " + file);
    return;
  }
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    SetAside(file, e.what());
    return;
  }
  if (!j.is_object()) {
    SetAside(file, "not a JSON object");
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto& v = it.value();
    // Each value is {"i": n} | {"f": x} | {"s": "text"}.
    if (v.is_object() && v.size() == 1) {
      if (v.contains("i") && v["i"].is_number_integer()) { s.values[it.key()] = v["i"].get<int>(); continue; }
      if (v.contains("f") && v["f"].is_number()) { s.values[it.key()] = v["f"].get<float>(); continue; }
      if (v.contains("s") && v["s"].is_string()) { s.values[it.key()] = v["s"].get<std::string>(); continue; }
    }
    Debug::LogError("PlayerPrefs: " + file + ": key \"" + it.key() + "\" has an unreadable value; skipped");
  }
}
}  // namespace

std::string PlayerPrefs::FilePath() { return (fs::path(Application::persistentDataPath()) / "playerprefs.json").string(); }

#define PP_LOCK()                     \
  auto& s = S();                      \
  std::lock_guard lock(s.mutex);      \
  EnsureLoaded()

void PlayerPrefs::SetInt(const std::string& key, int value) { PP_LOCK(); s.values[key] = value; }
void PlayerPrefs::SetFloat(const std::string& key, float value) { PP_LOCK(); s.values[key] = value; }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { PP_LOCK(); s.values[key] = value; }

int PlayerPrefs::GetInt(const std::string& key, int d) {
  PP_LOCK();
  auto it = s.values.find(key);
  if (it == s.values.end()) return d;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return d;
}
float PlayerPrefs::GetFloat(const std::string& key, float d) {
  PP_LOCK();
  auto it = s.values.find(key);
  if (it == s.values.end()) return d;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return d;
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) {
  PP_LOCK();
  auto it = s.values.find(key);
  if (it == s.values.end()) return d;
  if (auto* str = std::get_if<std::string>(&it->second)) return *str;
  return d;
}
bool PlayerPrefs::HasKey(const std::string& key) { PP_LOCK(); return s.values.count(key) > 0; }
void PlayerPrefs::DeleteKey(const std::string& key) { PP_LOCK(); s.values.erase(key); }
void PlayerPrefs::DeleteAll() { PP_LOCK(); s.values.clear(); }

std::vector<std::string> PlayerPrefs::Keys() {
  PP_LOCK();
  std::vector<std::string> out;
  for (auto& [k, v] : s.values) out.push_back(k);
  return out;
}

bool PlayerPrefs::Save() {
  PP_LOCK();
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : s.values) {
    if (auto* i = std::get_if<int>(&v)) j[k] = {{"i", *i}};
    else if (auto* f = std::get_if<float>(&v)) j[k] = {{"f", *f}};
    else j[k] = {{"s", std::get<std::string>(v)}};
  }
  std::string text = j.dump(1);
  std::string file = FilePath();
  std::error_code ec;
  fs::create_directories(fs::path(file).parent_path(), ec);
  std::string tmp = file + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    Debug::LogError("PlayerPrefs: cannot write " + tmp);
    return false;
  }
  bool ok = true;
  // Written in two halves so a test can stop the process between them.
  size_t half = text.size() / 2;
  ok = std::fwrite(text.data(), 1, half, f) == half;
  std::fflush(f);
  if (s.hook) s.hook(half, text.size());
  ok = ok && std::fwrite(text.data() + half, 1, text.size() - half, f) == text.size() - half;
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), file.c_str()) != 0) {
    std::remove(tmp.c_str());
    Debug::LogError("PlayerPrefs: saving " + file + " failed; the previous file is kept");
    return false;
  }
  return true;
}

void PlayerPrefs::Reload() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.loaded = false;
  EnsureLoaded();
}

void PlayerPrefs::SetSaveHook(void (*hook)(size_t, size_t)) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.hook = hook;
}

}  // namespace engine
