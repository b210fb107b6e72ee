/*
 * Checks the key-value store that outlives a run: when values reach the disk, and what becomes of
 * a file that is damaged, unreadable or cut off in the middle of a save. Reload drops the values
 * in memory and reads the file again, so a get after it tells what was really on disk. Tests for
 * bad content put it at the store's own path, reload, then look at the error log and at the copies
 * set aside next to it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/PlayerPrefs.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class PlayerPrefsTest : public testsupport::WorldTest {};

TEST_F(PlayerPrefsTest, ValuesSurviveSaveAndReload) {
  PlayerPrefs::SetInt("level", 12);
  PlayerPrefs::SetFloat("volume", 0.5f);
  // The inner quotes must be escaped in the file and come back unchanged.
  PlayerPrefs::SetString("name", "Ann \"the\" player");
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Ann \"the\" player");
  EXPECT_EQ(PlayerPrefs::GetInt("name", -1), -1) << "a typed read of another type gives the default";
  PlayerPrefs::DeleteKey("level");
  EXPECT_FALSE(PlayerPrefs::HasKey("level"));
  PlayerPrefs::DeleteAll();
  EXPECT_TRUE(PlayerPrefs::Keys().empty());
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreNotOnDisk) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

TEST_F(PlayerPrefsTest, DamagedFileIsReportedMovedAsideAndTheGameGoesOn) {
  {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // reload.
    std::ofstream(PlayerPrefs::FilePath()) << "{ not json";
  }
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
  // Exactly one error, and it has to contain the path of the file.
  EXPECT_EQ(log.Count(LogType::Error, PlayerPrefs::FilePath()), 1);
  bool asideExists = false;
  for (auto& e : std::filesystem::directory_iterator(dataDir))
    if (e.path().filename().string().find("playerprefs.json.damaged-") == 0) asideExists = true;
  EXPECT_TRUE(asideExists) << "the damaged file is kept aside, not deleted";
  PlayerPrefs::SetInt("fresh", 1);
  EXPECT_TRUE(PlayerPrefs::Save());
}

// Ends the process at once, with no destructors or exit handlers that could tidy up a half-done
// save. Status 3 differs from the 0 the child gives if Save returns.
void DieMidSave(size_t, size_t) { ::_exit(3); }

TEST_F(PlayerPrefsTest, CrashInTheMiddleOfASaveLeavesTheOldContent) {
  PlayerPrefs::SetString("progress", "old");
  PlayerPrefs::SetInt("stars", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  // The crash takes down only the forked copy, which starts with the same values and the same file
  // path. The hook is set in the child alone, so the parent's later saves run through.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Both values change, so a mixture of old and new content would show in the checks below.
    PlayerPrefs::SetString("progress", std::string(5000, 'n'));
    PlayerPrefs::SetInt("stars", 3);
    PlayerPrefs::SetSaveHook(&DieMidSave);
    PlayerPrefs::Save();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Rules out death by a signal, for which the exit status would mean nothing.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 3) << "the child died inside the save";
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetString("progress"), "old");
  EXPECT_EQ(PlayerPrefs::GetInt("stars"), 1);
  EXPECT_EQ(log.Count(LogType::Error), 0) << "a half-written temporary file is not the store";
  // The next save replaces the leftover temporary file.
  PlayerPrefs::SetInt("stars", 2);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("stars"), 2);
}

TEST_F(PlayerPrefsTest, QuitSavesTheStore) {
  PlayerPrefs::SetInt("quit", 5);
  // No Save is called in this test, so the value can only have reached the file through Quit.
  Application::Quit();
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("quit"), 5);
}

TEST_F(PlayerPrefsTest, AnUnreadableStoreIsSetAsideNotOverwritten) {
  // A folder where the file should be: it cannot be read as a store.
  std::filesystem::create_directories(PlayerPrefs::FilePath());
  std::ofstream(PlayerPrefs::FilePath() + "/inside") << "kept";
  PlayerPrefs::Reload();
  EXPECT_EQ(log.Count(LogType::Error, "cannot be read"), 1);
  PlayerPrefs::SetInt("fresh", 1);
  // Saving succeeds only if the folder no longer occupies the path. The search for the copy comes
  // after it, so the test leaves open whether the reload or the save moves the folder.
  ASSERT_TRUE(PlayerPrefs::Save());
  std::string aside;
  for (auto& e : std::filesystem::directory_iterator(dataDir))
    if (e.path().filename().string().rfind("playerprefs.json.damaged-", 0) == 0) aside = e.path().string();
  ASSERT_FALSE(aside.empty());
  EXPECT_TRUE(std::filesystem::exists(aside + "/inside")) << "what was there is kept";
}

TEST_F(PlayerPrefsTest, EveryDamagedFileKeepsACopyOfItsOwn) {
  for (int i = 0; i < 2; ++i) {
    // The two rounds follow each other at once, so the names of the copies must differ even within
    // the same second.
    std::ofstream(PlayerPrefs::FilePath()) << "{ damaged " << i;
    PlayerPrefs::Reload();
  }
  int copies = 0;
  for (auto& e : std::filesystem::directory_iterator(dataDir))
    if (e.path().filename().string().rfind("playerprefs.json.damaged-", 0) == 0) ++copies;
  EXPECT_EQ(copies, 2);
}

TEST_F(PlayerPrefsTest, InvalidUtf8NeverStopsSaving) {
  // A lone E9 byte is not valid UTF-8. The save writes U+FFFD in its place, which is what the
  // reload gives back.
  PlayerPrefs::SetString("name", std::string("Jos\xe9"));
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("later", 7);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("later"), 7);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Jos\xef\xbf\xbd");
}

TEST_F(PlayerPrefsTest, ValuesThisBuildCannotReadSurviveASave) {
  {
    // Two of the three entries cannot be loaded: one holds a list where a single value belongs,
    // the other a number far above 2,147,483,647, the largest 32-bit int.
    std::ofstream(PlayerPrefs::FilePath())
        << R"({"odd": {"d": [1, 2]}, "big": {"i": 99999999999}, "ok": {"i": 4}})";
  }
  PlayerPrefs::Reload();
  EXPECT_EQ(log.Count(LogType::Error, "unreadable value"), 2);
  EXPECT_FALSE(PlayerPrefs::HasKey("odd"));
  PlayerPrefs::SetInt("ok", 5);
  ASSERT_TRUE(PlayerPrefs::Save());
  // The file is read as plain text because the store does not report these keys, as HasKey shows
  // for "odd".
  std::ifstream in(PlayerPrefs::FilePath());
  std::string text{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(text.find("\"odd\""), std::string::npos) << text;
  EXPECT_NE(text.find("99999999999"), std::string::npos) << text;
  PlayerPrefs::SetInt("odd", 1);
  // Deleting works on a kept entry too, even though it could not be read.
  PlayerPrefs::DeleteKey("big");
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("odd"), 1) << "a value set by the game replaces the unreadable one";
  // The log count runs on through the test, so an unchanged 2 means that the last reload added no
  // error.
  EXPECT_EQ(log.Count(LogType::Error, "unreadable value"), 2) << "nothing unreadable is left";
}

TEST_F(PlayerPrefsTest, GoingToTheBackgroundSavesTheStore) {
  PlayerPrefs::SetInt("app_open", 3);
  // Entering the pause is the only thing here that can write the file.
  Application::SetPause(true);
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("app_open"), 3) << "a run ended while in the background keeps its changes";
}

}  // namespace
