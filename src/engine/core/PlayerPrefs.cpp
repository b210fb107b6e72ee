/*
 * Keeps typed preference values in memory behind one lock and moves them to and from a JSON file.
 * Every access to the values first loads the file if needed, so callers need no set-up call.
 * Setters and deletions change memory only; Save writes the result to disk. Entries that cannot be
 * decoded sit in a second map, hidden from lookups but merged back on Save.
 */
#include "engine/core/PlayerPrefs.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <variant>

#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

namespace fs = std::filesystem;

namespace engine {
namespace {
using Value = std::variant<int, float, std::string>;
// The mutex guards every member below. It is recursive, so a thread already holding it can call in
// again without deadlock.
struct Store {
  std::recursive_mutex mutex;
  std::map<std::string, Value> values;
  // Entries whose value this build cannot read: written back as they were,
  // so a save never drops them.
  std::map<std::string, nlohmann::json> unreadable;
  // Set once a load has been tried, even a failed one; the memory contents then stand until Reload
  // or a change of path.
  bool loaded = false;
  // The file on disk could not be read nor set aside: it is never replaced.
  bool keepFile = false;
  // The path the values came from; a different path makes the next access load again.
  std::string loadedFrom;
  void (*hook)(size_t, size_t) = nullptr;
};
Store& S() {
  static Store s;
  return s;
}

// Moves a file that cannot be used aside, so that saving starts a new one;
// when it cannot be moved it stays, and saves are refused.
void SetAside(Store& s, const std::string& file, const std::string& why) {
  std::string error;
  std::string aside = SetAsideFile(file, "damaged", &error);
  // An empty name means the move failed. The flag then blocks Save until the next load resets it.
  if (aside.empty()) {
    s.keepFile = true;
    Debug::LogError("PlayerPrefs: " + file + " " + why + " and could not be moved aside (" + error +
                    "); it is kept as it is and the store is not saved");
    return;
  }
  Debug::LogError("PlayerPrefs: " + file + " " + why + "; moved aside to " + aside + "; starting with an empty store");
}

// Loads at most once per path and expects the caller to hold the mutex. When the data folder
// changes, the values in memory are dropped, unsaved ones included, and the new file is read.
void EnsureLoaded() {
  auto& s = S();
  std::string file = PlayerPrefs::FilePath();
  if (s.loaded && s.loadedFrom == file) return;
  s.values.clear();
  s.unreadable.clear();
  s.keepFile = false;
  // Marked before reading, so that a missing or damaged file gives an empty store instead of being
  // tried again on every access.
  s.loaded = true;
  s.loadedFrom = file;
  std::error_code ec;
  // Absence is the normal first run and is not an error. The link itself is examined, so a
  // dangling link counts as present and goes on to the read.
  if (fs::symlink_status(file, ec).type() == fs::file_type::not_found) return;
  std::string text, why;
  if (!ReadFile(file, text, &why)) {
    SetAside(s, file, "cannot be read (" + why + ")");
    return;
  }
  nlohmann::json j;
  if (!ParseJsonText(text, file, j, why)) {
    SetAside(s, file, "is damaged (" + why + ")");
    return;
  }
  if (!j.is_object()) {
    SetAside(s, file, "is damaged (not a JSON object)");
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto& v = it.value();
    // Each value is {"i": n} | {"f": x} | {"s": "text"}.
    if (v.is_object() && v.size() == 1) {
      if (v.contains("i") && v["i"].is_number_integer()) {
        auto n = v["i"].get<long long>();
        // Guards the narrowing to int: 3000000000 does not fit a 32-bit int, so it falls through
        // and is kept as an unreadable entry.
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
          s.values[it.key()] = static_cast<int>(n);
          continue;
        }
      }
      // Accepts whole numbers too, so {"f": 2} loads as 2.0.
      if (v.contains("f") && v["f"].is_number()) { s.values[it.key()] = v["f"].get<float>(); continue; }
      if (v.contains("s") && v["s"].is_string()) { s.values[it.key()] = v["s"].get<std::string>(); continue; }
    }
    s.unreadable[it.key()] = v;
    Debug::LogError("PlayerPrefs: " + file + ": key \"" + it.key() + "\" has an unreadable value; it is kept as it is");
  }
}
}  // namespace

std::string PlayerPrefs::FilePath() { return (fs::path(Application::persistentDataPath()) / "playerprefs.json").string(); }

// Declares s and the guard in the caller's scope, so the lock lasts to the end of the calling
// function. Taking it before EnsureLoaded keeps two threads from loading together.
#define PP_LOCK()                     \
  auto& s = S();                      \
  std::lock_guard lock(s.mutex);      \
  EnsureLoaded()

// Dropping the unreadable entry keeps a key in one map only. A value of another type under the
// same key is replaced.
void PlayerPrefs::SetInt(const std::string& key, int value) { PP_LOCK(); s.unreadable.erase(key); s.values[key] = value; }
void PlayerPrefs::SetFloat(const std::string& key, float value) { PP_LOCK(); s.unreadable.erase(key); s.values[key] = value; }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  PP_LOCK();
  s.unreadable.erase(key);
  s.values[key] = value;
}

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
// A key whose value could not be read answers false, although Save still writes it.
bool PlayerPrefs::HasKey(const std::string& key) { PP_LOCK(); return s.values.count(key) > 0; }
void PlayerPrefs::DeleteKey(const std::string& key) {
  PP_LOCK();
  s.values.erase(key);
  // Without this, an unreadable entry would return to the file on the next Save.
  s.unreadable.erase(key);
}
void PlayerPrefs::DeleteAll() {
  PP_LOCK();
  s.values.clear();
  s.unreadable.clear();
}

// Keys come in sorted order, because the map is ordered; unreadable ones are left out.
std::vector<std::string> PlayerPrefs::Keys() {
  PP_LOCK();
  std::vector<std::string> out;
  for (auto& [k, v] : s.values) out.push_back(k);
  return out;
}

bool PlayerPrefs::Save() {
  PP_LOCK();
  std::string file = FilePath();
  if (s.keepFile) {
    Debug::LogError("PlayerPrefs: " + file + " could not be read; it is kept and this save is refused");
    return false;
  }
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : s.unreadable) j[k] = v;
  for (auto& [k, v] : s.values) {
    // The double braces build a one-member object such as {"i": 5}, whose tag lets loading restore
    // the same type.
    if (auto* i = std::get_if<int>(&v)) j[k] = {{"i", *i}};
    else if (auto* f = std::get_if<float>(&v)) j[k] = {{"f", *f}};
    else j[k] = {{"s", std::get<std::string>(v)}};
  }
  std::string why;
  WriteHook hook;
  // Copies the function pointer into the closure; with no hook set, the wrapper stays empty.
  if (s.hook) hook = [h = s.hook](size_t written, size_t total) { h(written, total); };
  if (!WriteFileAtomic(file, DumpJsonText(j, 1), &why, hook)) {
    Debug::LogError("PlayerPrefs: saving failed (" + why + "); the previous file is kept");
    return false;
  }
  return true;
}

// Unsaved changes are lost, and a refusal to save is lifted unless the file fails again.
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
