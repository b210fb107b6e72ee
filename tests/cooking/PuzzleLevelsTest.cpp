// The puzzle levels, instantiated from their templates in a headless world
// with a game scene and played by their replays and by wrong moves: the
// picture puzzle (sliding tiles, shuffled by the replay's seed) and the juice
// bar (water-pour bottles). Each is rendered at its start and after the win
// (into GAME_LEVEL_SCREENS when that is set, else the data folder).
#include <nlohmann/json.hpp>

#include "cooking/BottleController.h"
#include "cooking/SlidingPuzzleController.h"
#include "cooking/Tiles.h"
#include "engine/core/FileIO.h"
#include "support/LevelPlayTest.h"

using namespace game;
using namespace seqtest;
using engine::Vector3;

namespace {

constexpr float kSpacing = 1.9f;  // the picture puzzle's slot spacing

// Fixture for the two puzzle levels. A test loads a level, lets it run, then either plays its
// replay to the win or sends presses of its own, and reads the state from the level's own
// controllers. Level 28 also needs its seed in the very first frame, which FirstFrameOf supplies.
class PuzzleLevelsTest : public LevelPlayTest {
 protected:
  // The level's replay lines due in its first frame (the seed), applied
  // before that frame, as the executable does.
  void FirstFrameOf(const std::string& replayFile) {
    engine::ReplayPlayer replay;
    ASSERT_TRUE(replay.Load(std::string(GAME_TESTS_DIR) + "/levels/" + replayFile));
    replay.SkipPastAnchor("SceneGame");
    // Fed before the frame runs, so the seed is in place when the board shuffles. One frame later
    // the tiles would already be in some other order.
    replay.Feed(kFrame, 0);
    Frame();
  }
  // Slots count from 0, row by row from the top left: 0 is (-1.9, 1.9), 4 is the centre, 5 is
  // (1.9, 0) and 8, the last, is (1.9, -1.9).
  static Vector3 Slot(int s) {
    return {static_cast<float>(s % 3 - 1) * kSpacing, static_cast<float>(1 - s / 3) * kSpacing, 0};
  }
  void Tap(Vector3 at) {
    Press(at);
    Frame();
    Release(at);
    Frame();
  }
  // Tile numbers per slot (-1 for the gap).
  static std::vector<int> Order(const SlidingPuzzleController* b) {
    // The tiles list is indexed by slot, and the gap is a null entry.
    std::vector<int> out;
    for (auto& t : b->tiles) out.push_back(t ? t->number : -1);
    return out;
  }
  BottleController* Bottle(const std::string& name) const {
    return Find("Level29/Scene/" + name)->GetComponent<BottleController>();
  }
};

TEST_F(PuzzleLevelsTest, ThePackListsThePuzzleLevelsAtTheirNumbersWithNamesInEveryLanguage) {
  std::string text;
  ASSERT_TRUE(engine::ReadFile(std::string(GAME_ASSETS_DIR) + "/Data/LevelsPack.json", text));
  auto json = nlohmann::json::parse(text);
  const auto& levels = json["Levels"];
  // Guards the two reads below. The pack counts from 0, so level 28 is entry 27 and level 29 is
  // entry 28.
  ASSERT_GE(levels.size(), 29u);
  EXPECT_EQ(levels[27], "Levels/Level28");
  EXPECT_EQ(levels[28], "Levels/Level29");
  for (int n : {28, 29}) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(Load(n)) << "the template loads";
    EXPECT_FALSE(level->m_LevelName.empty());
    EXPECT_TRUE(level->m_LevelIcon);
    // Every language needs two entries per level: its namecode and the same name with "info_" in
    // front.
    for (const char* lang : {"en", "fr-FR", "de-DE", "pt-BR", "vi", "id", "ms-MY"}) {
      std::string loc;
      ASSERT_TRUE(engine::ReadFile(std::string(GAME_ASSETS_DIR) + "/Localization/" + lang + ".json", loc));
      auto info = nlohmann::json::parse(loc)["LevelInfo"];
      EXPECT_TRUE(info.contains(level->namecode)) << lang;
      EXPECT_TRUE(info.contains("info_" + level->namecode)) << lang;
    }
    // Removed at once, so the next level is not loaded beside this one.
    engine::Object::DestroyImmediate(level->gameObject());
  }
  EXPECT_EQ(UnexpectedErrors(), 0);
}

TEST_F(PuzzleLevelsTest, Level28SlideTheTilesIntoOrder) {
  ASSERT_TRUE(Load(28));
  // Has to be the first thing after loading, before any other frame runs.
  FirstFrameOf("level28.replay");
  auto* board = Find("Level28/Scene/Board")->GetComponent<SlidingPuzzleController>();
  // Slots 0 to 3 are already right and the gap is in its final slot, 8. Tiles 4, 5 and 7 have
  // changed places in a cycle of three, an even permutation, so sliding moves can solve it.
  EXPECT_EQ(Order(board), (std::vector<int>{0, 1, 2, 3, 5, 7, 6, 4, -1})) << "shuffled as the replay expects";
  Seconds(0.8);
  Screenshot("level28_start");
  Play("level28.replay");
  Seconds(1.0);
  Screenshot("level28_won");
  ExpectWon(28);
  EXPECT_TRUE(board->isDone);
  EXPECT_EQ(Order(board), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, -1}));
  // Checks where the tiles stand as well as their order in the list. Tile numbers start at 0 but
  // the object names at 1, so number k is Tile k + 1 and belongs in slot k.
  for (int k = 0; k < 8; ++k) {
    auto* t = Find("Level28/Scene/Board/Tile" + std::to_string(k + 1));
    EXPECT_NEAR((t->position() - Slot(k)).magnitude(), 0, 1e-3f) << "tile " << k + 1 << " in place";
  }
  EXPECT_FALSE(Find("Level28/Runner/Stage1/Solve/slide_tiles")->gameObject()->activeSelf()) << "the step hid itself";
}

TEST_F(PuzzleLevelsTest, Level28TapsOnTilesAwayFromTheGapMoveNothing) {
  ASSERT_TRUE(Load(28));
  FirstFrameOf("level28.replay");
  auto* board = Find("Level28/Scene/Board")->GetComponent<SlidingPuzzleController>();
  Seconds(2.6);
  auto before = Order(board);
  // The gap is slot 8, bottom right. Slot 4 touches it only at a corner, 6 is in the same row but
  // two columns away, and 0 and 2 are in the top row.
  for (int s : {4, 6, 0, 2}) {  // diagonal, two columns away, the fixed top row
    Tap(Slot(s));
    Seconds(0.3);
  }
  EXPECT_EQ(Order(board), before);
  EXPECT_FALSE(board->isDone);
  EXPECT_EQ(Runner()->m_CurIndex, 0);
  EXPECT_FALSE(Runner()->IsLevelComplete());
  // Slot 5 is right above the gap, so its tile moves to 8 and the gap to 5. This also shows that
  // the taps above were refused for their place, not because the board took no input.
  Tap(Slot(5));  // next to the gap
  Seconds(0.3);
  EXPECT_EQ(board->emptySpaceIndex, 5) << "the tile beside the gap slid down";
  EXPECT_EQ(UnexpectedErrors(), 0);
}

TEST_F(PuzzleLevelsTest, Level29PourBothBottlesIntoTheirGlasses) {
  ASSERT_TRUE(Load(29));
  Seconds(0.8);
  Screenshot("level29_start");
  Play("level29.replay");
  Seconds(1.2);
  Screenshot("level29_won");
  ExpectWon(29);
  for (const char* name : {"Juice", "Milk"}) {
    SCOPED_TRACE(name);
    auto* bottle = Bottle(name);
    // Glasses are BottleControllers too, named after their bottle with "Glass" added.
    auto* glass = Bottle(std::string(name) + "Glass");
    // On a bottle this is not the amount left: 90 goes with an empty mask, a _FillAmount of 0.
    EXPECT_FLOAT_EQ(bottle->m_CurAmountWater, 90) << "poured out";
    EXPECT_EQ(bottle->m_CurStatus, BottleController::Status::Idle);
    EXPECT_NEAR(bottle->transform()->eulerAngles().z, 0, 1e-3f) << "upright again";
    EXPECT_FLOAT_EQ(bottle->m_BottleMask->GetFloat("_FillAmount"), 0);
    EXPECT_TRUE(glass->isFull);
    EXPECT_FLOAT_EQ(glass->m_BottleMask->GetFloat("_FillAmount"), 1);
  }
}

TEST_F(PuzzleLevelsTest, Level29AShortHoldLeavesTheGlassHalfFullAndTheLevelWaits) {
  ASSERT_TRUE(Load(29));
  Seconds(2.6);
  Vector3 milk = Find("Level29/Scene/MilkGlass")->position();
  // Aimed at the milk's glass while the juice is still the current stage; even a hold of half a
  // second must not start the bottle.
  Press(milk);  // the milk's turn has not come
  Frame();
  Seconds(0.5);
  Release(milk);
  Frame();
  EXPECT_FLOAT_EQ(Bottle("MilkGlass")->m_CurAmountWater, 0);
  EXPECT_EQ(Bottle("Milk")->m_CurStatus, BottleController::Status::Idle);
  Vector3 juice = Find("Level29/Scene/JuiceGlass")->position();
  Press(juice);
  Frame();
  // A hold too short to fill the glass; the pour lasts only while the press is held.
  Seconds(0.4);
  Screenshot("level29_pouring");
  Release(juice);
  Frame();
  // Gives the bottle time to turn upright and become Idle again after the release.
  Seconds(1.5);
  auto* glass = Bottle("JuiceGlass");
  // A wide range, since the exact amount depends on how long the bottle pours within the hold; it
  // must be neither empty nor full.
  EXPECT_GT(glass->m_CurAmountWater, 20);
  EXPECT_LT(glass->m_CurAmountWater, 60);
  EXPECT_FALSE(glass->isFull);
  EXPECT_EQ(Bottle("Juice")->m_CurStatus, BottleController::Status::Idle) << "back upright";
  EXPECT_EQ(Runner()->m_CurIndex, 0) << "the level waits for a full pour";
  // Nothing is reset between the two holds: the second presses the same glass, which already holds
  // the first pour, and must fill it.
  Press(juice);
  Frame();
  Seconds(1.2);
  Release(juice);
  Frame();
  Seconds(1.5);
  EXPECT_TRUE(glass->isFull);
  // The stage index moves on only now, which makes it the milk's turn.
  EXPECT_EQ(Runner()->m_CurIndex, 1) << "the juice is done";
  EXPECT_EQ(UnexpectedErrors(), 0);
}

}  // namespace
