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
    std::ofstream(PlayerPrefs::FilePath()) << "{ not json";
  }
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
  EXPECT_EQ(log.Count(LogType::Error, PlayerPrefs::FilePath()), 1);
  bool asideExists = false;
  for (auto& e : std::filesystem::directory_iterator(dataDir))
    if (e.path().filename().string().find("playerprefs.json.damaged-") == 0) asideExists = true;
  EXPECT_TRUE(asideExists) << "the damaged file is kept aside, not deleted";
  PlayerPrefs::SetInt("fresh", 1);
  EXPECT_TRUE(PlayerPrefs::Save());
}

void DieMidSave(size_t, size_t) { ::_exit(3); }

TEST_F(PlayerPrefsTest, CrashInTheMiddleOfASaveLeavesTheOldContent) {
  PlayerPrefs::SetString("progress", "old");
  PlayerPrefs::SetInt("stars", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    PlayerPrefs::SetString("progress", std::string(5000, 'n'));
    PlayerPrefs::SetInt("stars", 3);
    PlayerPrefs::SetSaveHook(&DieMidSave);
    PlayerPrefs::Save();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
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
  Application::Quit();
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("quit"), 5);
}

}  // namespace
