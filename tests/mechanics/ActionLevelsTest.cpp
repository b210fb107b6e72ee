// The choice and countdown levels, instantiated from their templates in a
// headless world with a game scene, played by their replays (pointer input
// at world points, frame by frame) and by other moves, and scored and
// completed by the runner. Each level is also rendered at its start and
// after the win (into GAME_LEVEL_SCREENS when that is set, else the data
// folder).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/input/ReplayPlayer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "foundation/data/DBService.h"
#include "foundation/data/Records.h"
#include "sequence/ChooseOption.h"
#include "sequence/CountDownTimeByText.h"
#include "support/SequenceTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

class ActionLevelsTest : public SequenceTest {
 protected:
  void SetUp() override {
    SequenceTest::SetUp();
    DBService::getInstance();
    scene = Scene();
    blocker = Obj("Blocker", scene->gameObject());
    blocker->SetActive(false);
    scene->m_BlockInteractor = blocker;
    holder = Obj("LevelHolder");
  }
  LevelModel* Load(int number) {
    auto prefab = engine::Resources::Load<engine::Prefab>("Levels/Level" + std::to_string(number));
    if (!prefab) return nullptr;
    GameObject* root = prefab->Instantiate(holder->transform());
    if (!root) return nullptr;
    level = root->GetComponent<LevelModel>();
    scene->current_level = number;
    scene->current_level_obj = level;
    GameDataManager::CURRENT_LEVEL_NAME = level ? level->namecode : "";
    start = engine::Time::realtimeSinceStartup;
    startFrame = engine::Time::frameCount;
    return level;
  }
  // Plays a replay from the level's start until it has played and the
  // level is won, or `limit` seconds passed.
  void Play(const std::string& replayFile, double limit = 30) {
    engine::ReplayPlayer replay;
    ASSERT_TRUE(replay.Load(std::string(GAME_TESTS_DIR) + "/levels/" + replayFile));
    // The level's own lines: the home-book prologue is for the executable.
    replay.SkipPastAnchor("SceneGame");
    while (engine::Time::realtimeSinceStartup - start < limit) {
      replay.Feed(engine::Time::realtimeSinceStartup + kFrame - start, engine::Time::frameCount - startFrame);
      Frame();
      if (replay.finished() && Runner()->IsLevelComplete()) break;
    }
  }
  SequenceManager* Runner() const { return level->sequenceManager.get(); }
  engine::Transform* Find(const std::string& path) const { return holder->transform()->Find(path); }
  // The frame as drawn, written at the end of this frame.
  void Screenshot(const std::string& name) {
    const char* dir = std::getenv("GAME_LEVEL_SCREENS");
    std::filesystem::path out = dir ? std::filesystem::path(dir) : dataDir;
    engine::ScreenCapture::CaptureScreenshot((out / (name + ".png")).string());
    Frame();
    EXPECT_TRUE(std::filesystem::exists(out / (name + ".png"))) << name;
  }
  // Error lines of the run.
  int UnexpectedErrors() const {
    int n = 0;
    for (auto& l : log.lines())
      if (l.type == engine::LogType::Error) ++n;
    return n;
  }
  void ExpectWon(int number) {
    SequenceManager* runner = Runner();
    EXPECT_TRUE(runner->IsLevelComplete());
    EXPECT_TRUE(scene->isDoneLevel);
    EXPECT_EQ(runner->m_TotalStar, 3);
    EXPECT_EQ(GameDataManager::GetLevelStar(number), 3);
    EXPECT_GE(DBHelper::GetGameData()->unlocked_level, number + 1);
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
  float Alpha(const std::string& path) const {
    auto* t = Find(path);
    return t ? t->GetComponent<engine::SpriteRenderer>()->color.a : -1;
  }
  void Tap(Vector3 at) {
    Press(at);
    Frame();
    Release(at);
    Frame();
  }

  SceneGame* scene = nullptr;
  GameObject* blocker = nullptr;
  GameObject* holder = nullptr;
  double start = 0;
  int64_t startFrame = 0;
};

const Vector3 kRed{-1.6f, -3.0f, 0}, kGold{1.6f, -3.0f, 0};

TEST_F(ActionLevelsTest, TheLevelPackListsTheChoiceAndCountdownLevelsAfterTheMainRoad) {
  std::ifstream in(std::string(GAME_ASSETS_DIR) + "/Data/LevelsPack.json");
  std::string pack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(pack.find(R"("Levels/Level3", "Levels/Level4", "Levels/Level5")"), std::string::npos) << pack;
  for (int n : {4, 5}) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(Load(n)) << "the template loads";
    EXPECT_FALSE(level->namecode.empty());
    EXPECT_FALSE(level->m_LevelName.empty());
    EXPECT_TRUE(level->m_LevelIcon);
    engine::Object::DestroyImmediate(level->gameObject());
  }
  EXPECT_EQ(UnexpectedErrors(), 0);
}

TEST_F(ActionLevelsTest, Level4ChooseAnOutfit) {
  ASSERT_TRUE(Load(4));
  Seconds(0.8);
  Screenshot("level04_start");
  Play("level04.replay");
  Seconds(0.8);
  Screenshot("level04_won");
  ExpectWon(4);
  EXPECT_FLOAT_EQ(Alpha("Level4/Scene/Character/DressRed"), 1) << "wearing the red outfit";
  EXPECT_FLOAT_EQ(Alpha("Level4/Scene/Character/DressGold"), 0);
  EXPECT_FALSE(Find("Level4/Scene/Options")->gameObject()->activeSelf()) << "the options are put away";
  auto* choice = Find("Level4/Runner/Stage1/Choose/ChooseOutfit")->GetComponent<ChooseOption>();
  EXPECT_EQ(choice->pathSkeletonAnim, "outfit/red");
  EXPECT_EQ(engine::Time::timeScale, 1);
}

TEST_F(ActionLevelsTest, Level4ARefusedVideoKeepsTheChoiceOpenAndTheGameRunning) {
  ASSERT_TRUE(Load(4));
  Seconds(0.8);
  Tap(kGold);  // no video to be had in this world: refused
  Seconds(0.5);
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_FALSE(blocker->activeSelf());
  EXPECT_EQ(Runner()->m_CurIndex, 0);
  EXPECT_FLOAT_EQ(Alpha("Level4/Scene/Character/DressGold"), 0);
  Tap(kRed);
  Seconds(2.5);
  EXPECT_TRUE(Runner()->IsLevelComplete());
  EXPECT_EQ(Runner()->m_TotalStar, 3);
}

TEST_F(ActionLevelsTest, Level4AWatchedVideoDressesInGold) {
  ApplicationConfig::SKIP_ADS = true;  // every video counts as watched at once
  ASSERT_TRUE(Load(4));
  Seconds(0.8);
  Tap(kGold);
  Seconds(2.5);
  EXPECT_TRUE(Runner()->IsLevelComplete());
  EXPECT_FLOAT_EQ(Alpha("Level4/Scene/Character/DressGold"), 1);
  EXPECT_FLOAT_EQ(Alpha("Level4/Scene/Character/Crown"), 1);
  EXPECT_FLOAT_EQ(Alpha("Level4/Scene/Character/DressRed"), 0);
  EXPECT_EQ(engine::Time::timeScale, 1);
}

TEST_F(ActionLevelsTest, Level5BakeTheCake) {
  ASSERT_TRUE(Load(5));
  Seconds(0.8);
  Screenshot("level05_start");
  Play("level05.replay");
  Seconds(0.8);
  Screenshot("level05_won");
  ExpectWon(5);
  Vector3 cake = Find("Level5/Scene/Cake")->position();
  EXPECT_NEAR(cake.x, 0, 1e-3f);
  EXPECT_NEAR(cake.y, -3.0f, 1e-3f) << "on the plate";
  EXPECT_FLOAT_EQ(Alpha("Level5/Scene/Cake/Baked"), 1) << "baked";
  EXPECT_FALSE(Find("Level5/TimerCanvas/Time")->gameObject()->activeSelf()) << "the timer went away at its end";
}

TEST_F(ActionLevelsTest, Level5TheTimerCountsDownAndTheOvenWaitsForIt) {
  ASSERT_TRUE(Load(5));
  Seconds(0.8);
  Drag({0, -2.9f, 0}, {0, 1.3f, 0});
  Seconds(0.5);
  auto* time = Find("Level5/TimerCanvas/Time");
  ASSERT_TRUE(time->gameObject()->activeSelf());
  EXPECT_EQ(time->GetComponent<engine::Text>()->text, "0:03");
  Screenshot("level05_baking");
  Tap({0, 1.3f, 0});  // too early: the oven is not ready
  Seconds(1.6);
  EXPECT_EQ(time->GetComponent<engine::Text>()->text, "0:01");
  EXPECT_EQ(Runner()->m_CurIndex, 1);
  Seconds(1.2);
  EXPECT_FALSE(time->gameObject()->activeSelf());
  EXPECT_EQ(Runner()->m_CurIndex, 2) << "the timer's end opens the oven";
  Tap({0, 1.3f, 0});
  Seconds(2.5);
  EXPECT_TRUE(Runner()->IsLevelComplete());
}

}  // namespace
