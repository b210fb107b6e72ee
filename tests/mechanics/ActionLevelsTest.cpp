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
#include "support/LevelPlayTest.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

// Plays levels 4 and 5 by pointer and checks what they leave behind: the runner's progress, the
// dressed character, the cake and the timer. A test loads its level first, since the scene objects
// it looks up by path come with the template, and lets 0.8 s pass before the first press. From
// then on taps, drags or a replay drive the runner, whose index and completion show how far the
// level went. The blocker is registered with the scene while inactive, so a test can tell whether
// a choice left it switched on.
class ActionLevelsTest : public LevelPlayTest {
 protected:
  void SetUp() override {
    LevelPlayTest::SetUp();
    blocker = Obj("Blocker", scene->gameObject());
    blocker->SetActive(false);
    scene->m_BlockInteractor = blocker;
  }
  // Gives -1 for a path that is not found. The tests compare with 0 and 1, so a renamed or missing
  // object fails the check instead of passing as invisible.
  float Alpha(const std::string& path) const {
    auto* t = Find(path);
    return t ? t->GetComponent<engine::SpriteRenderer>()->color.a : -1;
  }
  // Press and release each get a frame of their own, so the level sees the pointer go down in one
  // update and up in the next.
  void Tap(Vector3 at) {
    Press(at);
    Frame();
    Release(at);
    Frame();
  }
  GameObject* blocker = nullptr;
};

// World points of the two outfits in level 4. Red is free to take, while gold asks for a video
// first.
const Vector3 kRed{-1.6f, -3.0f, 0}, kGold{1.6f, -3.0f, 0};

TEST_F(ActionLevelsTest, TheLevelPackListsTheChoiceAndCountdownLevelsAfterTheMainRoad) {
  std::ifstream in(std::string(GAME_ASSETS_DIR) + "/Data/LevelsPack.json");
  std::string pack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The search is for literal text, so the order of the levels, the quotes and the single space
  // after each comma must all match. A file that cannot be read leaves the text empty and fails
  // here too.
  EXPECT_NE(pack.find(R"("Levels/Level3", "Levels/Level4", "Levels/Level5")"), std::string::npos) << pack;
  for (int n : {4, 5}) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(Load(n)) << "the template loads";
    EXPECT_FALSE(level->namecode.empty());
    EXPECT_FALSE(level->m_LevelName.empty());
    EXPECT_TRUE(level->m_LevelIcon);
    // The level is removed at once, so the next pass does not load its own beside it.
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
  // A refusal must leave nothing held up: time runs at normal speed, the blocker is off and the
  // runner still stands at index 0, so the next tap can choose again.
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
  // Set before the tap on gold, which then gets its outfit without a video being shown.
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
  // The text is read 0.5 s after the drag. A further 1.6 s brings it to 0:01, and 1.2 s after
  // that, about 3.3 s in all, the timer object is inactive.
  EXPECT_EQ(time->GetComponent<engine::Text>()->text, "0:03");
  Screenshot("level05_baking");
  Tap({0, 1.3f, 0});  // too early: the oven is not ready
  Seconds(1.6);
  EXPECT_EQ(time->GetComponent<engine::Text>()->text, "0:01");
  // The index has not moved, so the early tap was ignored and not kept for later. Only the tap
  // after the timer's end finishes the level.
  EXPECT_EQ(Runner()->m_CurIndex, 1);
  Seconds(1.2);
  EXPECT_FALSE(time->gameObject()->activeSelf());
  EXPECT_EQ(Runner()->m_CurIndex, 2) << "the timer's end opens the oven";
  Tap({0, 1.3f, 0});
  Seconds(2.5);
  EXPECT_TRUE(Runner()->IsLevelComplete());
}

}  // namespace
