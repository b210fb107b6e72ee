// The cooking levels, instantiated from their templates in a headless world
// with a game scene, played by their replays (pointer input at world points,
// frame by frame) and by wrong moves, and scored and completed by the
// runner. Each level is also rendered at its start and after the win (into
// GAME_LEVEL_SCREENS when that is set, else the data folder).
#include <cstdlib>
#include <filesystem>

#include "cooking/CookingProgress.h"
#include "cooking/DraggableItemScoopAndPour.h"
#include "cooking/KnifeChop.h"
#include "cooking/StirObject.h"
#include "engine/core/FileIO.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/input/ReplayPlayer.h"
#include "engine/render/RenderSystem.h"
#include "foundation/data/DBService.h"
#include "foundation/data/Records.h"
#include "support/LevelPlayTest.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

// Plays whole cooking levels from their shipped templates and judges them by the runner's step
// index, the scene objects and the reported events. The winning tests load a level, let it settle,
// play its replay, wait for the closing movement and hand the level number to ExpectWon before
// looking at single objects. The others steer the pointer by hand with wrong or late moves and
// check that progress stays where it was. A level has to be loaded before anything is looked up,
// since the paths given to Find begin with the level's own root.
class CookingLevelsTest : public LevelPlayTest {
 protected:
  CookingLevelsTest() { playLimit = 40; }
  // A frame runs after the press and another after the release, so the game sees the two in
  // separate frames. Calls in a row therefore give separate taps.
  void Tap(Vector3 at) {
    Press(at);
    Frame();
    Release(at);
    Frame();
  }
};

TEST_F(CookingLevelsTest, ThePackListsTheCookingLevelsAfterTheMainRoad) {
  std::string text;
  ASSERT_TRUE(engine::ReadFile(std::string(GAME_ASSETS_DIR) + "/Data/LevelsPack.json", text));
  // The quotes are part of the search, so "Levels/Level1" could not match inside "Levels/Level18".
  // A missing name gives npos, the largest value, which would pass the order check below by
  // itself; that is why presence is checked first.
  auto at = [&](const std::string& s) { return text.find("\"" + s + "\""); };
  for (int n = 18; n <= 21; ++n) {
    SCOPED_TRACE(n);
    EXPECT_NE(at("Levels/Level" + std::to_string(n)), std::string::npos);
    EXPECT_GT(at("Levels/Level" + std::to_string(n)), at("Levels/Level3"));
    ASSERT_TRUE(Load(n)) << "the template loads";
    EXPECT_FALSE(level->namecode.empty());
    EXPECT_FALSE(level->m_LevelName.empty());
    EXPECT_TRUE(level->m_LevelIcon);
    // Each pass loads another level, so this one is removed at once and the next starts without
    // it.
    engine::Object::DestroyImmediate(level->gameObject());
  }
  EXPECT_EQ(UnexpectedErrors(), 0);
}

TEST_F(CookingLevelsTest, Level18ChopTheOnionForTheRamen) {
  ASSERT_TRUE(Load(18));
  Seconds(0.8);
  Screenshot("level18_start");
  Play("level18.replay");
  Seconds(0.8);
  Screenshot("level18_won");
  ExpectWon(18);
  auto* board = Find("Level18/Scene/Board")->GetComponent<KnifeChop>();
  EXPECT_EQ(board->m_CurrentChopStep, 5);
  EXPECT_FALSE(board->m_Knife->activeSelf());
  EXPECT_EQ(Find("Level18/Scene/Pile")->position(), Find("Level18/Scene/Bowl")->position()) << "in the bowl";
}

TEST_F(CookingLevelsTest, Level18TapsBeforeTheChopStepAndAfterItsEndCountNothing) {
  ASSERT_TRUE(Load(18));
  auto* board = Find("Level18/Scene/Board")->GetComponent<KnifeChop>();
  Frames(2);
  // Three taps here and four below make seven, two more than the five the board counts, so the
  // count has to stop at its limit and not run on.
  for (int i = 0; i < 3; ++i) Tap({0.6f, 1.5f, 0});
  Seconds(0.3);
  Screenshot("level18_chopping");
  for (int i = 0; i < 4; ++i) Tap({0.6f, 1.5f, 0});
  EXPECT_EQ(board->m_CurrentChopStep, 5) << "taps past the fifth are ignored";
  // The second gives the finished chopping time to reach the runner. Index 1 then means that
  // exactly one stage has ended.
  Seconds(1.0);
  EXPECT_EQ(Runner()->m_CurIndex, 1) << "one stage ended";
  // This tap comes after the stage's end. The unchanged index and the single step_end event below
  // show that it is not reported a second time.
  Tap({0.6f, 1.5f, 0});
  Seconds(0.6);
  EXPECT_EQ(Runner()->m_CurIndex, 1);
  EXPECT_EQ(Events("step_end").size(), 1u);
}

TEST_F(CookingLevelsTest, Level19SaltAndStirTheSoup) {
  ASSERT_TRUE(Load(19));
  Seconds(0.8);
  Screenshot("level19_start");
  Play("level19.replay");
  Seconds(0.8);
  Screenshot("level19_won");
  ExpectWon(19);
  EXPECT_FLOAT_EQ(Find("Level19/Scene/SaltProgress")->GetComponent<CookingProgress>()->GetProgress(), 1);
  EXPECT_FLOAT_EQ(Find("Level19/Scene/StirProgress")->GetComponent<CookingProgress>()->GetProgress(), 1);
  EXPECT_NEAR(Find("Level19/Scene/Pot/Rich")->GetComponent<engine::SpriteRenderer>()->color.a, 1, 1e-4f) << "the soup has turned";
}

TEST_F(CookingLevelsTest, Level19HoldingTheShakerStillOverThePotSaltsNothing) {
  ASSERT_TRUE(Load(19));
  Seconds(0.5);
  // This brings the shaker over the pot. The press that follows takes hold of it again at the same
  // point and never moves.
  Drag({2.35f, 2.3f, 0}, {0.2f, 0.2f, 0});
  Press({0.2f, 0.2f, 0});
  Frame();
  Seconds(0.5);
  // The baseline is read after the drag and half a second of holding, because bringing the shaker
  // in may already have salted a little. Just the two still seconds that follow are compared.
  float before = Find("Level19/Scene/SaltProgress")->GetComponent<CookingProgress>()->GetProgress();
  Seconds(2.0);  // held still over the pot
  EXPECT_FLOAT_EQ(Find("Level19/Scene/SaltProgress")->GetComponent<CookingProgress>()->GetProgress(), before);
  Release({0.2f, 0.2f, 0});
  Seconds(1.0);
  EXPECT_EQ(Runner()->m_CurIndex, 0);
  EXPECT_EQ(UnexpectedErrors(), 0);
}

TEST_F(CookingLevelsTest, Level20SpoonBothSaucesOntoThePasta) {
  ASSERT_TRUE(Load(20));
  Seconds(0.8);
  Screenshot("level20_start");
  Play("level20.replay");
  Seconds(0.8);
  Screenshot("level20_won");
  ExpectWon(20);
  for (const char* sauce : {"TomatoOn", "PestoOn"})
    EXPECT_NEAR(Find(std::string("Level20/Scene/Plate/") + sauce)->GetComponent<engine::SpriteRenderer>()->color.a, 1, 1e-4f)
        << sauce;
}

TEST_F(CookingLevelsTest, Level20ASpoonfulDroppedBesideThePlatePoursNothing) {
  ASSERT_TRUE(Load(20));
  Seconds(0.5);
  DragPath({{0, 0.1f, 0}, {-2.0f, 2.0f, 0}, {-2.6f, -3.0f, 0}});  // beside the plate
  // The second path below presses at (0, 0.1) again, so the wait must be long enough for the spoon
  // to be back there.
  Seconds(1.0);
  auto* tomato = Find("Level20/Scene/Tomato")->GetComponent<ScoopAndPourObject>();
  EXPECT_FALSE(tomato->IsDone());
  EXPECT_NEAR(Find("Level20/Scene/Plate/TomatoOn")->GetComponent<engine::SpriteRenderer>()->color.a, 0, 1e-4f);
  EXPECT_NEAR(Find("Level20/Scene/Spoon/Red")->GetComponent<engine::SpriteRenderer>()->color.a, 0, 1e-4f) << "emptied";
  // It has the same start and the same scooping point as the first path. Just the release differs,
  // now over the plate at (0, -2.7), so the different result comes from the place of the drop.
  DragPath({{0, 0.1f, 0}, {-2.0f, 2.0f, 0}, {0, -2.7f, 0}});
  Seconds(0.5);
  EXPECT_TRUE(tomato->IsDone()) << "scooped again and poured";
  EXPECT_EQ(Runner()->m_CurIndex, 0) << "the pesto is still to come";
  EXPECT_EQ(UnexpectedErrors(), 0);
}

TEST_F(CookingLevelsTest, Level21PourTheBatterAndAddTheSprinkles) {
  ASSERT_TRUE(Load(21));
  Seconds(0.8);
  Screenshot("level21_start");
  Play("level21.replay");
  // This wait is a second longer than in the other winning tests, because the checks below need
  // the jug and the shaker returned, upright and touchable.
  Seconds(1.8);
  Screenshot("level21_won");
  ExpectWon(21);
  EXPECT_TRUE(Find("Level21/Scene/Batter")->gameObject()->activeSelf());
  EXPECT_TRUE(Find("Level21/Scene/Sprinkles")->gameObject()->activeSelf());
  EXPECT_FALSE(Find("Level21/Scene/Stream")->gameObject()->activeSelf());
  for (const char* item : {"Jug", "Shaker"}) {
    SCOPED_TRACE(item);
    auto* t = Find(std::string("Level21/Scene/") + item);
    EXPECT_TRUE(t->GetComponent<engine::BoxCollider2D>()->enabled()) << "touchable again after its return";
    EXPECT_NEAR(t->Find("Picture")->localEulerAngles().z, 0, 1e-3f) << "upright again";
  }
  EXPECT_NEAR(Find("Level21/Scene/Jug")->position().x, -2.2f, 1e-3f) << "back at its place";
}

TEST_F(CookingLevelsTest, Level21TheJugCannotBeTakenWhileItPours) {
  ASSERT_TRUE(Load(21));
  Seconds(0.5);
  Drag({-2.2f, 2.0f, 0}, {0, -2.4f, 0});
  // The moment is chosen to fall within the pour: the collider must be off now, and the batter is
  // checked after two more seconds. A change to the pour's timing needs this wait changed too.
  Seconds(0.9);
  Screenshot("level21_pouring");
  auto* jug = Find("Level21/Scene/Jug");
  EXPECT_FALSE(jug->GetComponent<engine::BoxCollider2D>()->enabled());
  // The position is read now and not taken from the drop point, so the press lands on the jug
  // wherever the pour has moved it.
  Vector3 at = jug->position();
  Drag(at, {2, -4, 0});
  EXPECT_NEAR(jug->position().x, at.x, 0.3f) << "not picked up";
  Seconds(2.0);
  EXPECT_TRUE(Find("Level21/Scene/Batter")->gameObject()->activeSelf());
  EXPECT_EQ(Runner()->m_CurIndex, 1);
  EXPECT_EQ(UnexpectedErrors(), 0);
}

}  // namespace
