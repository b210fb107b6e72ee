// The levels of several tasks at once and of free drags, instantiated from
// their templates in a headless world with a game scene, played by their
// replays and in other orders, and rendered at their start and after the
// win; and the tutorial hand of the first level after 5 s of idle.
#include <cstdlib>
#include <filesystem>

#include "engine/core/Resources.h"
#include "engine/input/ReplayPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/data/DBService.h"
#include "mechanics/HandTut.h"
#include "support/LevelPlayTest.h"

using namespace game;
using namespace seqtest;
using engine::Vector3;

namespace {

class WaitLevelsTest : public LevelPlayTest {
 protected:
  void PlayToWin(int number) {
    char nn[8];
    std::snprintf(nn, sizeof nn, "%02d", number);
    ASSERT_TRUE(Load(number));
    Seconds(0.8);
    Screenshot(std::string("level") + nn + "_start");
    Play(std::string("level") + nn + ".replay");
    Seconds(0.8);
    Screenshot(std::string("level") + nn + "_won");
    ExpectWon(number);
  }
  void Tap(Vector3 at) {
    Press(at);
    Frame();
    Release(at);
    Frame();
  }
  // The hand at `handPath`: hidden through 4 s of idle, shown (with one
  // "tutorial_begin" for step 1) by 5.8 s, then drawn as `shot`.
  engine::Transform* HandShownAfterIdle(const std::string& handPath, const std::string& shot) {
    engine::Transform* hand = Find(handPath);
    EXPECT_TRUE(hand) << handPath;
    if (!hand) return nullptr;
    Seconds(4);
    EXPECT_FALSE(hand->gameObject()->activeSelf());
    Seconds(1.8);
    EXPECT_TRUE(hand->gameObject()->activeSelf());
    auto begins = Events("tutorial_begin");
    EXPECT_EQ(begins.size(), 1u);
    if (!begins.empty()) { EXPECT_EQ(begins[0].params["step_tutorial"], "1"); }
    Screenshot(shot);
    return hand->gameObject()->activeSelf() ? hand : nullptr;
  }
  float Alpha(const std::string& path) const {
    auto* t = Find(path);
    return t ? t->GetComponent<engine::SpriteRenderer>()->color.a : -1;
  }
};

TEST_F(WaitLevelsTest, Level22LightAllThreeLamps) {
  PlayToWin(22);
  for (const char* lamp : {"Lamp1", "Lamp2", "Lamp3"})
    EXPECT_FLOAT_EQ(Alpha(std::string("Level22/Scene/") + lamp + "/BulbOn"), 1) << lamp << " is on";
}

TEST_F(WaitLevelsTest, Level22LampsLightInAnyOrderAndTheLevelWaitsForTheLast) {
  ASSERT_TRUE(Load(22));
  Seconds(1);
  Drag({1.15f, -2.7f, 0}, {2.3f, -0.05f, 0});
  Seconds(0.5);
  EXPECT_FLOAT_EQ(Alpha("Level22/Scene/Lamp3/BulbOn"), 1) << "the plugged bulb lights its lamp";
  Tap({-2.3f, 0.3f, 0});
  Tap({-2.3f, 0.3f, 0});  // a second tap on a lit lamp changes nothing
  Seconds(0.5);
  EXPECT_FALSE(Runner()->IsLevelComplete()) << "one lamp is still off";
  Tap({0, 0.3f, 0});
  Seconds(1.5);
  ExpectWon(22);
}

TEST_F(WaitLevelsTest, Level22TheHandTapsOnTheFirstLampAfterFiveIdleSeconds) {
  ASSERT_TRUE(Load(22));
  auto* hand = Find("Level22/Tutorial/Hand");
  ASSERT_TRUE(hand);
  Seconds(5.5);
  EXPECT_TRUE(hand->gameObject()->activeSelf());
  auto* tap = Find("Level22/Tutorial/Hand/From/Tap");
  ASSERT_TRUE(tap);
  EXPECT_TRUE(tap->gameObject()->activeInHierarchy()) << "the tapping hand";
  EXPECT_NEAR(tap->position().x, -2.3f + 0.1f, 1e-3) << "on the first lamp";
  Screenshot("level22_hand");  // a ripple rings out from under the finger
  EXPECT_EQ(Events("tutorial_begin").size(), 1u);
  Tap({-2.3f, 0.3f, 0});
  EXPECT_FALSE(hand->gameObject()->activeSelf());
  EXPECT_EQ(Events("tutorial_complete").size(), 1u);
  EXPECT_EQ(UnexpectedErrors(), 0);
}

TEST_F(WaitLevelsTest, Level23PlugItIn) {
  PlayToWin(23);
  for (const char* cable : {"RedCable", "BlueCable"}) {
    auto* line = Find(std::string("Level23/Scene/") + cable);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetComponent<engine::LineRenderer>()->positionCount(), 2) << cable << " is drawn";
  }
}

TEST_F(WaitLevelsTest, Level23APlugInTheWrongSocketConnectsNothing) {
  ASSERT_TRUE(Load(23));
  Seconds(1);
  Drag({-1.0f, 1.4f, 0}, {2.3f, 1.4f, 0});  // red plug onto the blue socket
  Seconds(1);
  EXPECT_EQ(Find("Level23/Scene/RedCable")->GetComponent<engine::LineRenderer>()->positionCount(), 0);
  auto p = Find("Level23/Scene/RedPlug")->position();
  EXPECT_NEAR(p.x, 2.3f, 1e-3) << "it stays where it was dropped";
  Drag({2.3f, 1.4f, 0}, {2.2f, -1.5f, 0});  // then into its own, a little off
  Seconds(1);
  p = Find("Level23/Scene/RedPlug")->position();
  EXPECT_NEAR(p.x, 2.3f, 1e-3) << "pulled into the socket";
  EXPECT_NEAR(p.y, -1.6f, 1e-3);
  EXPECT_FALSE(Runner()->IsLevelComplete());
  Drag({-1.0f, -1.6f, 0}, {2.3f, 1.4f, 0});
  Seconds(1.5);
  ExpectWon(23);
}

TEST_F(WaitLevelsTest, Level1TheHandSlidesTheEggToThePanAfterFiveIdleSeconds) {
  ASSERT_TRUE(Load(1));
  auto* hand = HandShownAfterIdle("Level1/Tutorial/Hint1/Hand", "level01_hand");
  ASSERT_TRUE(hand);
  auto* slide = Find("Level1/Tutorial/Hint1/Hand/Slide");
  Vector3 egg = Find("Level1/Scene/Egg")->position(), pan = Find("Level1/Scene/Pan")->position();
  EXPECT_LT(slide->position().y, egg.y) << "on its way from the egg";
  EXPECT_GT(slide->position().y, pan.y - 0.01f) << "to the pan";
  Drag({0, 1.9f, 0}, {-1.3f, -2.3f, 0});
  EXPECT_FALSE(hand->gameObject()->activeSelf()) << "the first touch hides it";
  EXPECT_EQ(Events("tutorial_complete").size(), 1u);
  Seconds(1.2);
  Drag({-1.3f, -2.3f, 0}, {1.65f, -2.3f, 0});
  Seconds(1.5);
  EXPECT_EQ(Events("tutorial_begin").size(), 1u) << "the second hint had no idle time";
  ExpectWon(1);
}

// The first touch level: a hand shows how to pull the first weed after five
// idle seconds, and goes for good once that weed is out.
TEST_F(WaitLevelsTest, Level12TheHandShowsThePullUntilTheFirstWeedIsOut) {
  ASSERT_TRUE(Load(12));
  ASSERT_TRUE(HandShownAfterIdle("Level12/Tutorial/Hint/Hand", "level12_hand"));
  auto* slide = Find("Level12/Tutorial/Hint/Hand/Slide");
  Vector3 weed = Find("Level12/Scene/Weed1")->position(), arrow = Find("Level12/Scene/Arrow1")->position();
  EXPECT_GT(slide->position().y, weed.y - 0.01f) << "on its way up from the weed";
  EXPECT_LT(slide->position().y, arrow.y + 0.01f) << "towards the arrow";
  RestartReplayClock();  // the replay's moves, timed from now
  Play("level12.replay", 40);
  EXPECT_FALSE(Find("Level12/Tutorial")->gameObject()->activeSelf()) << "gone once the first weed is out";
  EXPECT_EQ(Events("tutorial_complete").size(), 1u);
  ExpectWon(12);
}

}  // namespace
