// The start-up through the real executable: a headless run reaches the home
// scene by itself, and `--level N` starts a returning player at level N
// whose row the start-up keeps. Small screens keep the software renderer
// quick; the services file makes the stand-ins answer at once.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/World.h"
#include "foundation/application/GamePlayerPrefs.h"
#include "foundation/data/DBHelper.h"
#include "foundation/data/DBService.h"
#include "foundation/data/Records.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
  int rc = -1;
  std::string out;  // standard output and error together
};

GameRun RunGame(const std::string& args) {
  std::string cmd = std::string("\"") + GAME_EXE + "\" --headless --width 108 --height 192 --services \"" +
                    STARTUP_SERVICES + "\" " + args + " 2>&1";
  GameRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = pclose(p);
  r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class StartupRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("game-startup-run-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // The data folder's stored row and preferences, read as the game reads them.
  struct Stored {
    size_t rows = 0;
    int level = 0, unlocked = 0, sessions = 0, firstOpen = 0, openCount = 0;
  };
  Stored Read() {
    Stored s;
    engine::Application::SetPersistentDataPath(dir.string());
    engine::Application::SetAssetsPath(GAME_ASSETS_DIR);
    engine::PlayerPrefs::Reload();
    s.firstOpen = game::GamePlayerPrefs::GetInt(game::GamePlayerPrefs::PREF_FIRST_OPEN, 0);
    s.openCount = game::GamePlayerPrefs::GetOpenGameCount();
    {
      engine::World world;
      game::DBHelper::ClearCache();
      auto rows = game::DBService::getInstance()->GetList<game::DBGameData>();
      s.rows = rows.size();
      if (!rows.empty()) {
        s.level = rows[0]->level;
        s.unlocked = rows[0]->unlocked_level;
        s.sessions = rows[0]->data ? rows[0]->data->session_count : -1;
      }
      game::DBHelper::ClearCache();
    }
    return s;
  }
  fs::path dir;
};

TEST_F(StartupRunTest, AFirstRunReachesTheHomeSceneByItself) {
  GameRun r = RunGame("--frames 150 --data \"" + dir.string() + "\"");
  EXPECT_EQ(r.rc, 0) << r.out;
  EXPECT_NE(r.out.find("ran 150 frames, scene 'SceneHome'"), std::string::npos) << r.out;
  Stored s = Read();
  EXPECT_EQ(s.rows, 1u);
  EXPECT_EQ(s.level, 1);
  EXPECT_EQ(s.sessions, 1);
  EXPECT_EQ(s.firstOpen, 1);
  EXPECT_EQ(s.openCount, 1);
}

TEST_F(StartupRunTest, LevelOptionStartsAReturningPlayerAtThatLevel) {
  // A first run at level 1, then the tester's option on the same folder and
  // on a fresh one: the returning player's path (six app-open checks, about
  // 10 s) keeps level 5 and reaches home.
  for (bool fresh : {false, true}) {
    SCOPED_TRACE(fresh ? "fresh data folder" : "after a first run");
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!fresh) { ASSERT_EQ(RunGame("--frames 120 --data \"" + dir.string() + "\"").rc, 0); }
    GameRun r = RunGame("--frames 720 --level 5 --data \"" + dir.string() + "\"");
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_NE(r.out.find("scene 'SceneHome'"), std::string::npos) << r.out;
    Stored s = Read();
    EXPECT_EQ(s.rows, 1u);
    EXPECT_EQ(s.level, 5);
    EXPECT_EQ(s.unlocked, 5);
    EXPECT_EQ(s.sessions, 2);  // at least one before it, plus this start
    EXPECT_EQ(s.firstOpen, 1);
  }
}

TEST_F(StartupRunTest, LevelOptionRefusesANumberThatIsNotALevel) {
  for (const char* bad : {"0", "-3", "97", "100000"}) {
    SCOPED_TRACE(bad);
    GameRun r = RunGame(std::string("--frames 2 --level ") + bad + " --data \"" + dir.string() + "\"");
    EXPECT_EQ(r.rc, 2) << r.out;
    EXPECT_NE(r.out.find("--level " + std::string(bad) + " is out of range; levels are 1 to 96"), std::string::npos)
        << r.out;
    EXPECT_FALSE(fs::exists(dir / "xq_database.db")) << "nothing is prepared for a refused level";
  }
}

}  // namespace
