// The shipped main-road levels, instantiated from their templates in a
// headless world with a game scene, played by their replays (pointer input
// at world points, frame by frame) and by wrong moves, and scored and
// completed by the runner. Each level is also rendered: at its start and
// after the win (into GAME_LEVEL_SCREENS when that is set, else the data
// folder).
#include <cstdlib>
#include <filesystem>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/input/ReplayPlayer.h"
#include "engine/render/RenderSystem.h"
#include "foundation/data/DBService.h"
#include "foundation/data/Records.h"
#include "mechanics/DragObject.h"
#include "sequence/ClickObject.h"
#include "support/LevelPlayTest.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

class LevelsTest : public LevelPlayTest {};

TEST_F(LevelsTest, TheLevelPackListsTheThreeMainRoadLevels) {
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(Load(n)) << "the template loads";
    EXPECT_FALSE(level->namecode.empty());
    EXPECT_FALSE(level->m_LevelName.empty());
    EXPECT_TRUE(level->m_LevelIcon);
    engine::Object::DestroyImmediate(level->gameObject());
  }
  EXPECT_EQ(UnexpectedErrors(), 0);
}

TEST_F(LevelsTest, Level1PutTheEggOnThePlate) {
  ASSERT_TRUE(Load(1));
  Seconds(0.8);
  Screenshot("level01_start");
  Play("level01.replay");
  Seconds(0.8);
  Screenshot("level01_won");
  ExpectWon(1);
  auto* fried = holder->transform()->Find("Level1/Scene/FriedEgg");
  ASSERT_TRUE(fried);
  EXPECT_EQ(fried->position(), (Vector3{1.65f, -2.3f, 0})) << "on the plate";
}

TEST_F(LevelsTest, Level1ADropOnTheWrongTargetGoesBackAndWaits) {
  ASSERT_TRUE(Load(1));
  Seconds(0.5);
  auto* egg = holder->transform()->Find("Level1/Scene/Egg");
  Drag({0, 1.9f, 0}, {1.65f, -2.3f, 0});  // onto the plate instead of the pan
  Seconds(1.2);
  EXPECT_NEAR(egg->position().x, 0, 1e-3f) << "back in its cup";
  EXPECT_NEAR(egg->position().y, 1.9f, 1e-3f);
  EXPECT_EQ(Runner()->m_CurIndex, 0);
  Drag({0, 1.9f, 0}, {-1.3f, -2.3f, 0});
  Seconds(0.3);
  EXPECT_EQ(Runner()->m_CurIndex, 1) << "the second try counts";
}

TEST_F(LevelsTest, Level2SwitchOnTheLamps) {
  ASSERT_TRUE(Load(2));
  Seconds(0.8);
  Screenshot("level02_start");
  Play("level02.replay");
  Seconds(0.8);
  Screenshot("level02_won");
  ExpectWon(2);
  for (const char* lamp : {"Lamp1", "Lamp2", "Lamp3"}) {
    auto* bulb = holder->transform()->Find(std::string("Level2/Scene/") + lamp + "/BulbOn");
    ASSERT_TRUE(bulb);
    EXPECT_FLOAT_EQ(bulb->GetComponent<engine::SpriteRenderer>()->color.a, 1) << lamp << " is on";
  }
}

TEST_F(LevelsTest, Level2LampsSwitchOnlyInTheirTurn) {
  ASSERT_TRUE(Load(2));
  Seconds(0.5);
  auto tap = [&](Vector3 at) {
    Press(at);
    Frame();
    Release(at);
    Frame();
    Seconds(0.5);
  };
  tap({2.3f, 0.3f, 0});
  auto* bulb3 = holder->transform()->Find("Level2/Scene/Lamp3/BulbOn")->GetComponent<engine::SpriteRenderer>();
  EXPECT_FLOAT_EQ(bulb3->color.a, 0) << "the third lamp waits for its turn";
  EXPECT_EQ(Runner()->m_CurIndex, 0);
  tap({-2.3f, 0.3f, 0});
  tap({-2.3f, 0.3f, 0});  // a second tap on the first lamp does nothing more
  EXPECT_EQ(Runner()->m_CurIndex, 1);
  tap({0, -1, 0});
  tap({2.3f, 0.3f, 0});
  EXPECT_TRUE(Runner()->IsLevelComplete());
}

TEST_F(LevelsTest, Level3FillTheGlass) {
  ASSERT_TRUE(Load(3));
  Seconds(0.8);
  Screenshot("level03_start");
  Play("level03.replay");
  Seconds(0.8);
  Screenshot("level03_won");
  ExpectWon(3);
  auto* water = holder->transform()->Find("Level3/Scene/Water");
  EXPECT_NEAR(water->localScale().y, 1, 1e-3f) << "full";
}

TEST_F(LevelsTest, Level3AShortHoldDoesNotPourAThird) {
  ASSERT_TRUE(Load(3));
  Seconds(0.5);
  Vector3 handle{-2.45f, 3.2f, 0};
  Press(handle);
  Frame();
  Seconds(0.6);
  Release(handle);
  Frame();
  Seconds(0.5);
  EXPECT_EQ(Runner()->m_CurIndex, 0) << "0.6 s of the 1.5 s";
  Press(handle);  // the held time adds up
  Frame();
  Seconds(0.6);
  Screenshot("level03_pouring");
  Seconds(0.4);
  Release(handle);
  Frame();
  Seconds(0.3);
  EXPECT_EQ(Runner()->m_CurIndex, 1);
}

}  // namespace
