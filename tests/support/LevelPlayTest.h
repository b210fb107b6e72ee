#pragma once
// A fixture for the shipped levels: a game scene and a level holder in a
// headless world, a level instantiated from its template, its replay played
// from the level's start (the home-book prologue skipped), the frame written
// as a PNG, and the checks of a won level (runner, saved row, events).
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/input/ReplayPlayer.h"
#include "engine/render/RenderSystem.h"
#include "foundation/data/DBService.h"
#include "foundation/data/Records.h"
#include "support/SequenceTestKit.h"

namespace seqtest {

class LevelPlayTest : public SequenceTest {
 protected:
  void SetUp() override {
    SequenceTest::SetUp();
    game::DBService::getInstance();
    scene = Scene();
    holder = Obj("LevelHolder");
  }
  // Instantiates "Levels/Level<number>" under the holder as the scene's
  // current level; the replay clock starts here.
  game::LevelModel* Load(int number) {
    auto prefab = engine::Resources::Load<engine::Prefab>("Levels/Level" + std::to_string(number));
    if (!prefab) return nullptr;
    engine::GameObject* root = prefab->Instantiate(holder->transform());
    if (!root) return nullptr;
    level = root->GetComponent<game::LevelModel>();
    scene->current_level = number;
    scene->current_level_obj = level;
    game::GameDataManager::CURRENT_LEVEL_NAME = level ? level->namecode : "";
    RestartReplayClock();
    return level;
  }
  // Replays played after this count from now instead of the level's start,
  // as if `alreadyPlayed` seconds of the replay had passed.
  void RestartReplayClock(double alreadyPlayed = 0) {
    start = engine::Time::realtimeSinceStartup - alreadyPlayed;
    startFrame = engine::Time::frameCount;
  }
  // Plays a replay from the level's start until it has played and the
  // level is won, or `limit` seconds (playLimit when negative) passed.
  // `eachFrame`, when set, runs after every frame with the replay time of
  // that frame (seconds since the level's start).
  void Play(const std::string& replayFile, double limit = -1,
            const std::function<void(double)>& eachFrame = {}) {
    if (limit < 0) limit = playLimit;
    engine::ReplayPlayer replay;
    ASSERT_TRUE(replay.Load(std::string(GAME_TESTS_DIR) + "/levels/" + replayFile));
    // The level's own lines: the home-book prologue is for the executable.
    replay.SkipPastAnchor("SceneGame");
    while (engine::Time::realtimeSinceStartup - start < limit) {
      double t = engine::Time::realtimeSinceStartup + kFrame - start;
      replay.Feed(t, engine::Time::frameCount - startFrame);
      Frame();
      if (eachFrame) eachFrame(t);
      if (replay.finished() && Runner()->IsLevelComplete()) break;
    }
  }
  game::SequenceManager* Runner() const { return level->sequenceManager.get(); }
  engine::Transform* Find(const std::string& path) const { return holder->transform()->Find(path); }
  // The frame as drawn, written at the end of this frame (into
  // GAME_LEVEL_SCREENS when that is set, else the data folder).
  void Screenshot(const std::string& name) {
    const char* dir = std::getenv("GAME_LEVEL_SCREENS");
    std::filesystem::path out = dir ? std::filesystem::path(dir) : dataDir;
    engine::ScreenCapture::CaptureScreenshot((out / (name + ".png")).string());
    Frame();
    EXPECT_TRUE(std::filesystem::exists(out / (name + ".png"))) << name;
  }
  // Error lines of the run; each is printed.
  int UnexpectedErrors() const {
    int n = 0;
    for (auto& l : log.lines())
      if (l.type == engine::LogType::Error) {
        ADD_FAILURE() << l.message;
        ++n;
      }
    return n;
  }
  // Level `number` won with three stars: saved, unlocked, reported.
  void ExpectWon(int number) {
    game::SequenceManager* runner = Runner();
    EXPECT_TRUE(runner->IsLevelComplete());
    EXPECT_TRUE(scene->isDoneLevel);
    EXPECT_EQ(runner->m_TotalStar, 3);
    EXPECT_EQ(game::GameDataManager::GetLevelStar(number), 3);
    EXPECT_GE(game::DBHelper::GetGameData()->unlocked_level, number + 1);
    EXPECT_EQ(Events("step_by_step").size(), static_cast<size_t>(runner->totalStep + 1)) << "Start and every action";
    EXPECT_EQ(Events("step_end").size(), runner->m_ListTweenSequence.size());
    auto complete = Events("level_complete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0].params["level_placement"], level->namecode);
    EXPECT_EQ(complete[0].params["star_level"], "3");
    Seconds(0.6);
    EXPECT_FLOAT_EQ(scene->imgProgressMain->fillAmount, 1);
    EXPECT_EQ(UnexpectedErrors(), 0);
  }

  game::SceneGame* scene = nullptr;
  engine::GameObject* holder = nullptr;
  double start = 0;
  int64_t startFrame = 0;
  double playLimit = 30;  // seconds of a replay run
};

}  // namespace seqtest
