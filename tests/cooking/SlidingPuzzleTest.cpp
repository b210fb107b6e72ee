// The sliding tile puzzle on a small board built in code and played by
// injected taps: the shuffle's invariants over many seeds, the move rule by
// distance to the gap, taps that move nothing, the solving move recognised
// at once, one OnDone, bad boards, the same outcome at 30, 60 and 120 fps,
// and the waiting step that holds its list until the board is solved.
#include <cmath>
#include <set>

#include "cooking/SlidingPuzzleController.h"
#include "cooking/Tiles.h"
#include "cooking/WaitForEndMinigame.h"
#include "engine/core/Random.h"
#include "sequence/ForceDoneInteractiveItem.h"
#include "support/SequenceTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

// Stands for the empty slot in the order vectors. Tile numbers run from 0 to 7, so it cannot be
// mistaken for one.
constexpr int kGap = -1;
// Tile number per slot of the solved board.
const std::vector<int> kSolved = {0, 1, 2, 3, 4, 5, 6, 7, kGap};

// Board() builds a puzzle, one frame lets it start and shuffle, and Arrange() then replaces the
// random order with a known one. The board's tiles are indexed by slot, while tile[] here is
// indexed by number and does not change when tiles move. The members are public because case
// lambdas in the waiting-step tests reach them through a reference to the fixture.
class SlidingPuzzleTest : public SequenceTest {
 public:
  using SequenceTest::Frame;
  using SequenceTest::Frames;
  using SequenceTest::Obj;
  using SequenceTest::Seconds;
  // A board of 3 x 3 slots `spacing` apart around the origin; tile k sits
  // on slot k when solved (number k), the gap on slot 8. The board starts
  // (and shuffles) in the next frame.
  SlidingPuzzleController* Board(float spacing = 2, std::function<void(SlidingPuzzleController*)> setup = {}) {
    // Must come first: SlotPos() reads the member, and the positions below are built from it.
    this->spacing = spacing;
    root = Obj("Puzzle");
    root->SetActive(false);
    board = root->AddComponent<SlidingPuzzleController>();
    // Nine slots, of which the loop fills eight; slot 8 stays null as the gap.
    board->tiles.assign(9, nullptr);
    for (int k = 0; k < 8; ++k) {
      GameObject* go = Obj("Tile" + std::to_string(k), root);
      go->transform()->SetPosition(SlotPos(k));
      // Colliders cover 90 % of the spacing, 1.8 units at spacing 2, so neighbours leave a strip
      // of 0.2 between them and a tap on a slot's centre meets one tile.
      go->AddComponent<engine::BoxCollider2D>()->size = {spacing * 0.9f, spacing * 0.9f};
      auto* t = go->AddComponent<Tiles>();
      t->number = k;
      board->tiles[static_cast<size_t>(k)] = t;
      tile[k] = t;
    }
    GameObject* gap = Obj("Gap", root);
    gap->transform()->SetPosition(SlotPos(8));
    board->emptySpace = gap->transform();
    // Runs on the finished but still inactive board, so what it changes or breaks is in place
    // before the board starts.
    if (setup) setup(board);
    root->SetActive(true);
    return board;
  }
  Vector3 SlotPos(int slot) const {
    // Slots count from the top left, row by row, with slot 4 at the origin. Slot 5 is column 2 of
    // row 1, which gives (2, 0) at spacing 2; slot 8 gives (2, -2).
    return {static_cast<float>(slot % 3 - 1) * spacing, static_cast<float>(1 - slot / 3) * spacing, 0};
  }
  // Puts the tiles on the slots given by `order` (tile number per slot,
  // kGap for the gap), at once and as their targets.
  void Arrange(const std::vector<int>& order) {
    // The order needs nine entries, with each tile number and kGap once. Call it after the board's
    // first frame, or the shuffle will undo it.
    for (int s = 0; s < 9; ++s) {
      int n = order[static_cast<size_t>(s)];
      if (n == kGap) {
        // The null slot, the index and the marker describe the same gap and have to change
        // together.
        board->tiles[static_cast<size_t>(s)] = nullptr;
        board->emptySpaceIndex = s;
        board->emptySpace->SetPosition(SlotPos(s));
        continue;
      }
      board->tiles[static_cast<size_t>(s)] = tile[n];
      // Target and position are both set; with the position alone, the tile would glide back to
      // its old target.
      tile[n]->targetPos = SlotPos(s);
      tile[n]->transform()->SetPosition(SlotPos(s));
    }
  }
  // Tile numbers per slot as the board holds them.
  std::vector<int> Order() const {
    std::vector<int> out;
    for (auto& t : board->tiles) out.push_back(t ? t->number : kGap);
    return out;
  }
  // One frame with the button down and one with it up. The frame length is passed on so that a
  // test can run the whole tap at its own frame rate.
  void Tap(Vector3 at, float dt = kFrame) {
    Press(at);
    Frame(dt);
    Release(at);
    Frame(dt);
  }
  void CountDone() {
    // Replaces the board's single handler. The waiting step takes the same handler for itself, so
    // its tests count the step's ends instead.
    board->OnDone = [this] { ++dones; };
  }

  float spacing = 2;
  GameObject* root = nullptr;
  SlidingPuzzleController* board = nullptr;
  Tiles* tile[8] = {};
  int dones = 0;
};

TEST_F(SlidingPuzzleTest, TheShuffleLeavesTheTopRowAndTheGapAndIsSolvable) {
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    // Seeded before the board's first frame, because that is where the shuffle draws.
    engine::Random::InitState(seed);
    Board();
    Frame();  // the board starts and shuffles
    auto order = Order();
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 3), (std::vector<int>{0, 1, 2})) << "top row untouched";
    EXPECT_EQ(order[8], kGap);
    EXPECT_EQ(board->emptySpaceIndex, 8);
    // On a board three slots wide, a legal move does not change whether the number of inversions
    // is even. With the gap in its solved corner, an even count therefore means the order can be
    // solved.
    EXPECT_EQ(board->GetInvertion() % 2, 0);
    for (int s = 0; s < 8; ++s)
      EXPECT_EQ(board->tiles[static_cast<size_t>(s)]->targetPos, SlotPos(s)) << "slot " << s << " and its target agree";
    EXPECT_EQ(board->findIndex(tile[order[3]]), 3);
    // Removed before the next seed, or boards would pile up on the same spot.
    engine::Object::DestroyImmediate(root);
  }
  // Seeds give different boards: the shuffle draws from the game's source.
  std::set<std::vector<int>> seen;
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    engine::Random::InitState(seed);
    Board();
    Frame();
    seen.insert(Order());
    engine::Object::DestroyImmediate(root);
  }
  // A loose bound: the shuffle has 60 even orders of the five lower tiles to choose from, so ten
  // seeds may repeat some.
  EXPECT_GT(seen.size(), 3u);
}

TEST_F(SlidingPuzzleTest, InversionsAndSlotLookUp) {
  Board();
  Frame();
  // Counts pairs in which a larger number stands before a smaller one. For 7, 6, 5, 4, 3 all 10
  // pairs of five tiles are inverted; the gap is passed over, so a gap before tile 7 adds nothing.
  struct Case {
    std::vector<int> order;
    int inversions;
  } cases[] = {
      {kSolved, 0},
      {{0, 1, 2, 4, 3, 5, 6, 7, kGap}, 1},
      {{0, 1, 2, 7, 6, 5, 4, 3, kGap}, 10},
      {{0, 1, 2, 3, 4, 5, 6, kGap, 7}, 0},
      {{2, 1, 0, 3, 4, 5, 6, 7, kGap}, 0},  // the top row is not counted
  };
  for (auto& c : cases) {
    Arrange(c.order);
    EXPECT_EQ(board->GetInvertion(), c.inversions) << ::testing::PrintToString(c.order);
  }
  // The gap's slot holds null too, yet looking up null has to give -1 and not that slot.
  EXPECT_EQ(board->findIndex(nullptr), -1);
  auto* stranger = Obj("Stranger")->AddComponent<Tiles>();
  EXPECT_EQ(board->findIndex(stranger), -1);
}

TEST_F(SlidingPuzzleTest, ATapMovesATileCloserThanTheLimitIntoTheGap) {
  // The rows pin the limit between 2.12 and 2.83. At spacing 1.5 a diagonal is 1.5 * 1.41 = 2.12
  // and counts as near, which a rule by rows and columns would refuse.
  struct Case {
    const char* name;
    float spacing;
    int slot;  // tapped; the gap is in slot 8
    bool moves;
  } cases[] = {
      {"neighbour above, 2.0 away", 2, 5, true},
      {"neighbour left, 2.0 away", 2, 7, true},
      {"diagonal, 2.83 away", 2, 4, false},
      {"two rows up, 4.0 away", 2, 2, false},
      {"diagonal at spacing 1.5, 2.12 away: a distance rule", 1.5f, 4, true},
      {"two columns left at spacing 1.5, 3.0 away", 1.5f, 6, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Board(c.spacing);
    Frame();
    Arrange({0, 1, 2, 3, 4, 5, 6, 7, kGap});
    // Tiles 3 and 4 trade slots in the list, so their targets must follow. The wait afterwards
    // lets both glide over, so that a tap on a slot meets the tile the list holds there.
    std::swap(board->tiles[3], board->tiles[4]);  // unsolved, so no completion
    board->tiles[3]->targetPos = SlotPos(3);
    board->tiles[4]->targetPos = SlotPos(4);
    Seconds(0.5);
    // Read after the trade: slot 4 now holds tile 3.
    int number = board->tiles[static_cast<size_t>(c.slot)]->number;
    Tap(SlotPos(c.slot));
    Seconds(0.5);
    if (c.moves) {
      EXPECT_EQ(board->emptySpaceIndex, c.slot);
      EXPECT_EQ(board->findIndex(tile[number]), 8);
      EXPECT_EQ(tile[number]->targetPos, SlotPos(8));
      EXPECT_NEAR((tile[number]->transform()->position() - SlotPos(8)).magnitude(), 0, 1e-3f) << "glided there";
      EXPECT_EQ(board->emptySpace->position(), SlotPos(c.slot)) << "the gap marker took its place";
    } else {
      EXPECT_EQ(board->emptySpaceIndex, 8);
      EXPECT_EQ(board->findIndex(tile[number]), c.slot);
      EXPECT_EQ(board->emptySpace->position(), SlotPos(8));
    }
    EXPECT_FALSE(board->isDone);
    engine::Object::DestroyImmediate(root);
  }
}

TEST_F(SlidingPuzzleTest, TapsThatMoveNothingStillRunTheCompletionCheck) {
  struct Case {
    const char* name;
    Vector3 at;
  } cases[] = {
      {"the gap itself", {2, -2, 0}},
      {"empty space beside the board", {3.4f, 5, 0}},
      {"a tile 5.7 away", {-2, 2, 0}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Board();
    Frame();
    CountDone();
    // Sets the order without a move, so the board has had no chance to notice that it is solved.
    // In each case the tap finds nothing to move: the gap has no collider, the second point lies
    // outside the tiles, and slot 0 is 5.66 from the gap.
    Arrange(kSolved);  // solved by hand: only the check is missing
    Frame();
    Tap(c.at);
    EXPECT_EQ(Order(), kSolved) << "nothing moved";
    EXPECT_EQ(dones, 1);
    EXPECT_TRUE(board->isDone);
    engine::Object::DestroyImmediate(root);
    dones = 0;
  }
}

TEST_F(SlidingPuzzleTest, TheSolvingMoveCompletesTheBoardAtOnceAndLaterTapsAreIgnored) {
  Board();
  Frame();
  CountDone();
  // One move from solved: tile 7 is in slot 8, 2.0 to the right of the gap.
  Arrange({0, 1, 2, 3, 4, 5, 6, kGap, 7});
  Seconds(0.3);
  // Only the press is sent before the checks, so move and completion both belong to the press. The
  // order is judged by slots: after one frame the tile is still gliding.
  Press(SlotPos(8));
  Frame();
  EXPECT_EQ(Order(), kSolved);
  EXPECT_EQ(dones, 1) << "the tap that solves the board completes it";
  EXPECT_TRUE(board->isDone);
  Release(SlotPos(8));
  Frame();
  Seconds(0.3);
  Tap(SlotPos(5));  // next to the gap: would move
  Tap(SlotPos(7));
  EXPECT_EQ(Order(), kSolved) << "a solved board ignores taps";
  EXPECT_EQ(dones, 1);
}

TEST_F(SlidingPuzzleTest, AGapThatStartsElsewhereIsSwappedToTheLastSlotFirst) {
  engine::Random::InitState(7);
  // A consistent board with the gap in the middle: slot list, index and marker all say slot 4. The
  // board has to bring the gap to slot 8 before it shuffles.
  Board(2, [&](SlidingPuzzleController* b) {
    // Slot 4 is the gap: the tile drawn there moves to slot 8 in the template.
    b->tiles[4]->transform()->SetPosition(SlotPos(8));
    b->tiles[8] = b->tiles[4];
    b->tiles[4] = nullptr;
    b->emptySpaceIndex = 4;
    b->emptySpace->SetPosition(SlotPos(4));
  });
  Frame();
  EXPECT_EQ(board->emptySpaceIndex, 8);
  EXPECT_FALSE(board->tiles[8]);
  EXPECT_EQ(board->emptySpace->position(), SlotPos(8));
  EXPECT_EQ(board->GetInvertion() % 2, 0);
  // The shuffle may have carried tile 4 on from slot 4, so its slot is looked up. Anything below 3
  // would mean the top row or not found.
  int at = board->findIndex(tile[4]);
  ASSERT_GE(at, 3);
  EXPECT_EQ(tile[4]->targetPos, SlotPos(at)) << "the swapped tile glides to its new slot";
}

TEST_F(SlidingPuzzleTest, ABoardThatCannotPlayIsReportedNamingTheField) {
  struct Case {
    const char* name;
    std::function<void(SlidingPuzzleController*)> spoil;
    const char* field;
  } cases[] = {
      {"eight slots", [](SlidingPuzzleController* b) { b->tiles.pop_back(); }, "field tiles holds 8 slots"},
      {"a tile in the gap's slot", [](SlidingPuzzleController* b) { b->tiles[8] = b->tiles[0]; },
       "tiles[8] holds a tile"},
      {"an empty tile slot", [](SlidingPuzzleController* b) { b->tiles[5] = nullptr; }, "tiles[5] is empty"},
      {"no gap marker", [](SlidingPuzzleController* b) { b->emptySpace = nullptr; }, "field emptySpace"},
      {"gap slot out of range", [](SlidingPuzzleController* b) { b->emptySpaceIndex = 9; },
       "field emptySpaceIndex is 9"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The counts below are exact, so lines from the previous case must be gone.
    log.Clear();
    Board(2, c.spoil);
    std::vector<Vector3> before;
    // Read through tile[], since the board's own list may be short, have a hole or hold a tile
    // twice after the spoiling.
    for (auto* t : tile) before.push_back(t->transform()->position());
    Frame();
    EXPECT_FALSE(board->IsPlayable());
    EXPECT_EQ(log.Count(engine::LogType::Error, c.field), 1);
    // Together with the line above, this asks for an error that names both the field and the
    // object, so a bad board can be found in a scene.
    EXPECT_EQ(log.Count(engine::LogType::Error, "SlidingPuzzleController on 'Puzzle'"), 1);
    // Slot 5 is next to the gap, so on a playable board this tap would move its tile.
    Tap(SlotPos(5));
    Seconds(0.3);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(tile[k]->transform()->position(), before[static_cast<size_t>(k)]);
    EXPECT_FALSE(board->isDone);
    engine::Object::DestroyImmediate(root);
  }
}

TEST_F(SlidingPuzzleTest, TheSameTapsSolveTheBoardAtThirtySixtyAndOneHundredTwentyFps) {
  // Two moves from solved: tile 4 slid right, tile 5 down.
  const std::vector<int> start = {0, 1, 2, 3, kGap, 4, 6, 7, 5};
  const std::vector<int> taps = {5, 8};  // slots tapped in turn, 0.4 s apart
  for (float fps : {30.f, 60.f, 120.f}) {
    SCOPED_TRACE(fps);
    const float dt = 1.f / fps;
    Board();
    Frame(dt);
    CountDone();
    Arrange(start);
    // The first tap sends tile 4 from slot 5 left into slot 4 and leaves the gap in slot 5; the
    // second sends tile 5 from slot 8 up into it, and the gap is back in slot 8. Within 0.4 s a
    // tile covers all but about 0.00001 of its 2 units.
    for (int s : taps) {
      Tap(SlotPos(s), dt);
      Seconds(0.4, dt);
    }
    std::vector<int> afterTwo = Order();
    EXPECT_EQ(afterTwo, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, kGap}));
    EXPECT_EQ(dones, 1);
    for (int k = 0; k < 8; ++k)
      EXPECT_NEAR((tile[k]->transform()->position() - SlotPos(k)).magnitude(), 0, 1e-3f) << "tile " << k << " settled";
    engine::Object::DestroyImmediate(root);
    dones = 0;
  }
}

TEST_F(SlidingPuzzleTest, ATileJudgesItsPlaceByItsTargetAndGlidesTheSameWayAtAnyFrameRate) {
  GameObject* mark = Obj("Mark");
  mark->transform()->SetPosition({3, 4, 0});
  GameObject* go = Obj("Tile");
  // Kept inactive until the marker is set, because the tile takes its correct position from it
  // when it wakes.
  go->SetActive(false);
  auto* t = go->AddComponent<Tiles>();
  t->usePosOnScene = true;
  t->m_CorrectPosOnScene = mark;
  go->SetActive(true);
  EXPECT_EQ(t->correctPos, (Vector3{3, 4, 0})) << "the marker's position";
  EXPECT_EQ(t->targetPos, (Vector3{0, 0, 0})) << "its own";
  Frame();
  EXPECT_FALSE(t->isInCorrectPos);
  t->targetPos = {3, 4, 0};
  Frame();
  EXPECT_TRUE(t->isInCorrectPos) << "judged by the target";
  // The marker is 5 units away (3, 4, 5), so after 40 % of the way 3 units remain, and the tile
  // already counts as in place.
  EXPECT_NEAR((go->transform()->position() - t->targetPos).magnitude(), 5 * 0.6f, 1e-3f)
      << "40 % of the way in one 1/60 s frame, and still on its way";
  // The remaining way after a quarter second, at three frame rates.
  for (float fps : {30.f, 60.f, 120.f}) {
    SCOPED_TRACE(fps);
    go->transform()->SetPosition({0, 0, 0});
    Seconds(0.25, 1.f / fps);
    // A quarter second is 15 frames at 60 fps and leaves 5 * 0.6^15, about 0.0024. A fixed 40 %
    // per frame would leave about 0.1 at 30 fps, far outside the tolerance, so the step has to
    // depend on the frame time.
    EXPECT_NEAR((go->transform()->position() - t->targetPos).magnitude(), 5 * std::pow(0.6f, 15.f), 1e-3f);
  }
}

TEST_F(SlidingPuzzleTest, TheManualShuffleMovesTargetsInOneOfTwoFixedLayouts) {
  std::set<int> layouts;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Board(2, [this](SlidingPuzzleController* b) {
      for (int s = 0; s < 9; ++s) {
        // Board() has already stored the new root when it calls this, so the anchors become its
        // children and go away with it.
        GameObject* a = Obj("Anchor" + std::to_string(s), root);
        a->transform()->SetPosition(SlotPos(s));
        b->tilesPos.push_back(a->transform());
      }
    });
    Frame();
    Arrange(kSolved);
    // Seeded here and not before Board(), since the board's own shuffle in the first frame also
    // draws.
    engine::Random::InitState(seed);
    board->ShuffleManual();
    EXPECT_EQ(Order(), kSolved) << "the slots stay as they were";
    // Slots and anchors counted from 1, as the layouts are drawn.
    auto target = [this](int slot) { return board->tiles[static_cast<size_t>(slot - 1)]->targetPos; };
    auto anchor = [this](int a) { return SlotPos(a - 1); };
    // Three tiles change places in a circle: slot 5 goes to 6, 6 to 8, and 8 to 5. The gap takes
    // no part.
    bool first = target(5) == anchor(6) && target(6) == anchor(8) && target(8) == anchor(5);
    // Slots 4 and 7 trade places, 5 goes to the gap's place 9, 8 goes to 5, and the gap goes to 8.
    // The marker is compared by identity: emptySpace must now refer to the eighth anchor itself,
    // not merely stand at the same point.
    bool second = target(4) == anchor(7) && target(5) == anchor(9) && target(7) == anchor(4) &&
                  target(8) == anchor(5) && board->emptySpace.get() == board->tilesPos[7].get();
    // Inequality of the two flags is true when exactly one holds, so a mixture of the layouts
    // fails as well.
    EXPECT_NE(first, second) << "exactly one layout";
    layouts.insert(first ? 1 : 2);
    engine::Object::DestroyImmediate(root);
  }
  EXPECT_EQ(layouts.size(), 2u) << "both layouts are drawn";
  Board();
  Frame();
  // This board was built without anchors, so tilesPos is empty and the call has to report it.
  board->ShuffleManual();
  EXPECT_EQ(log.Count(engine::LogType::Error, "fields tiles and tilesPos need 9 entries"), 1);
}

// The waiting step in a step list: the step, then a probe.
class WaitForEndMinigameTest : public SlidingPuzzleTest {
 public:
  using SequenceTest::Frame;
  using SequenceTest::Frames;
  using SequenceTest::Obj;
  using SequenceTest::Seconds;
  // Builds a list of the waiting step and a probe behind it; the probe's start is the proof that
  // the list moved on. The controller is set before the step wakes. The two frames at the end also
  // start a board that has not run yet, so arrange such a board after this call.
  WaitForEndMinigame* InList(SlidingPuzzleController* b, bool start = true) {
    GameObject* stage = Obj("Stage");
    list = Add<TweenStep>(stage, "List");
    GameObject* go = Obj("Wait", list->gameObject());
    go->SetActive(false);
    step = go->AddComponent<WaitForEndMinigame>();
    step->m_SlidingController = b;
    go->SetActive(true);
    step->onDone = [this](InteractiveItem*) { ++ends; };
    Add<ProbeAction>(list->gameObject(), "Next");
    list->LoadListTween();
    if (start) list->StartSequence();
    Frames(2);
    return step;
  }
  // Counts starts over the whole trace, so tests with several cases clear it between them.
  int ListMoves() const {
    int n = 0;
    for (auto& t : trace)
      if (t.rfind("Next start@", 0) == 0) ++n;
    return n;
  }

  TweenStep* list = nullptr;
  WaitForEndMinigame* step = nullptr;
  int ends = 0;
};

TEST_F(WaitForEndMinigameTest, TheStepHoldsItsListUntilTheBoardIsSolved) {
  Board();
  InList(board);
  // Tile 5 is in slot 8 and the gap in slot 5. Slot 7 is then 2.83 from the gap, too far to move,
  // while a tap on slot 8 solves the board.
  Arrange({0, 1, 2, 3, 4, kGap, 6, 7, 5});
  Seconds(0.3);
  Tap(SlotPos(7));  // diagonal to the gap: no move
  Seconds(0.3);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(ListMoves(), 0) << "the list waits";
  Tap(SlotPos(8));
  Frames(2);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(step->isDone);
  EXPECT_TRUE(step->IsDone());
  EXPECT_FALSE(step->gameObject()->activeSelf()) << "the step's object is hidden";
  EXPECT_EQ(ListMoves(), 1);
}

TEST_F(WaitForEndMinigameTest, TheStepEndsOnceWhateverReportsAfterIt) {
  struct Case {
    const char* name;
    // `end` must finish the step once; `repeat` then reports again by the same or another way and
    // must change nothing. Some cases call the board's handler directly, which needs no solved
    // board.
    std::function<void(WaitForEndMinigameTest&)> end, repeat;
  } cases[] = {
      {"the board reports twice", [](WaitForEndMinigameTest& t) { t.board->OnDone(); },
       [](WaitForEndMinigameTest& t) { t.board->OnDone(); }},
      {"solved, then taps and a bound call",
       [](WaitForEndMinigameTest& t) {
         t.Arrange({0, 1, 2, 3, 4, 5, 6, kGap, 7});
         t.Tap(t.SlotPos(8));
       },
       [](WaitForEndMinigameTest& t) {
         t.Tap(t.SlotPos(5));
         t.step->DoneMinigame();
       }},
      {"a force-done action, then the board",
       [](WaitForEndMinigameTest& t) {
         auto* force = t.Obj("Force")->AddComponent<ForceDoneInteractiveItem>();
         force->m_Item = t.step;
         force->PlayAction();
       },
       [](WaitForEndMinigameTest& t) { t.board->OnDone(); }},
      {"the board, then a force-done action", [](WaitForEndMinigameTest& t) { t.board->OnDone(); },
       [](WaitForEndMinigameTest& t) { t.step->OnEndInterativeTask(); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ends = 0;
    trace.clear();
    Board();
    InList(board);
    c.end(*this);
    Frames(3);
    ASSERT_EQ(ends, 1) << "ended";
    EXPECT_EQ(ListMoves(), 1);
    c.repeat(*this);
    Frames(3);
    EXPECT_EQ(ends, 1) << "no second end";
    EXPECT_EQ(ListMoves(), 1) << "the list did not move again";
    // Each case builds objects under the same names, so they are removed until none is found; a
    // name the case did not use is simply skipped.
    for (const char* name : {"Stage", "Puzzle", "Force"})
      while (GameObject* g = GameObject::Find(name)) engine::Object::DestroyImmediate(g);
  }
}

TEST_F(WaitForEndMinigameTest, ABoardSolvedBeforeTheListStartsTheStepEndsItOnceStarted) {
  struct Case {
    const char* name;
    bool beforeTheStepsStart;
  } cases[] = {
      {"solved before the step's object started: nobody listened", true},
      {"solved after the step took over OnDone, before its list started it", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ends = 0;
    trace.clear();
    Board();
    // The board has to shuffle before solve() arranges it, or the shuffle would scramble the
    // solved order.
    Frame();
    auto solve = [this] {
      Arrange({0, 1, 2, 3, 4, 5, 6, kGap, 7});
      Tap(SlotPos(8));
    };
    // Solved here, the report goes out before the step exists, so the step can learn of it only
    // from the board's state.
    if (c.beforeTheStepsStart) solve();
    InList(board, /*start=*/false);
    // Here the step has received the report but its list has not started it, so the end must be
    // held back until StartSequence().
    if (!c.beforeTheStepsStart) solve();
    Frames(2);
    EXPECT_TRUE(board->isDone);
    EXPECT_EQ(ends, 0) << "no report before the start";
    list->StartSequence();
    Frames(3);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ListMoves(), 1) << "the list went on";
    for (const char* name : {"Stage", "Puzzle"})
      while (GameObject* g = GameObject::Find(name)) engine::Object::DestroyImmediate(g);
  }
}

TEST_F(WaitForEndMinigameTest, AStepWithoutAPlayableBoardIsReportedAndDoesNotHoldTheLevel) {
  struct Case {
    const char* name;
    bool board;
    const char* error;
  } cases[] = {
      {"no board", false, "field m_SlidingController is not set"},
      {"a board with eight slots", true, "cannot play (field tiles holds 8 slots"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    ends = 0;
    trace.clear();
    SlidingPuzzleController* b = nullptr;
    // The board finds its fault when it starts, during the frames that InList() runs. In the other
    // case the pointer stays null.
    if (c.board) b = Board(2, [](SlidingPuzzleController* p) { p->tiles.pop_back(); });
    InList(b);
    Frames(2);
    EXPECT_EQ(log.Count(engine::LogType::Error, c.error), 1);
    // An end without a solved board: the fault is logged once and the list still moves on to the
    // probe.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ListMoves(), 1);
    for (const char* name : {"Stage", "Puzzle"})
      while (GameObject* g = GameObject::Find(name)) engine::Object::DestroyImmediate(g);
  }
}

}  // namespace
