// The touch levels (pluck, pry, dial, scratch, cut, hold with a follower),
// instantiated from their templates in a headless world with a game scene,
// played by their replays (pointer input at world points, frame by frame)
// and by wrong moves, and scored and completed by the runner. Each level
// is rendered at its start and after the win (into GAME_LEVEL_SCREENS when
// that is set, else the data folder).
#include <cstdlib>
#include <filesystem>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/input/ReplayPlayer.h"
#include "engine/render/RenderSystem.h"
#include "foundation/data/DBService.h"
#include "foundation/data/Records.h"
#include "mechanics/PizzaCutter.h"
#include "mechanics/PluckItem.h"
#include "mechanics/PryItem.h"
#include "mechanics/RotateByTouchDirectItem.h"
#include "mechanics/ScratchCard.h"
#include "sequence/ClickObject.h"
#include "support/LevelPlayTest.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

// Drives levels 12 to 17 through the runner in two ways. PlayToWin takes the recorded path from
// load to win, while the other play tests inject presses and drags at world points to check
// partial, misplaced or out-of-turn moves. Load has to come first, since Find, Runner and `level`
// are used on the level it brought in. Progress is read from the runner's m_CurIndex, and the
// outcome from scene objects looked up by path, after enough simulated seconds for the animations
// to finish.
class TouchLevelsTest : public LevelPlayTest {
 protected:
  TouchLevelsTest() { playLimit = 40; }
  // Plays level `number` by its replay with screenshots at both ends.
  void PlayToWin(int number) {
    // Two digits with a leading zero, so 12 gives "level12.replay" and a single digit such as 7
    // would give "07". The replay and both screenshots share this stem.
    char nn[8];
    std::snprintf(nn, sizeof nn, "%02d", number);
    // A failed ASSERT leaves this helper but not the test that called it, so the caller's own
    // checks still run.
    ASSERT_TRUE(Load(number));
    Seconds(0.8);
    Screenshot(std::string("level") + nn + "_start");
    Play(std::string("level") + nn + ".replay");
    Seconds(0.8);
    Screenshot(std::string("level") + nn + "_won");
    ExpectWon(number);
  }
};

TEST_F(TouchLevelsTest, TheTouchLevelsLoadWithNamesAndIcons) {
  for (int n = 12; n <= 17; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(Load(n)) << "the template loads";
    EXPECT_FALSE(level->namecode.empty());
    EXPECT_FALSE(level->m_LevelName.empty());
    EXPECT_TRUE(level->m_LevelIcon);
    // Destroyed at once rather than at the end of a frame, so the next number loads into a scene
    // without this level.
    engine::Object::DestroyImmediate(level->gameObject());
  }
  // Counted after the loop, so an error logged during any of the six loads fails the test.
  EXPECT_EQ(UnexpectedErrors(), 0);
}

TEST_F(TouchLevelsTest, Level12PullOutTheWeeds) {
  PlayToWin(12);
  for (const char* w : {"Weed1", "Weed2", "Weed3"}) {
    auto* weed = Find(std::string("Level12/Scene/") + w);
    ASSERT_TRUE(weed);
    EXPECT_FLOAT_EQ(weed->GetComponent<engine::SpriteRenderer>()->color.a, 0) << w << " is gone";
  }
}

TEST_F(TouchLevelsTest, Level12WeedsWaitTheirTurnAndAShortPullSnapsBack) {
  ASSERT_TRUE(Load(12));
  Seconds(0.5);
  // This pull is 3.7 units long, the same length that later takes out the first weed, so it fails
  // here because of its turn and not its reach.
  Drag({1.9f, -0.4f, 0}, {1.9f, 3.3f, 0});  // the third weed first
  Seconds(0.5);
  EXPECT_EQ(Runner()->m_CurIndex, 0);
  auto* weed1 = Find("Level12/Scene/Weed1");
  // From -0.4 to 1.0 is 1.4 units, well short of the 3.7 of the full pull below.
  Drag({-1.9f, -0.4f, 0}, {-1.9f, 1.0f, 0});  // not far enough
  Seconds(0.5);
  EXPECT_NEAR(weed1->localScale().x, 1, 1e-4f) << "back to its rest length";
  EXPECT_FLOAT_EQ(weed1->GetComponent<engine::SpriteRenderer>()->color.a, 1);
  Drag({-1.9f, -0.4f, 0}, {-1.9f, 3.3f, 0});
  Seconds(1);
  EXPECT_FLOAT_EQ(weed1->GetComponent<engine::SpriteRenderer>()->color.a, 0) << "the full pull counts";
}

TEST_F(TouchLevelsTest, Level13PryTheNailsOffTheChest) {
  PlayToWin(13);
  for (int i = 1; i <= 4; ++i) {
    auto* nail = Find("Level13/Scene/Nail" + std::to_string(i));
    ASSERT_TRUE(nail);
    EXPECT_FALSE(nail->gameObject()->activeSelf()) << "nail " << i << " landed in the pot";
  }
  EXPECT_TRUE(Find("Level13/Scene/Status3")->gameObject()->activeSelf());
}

TEST_F(TouchLevelsTest, Level13ANailNeedsThreePriesAndTheStatusFollows) {
  ASSERT_TRUE(Load(13));
  Seconds(0.5);
  // Holding for three frames and then waiting three more keeps the press and the release in
  // separate frames and the taps apart, so three calls count as three pries.
  auto tap = [&](Vector3 at) {
    Press(at);
    Frames(3);
    Release(at);
    Frames(3);
  };
  auto* nail = Find("Level13/Scene/Nail1")->GetComponent<PryItem>();
  tap({-1.8f, -0.55f, 0});
  tap({-1.8f, -0.55f, 0});
  Seconds(0.6);
  EXPECT_TRUE(nail->gameObject()->activeSelf()) << "two pries are not enough";
  EXPECT_EQ(nail->PryTime(), 2);
  tap({-1.8f, -0.55f, 0});
  // The nail is switched off some time after the third pry, so the check needs this wait.
  Seconds(0.7);
  EXPECT_FALSE(nail->gameObject()->activeSelf());
  EXPECT_TRUE(Find("Level13/Scene/Status0")->gameObject()->activeSelf()) << "a quarter pried";
  // One nail of four is off: the status has moved, but the runner stays on its first step until
  // the rest follow.
  EXPECT_EQ(Runner()->m_CurIndex, 0);
}

TEST_F(TouchLevelsTest, Level14TurnTheSafesDial) {
  PlayToWin(14);
  EXPECT_NEAR(Find("Level14/Scene/Dial")->rotation().eulerAngles().z, 210, 0.01f) << "snapped onto the heart";
}

TEST_F(TouchLevelsTest, Level14AReleaseOffTheSignWaits) {
  ASSERT_TRUE(Load(14));
  Seconds(0.5);
  // Both ends lie level with (0, -0.6), on opposite sides of it, so the drag sweeps half a turn
  // around that point.
  Drag({1.1f, -0.6f, 0}, {-1.1f, -0.6f, 0});  // to 180: no sign there
  Seconds(0.5);
  EXPECT_EQ(Runner()->m_CurIndex, 0);
  // Seen from (0, -0.6) the end point is (0.1, 1.1), an angle of about 85 degrees. The dial is
  // therefore let go some 5 degrees short of the star, and the exact 90 below can come only from
  // the snap.
  Drag({-1.1f, -0.6f, 0}, {0.1f, 0.5f, 0});  // near the star, inside its range
  Seconds(0.5);
  EXPECT_EQ(Runner()->m_CurIndex, 1);
  EXPECT_NEAR(Find("Level14/Scene/Dial")->rotation().eulerAngles().z, 90, 0.01f) << "snapped onto the star";
}

TEST_F(TouchLevelsTest, Level15ScratchTheLotteryCard) {
  PlayToWin(15);
  auto* cover = Find("Level15/Scene/Cover")->GetComponent<ScratchCard>();
  EXPECT_TRUE(cover->IsCompleted());
  EXPECT_FLOAT_EQ(cover->ErasedShare(), 1) << "erased fully once 80 % was rubbed off";
  EXPECT_FLOAT_EQ(cover->GetComponent<engine::SpriteRenderer>()->color.a, 0) << "faded out";
}

TEST_F(TouchLevelsTest, Level15AFewRubsAreNotEnough) {
  ASSERT_TRUE(Load(15));
  Seconds(0.5);
  auto* cover = Find("Level15/Scene/Cover")->GetComponent<ScratchCard>();
  // A single rub straight up from the coin's resting place: enough to count as scratching, but far
  // from the 80 % that completes the card.
  Drag({0, -2.9f, 0}, {0, 0.35f, 0});
  Seconds(1);
  Screenshot("level15_scratching");
  EXPECT_GT(cover->ErasedShare(), 0.02f);
  EXPECT_LT(cover->ErasedShare(), 0.8f);
  EXPECT_EQ(Runner()->m_CurIndex, 0);
  EXPECT_FLOAT_EQ(Find("Level15/Scene/Arrow")->GetComponent<engine::SpriteRenderer>()->color.a, 0) << "the hint goes at the first scratch";
  EXPECT_NEAR(Find("Level15/Scene/Coin")->position().y, -2.9f, 1e-3f) << "the coin went back";
}

TEST_F(TouchLevelsTest, Level16CutAlongTheGuides) {
  PlayToWin(16);
  EXPECT_FLOAT_EQ(Find("Level16/Scene/Crown")->GetComponent<engine::SpriteRenderer>()->color.a, 1);
}

TEST_F(TouchLevelsTest, Level16ACutOffTheLineIsRefusedAndTheLineShowsTheBand) {
  ASSERT_TRUE(Load(16));
  Seconds(0.5);
  auto* cutter = Find("Level16/Runner/Stage1/Cut/Cutter")->GetComponent<PizzaCutter>();
  auto* line = Find("Level16/Runner/Stage1/Cut/Cutter/Line")->GetComponent<engine::LineRenderer>();
  Drag({-1.2f, -3.1f, 0}, {-1.2f, 0.5f, 0});  // straight up: 20 degrees off
  Seconds(0.3);
  EXPECT_TRUE(cutter->gameObject()->activeSelf()) << "still waiting";
  EXPECT_FALSE(cutter->m_AcceptTarget);
  Press({-1.2f, -3.1f, 0});
  Frame();
  // From the press point this is 1.3 right and 3.6 up, and atan(1.3 / 3.6) is about 19.9 degrees
  // to the right of vertical.
  Move({0.1f, 0.5f, 0});  // about -20: on the line
  Frames(3);
  // Read while the pointer is still down, because the release makes the cut and switches the
  // cutter off.
  EXPECT_TRUE(cutter->m_AcceptTarget);
  EXPECT_EQ(line->startColor, (engine::Color{0, 1, 0, 1}));
  Release({0.1f, 0.5f, 0});
  Frame();
  Seconds(0.3);
  // Looks at the whole hierarchy, so the cutter also counts as gone when a parent was switched off
  // instead of the cutter itself.
  EXPECT_FALSE(cutter->gameObject()->activeInHierarchy()) << "cut";
}

TEST_F(TouchLevelsTest, Level17PaintTheFence) {
  PlayToWin(17);
  EXPECT_NEAR(Find("Level17/Scene/Roller1")->position().x, 3, 1e-3f) << "rolled to the end of the top half";
  EXPECT_NEAR(Find("Level17/Scene/Roller2")->position().x, 3, 1e-3f);
}

TEST_F(TouchLevelsTest, Level17TheRollerFollowsTheHeldTime) {
  ASSERT_TRUE(Load(17));
  Seconds(0.5);
  auto* roller = Find("Level17/Scene/Roller1");
  Press({0, -3, 0});
  Frame();
  // Half of the roller's full 1.5 s. The half second after the release must add nothing, or the
  // roller would be well past the middle when it is checked.
  Seconds(0.75);
  Release({0, -3, 0});
  Frame();
  Seconds(0.5);
  EXPECT_NEAR(roller->position().x, 0, 0.15f) << "halfway after half the time";
  Screenshot("level17_halfway");
  EXPECT_EQ(Runner()->m_CurIndex, 0);
  Press({0, -3, 0});  // the held time adds up
  Frame();
  // 0.75 + 0.85 = 1.6 s of holding in total, just over the 1.5 s needed. Neither hold would be
  // enough alone.
  Seconds(0.85);
  Release({0, -3, 0});
  Frame();
  Seconds(0.3);
  EXPECT_EQ(Runner()->m_CurIndex, 1);
}

}  // namespace
