#pragma once
// The persistent key-value store: ints, floats and strings by key, kept in
// one file of the data folder ("playerprefs.json"), written atomically on
// Save, when the application goes to the background and when it quits. A
// damaged or unreadable file is reported with its path, moved aside under a
// name of its own, and the store starts empty; when it cannot be moved it is
// kept and never overwritten. Entries with a value this build cannot read are
// written back unchanged.
#include <string>
#include <vector>

namespace engine {

class PlayerPrefs {
 public:
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes the store; false (logged) when the file could not be written.
  static bool Save();

  // The file in the current data folder.
  static std::string FilePath();
  // Forgets what is in memory and reads the file again (a new run).
  static void Reload();
  static std::vector<std::string> Keys();
  // Test hook: called after the temporary file got `bytesWritten` bytes;
  // lets a test stop the process in the middle of a save.
  static void SetSaveHook(void (*hook)(size_t bytesWritten, size_t total));
};

}  // namespace engine
