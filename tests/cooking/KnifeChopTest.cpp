// Knife chops, played by taps through injected pointer input: the geometry
// of even and fixed cuts, taps after the last chop, the delayed end, the
// debris pool, the step around one board, and the board of several
// ingredients with its look swaps.
#include "cooking/KnifeChop.h"
#include "cooking/ParallelKnifeChopMulti.h"
#include "engine/core/Template.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/utils/TrashMan.h"
#include "mechanics/DragObject.h"
#include "support/SequenceTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

// Fixture for the chop tests. MakeBoard wires a board by hand and then wakes it, the test arms it
// with StartAction or through a step, and Tap feeds it presses while the frames run. With the
// defaults used here, a board takes five chops over a mask area 2 wide, which gives most expected
// numbers below. The step and multi-board fixtures derive from this one to reuse the same helpers.
class KnifeChopTest : public SequenceTest {
 protected:
  // A board at `at` taking taps on 3 x 2, with a 2 x 1 mask area, a knife
  // and a mask; `configure` runs before it wakes.
  template <typename Board>
  Board* MakeBoard(const std::string& name, Vector3 at, std::function<void(Board*)> configure = {}) {
    GameObject* go = Obj(name);
    // The board stays inactive while its colliders, knife and mask are wired, so it wakes with its
    // references set. Activating it earlier would wake it half built, and a change made in
    // configure would come too late.
    go->SetActive(false);
    go->transform()->SetPosition(at);
    go->AddComponent<engine::BoxCollider2D>()->size = {3, 2};
    auto* board = go->AddComponent<Board>();
    auto* mask = Add<engine::BoxCollider2D>(go, "ColMask");
    mask->size = {2, 1};
    mask->isTrigger = true;
    board->m_ColMask = mask;
    board->m_Knife = Obj("Knife", go);
    board->m_Knife->SetActive(false);
    board->m_SpriteMask = Obj("Mask", go);
    board->m_SpriteMask->SetActive(false);
    if (configure) configure(board);
    go->SetActive(true);
    return board;
  }
  // Press and release each get a frame of their own, so a tap costs two frames and the board sees
  // both states. The point is in world space: (0.5, 0.5) lies inside a 3 x 2 board at the origin,
  // which reaches 1.5 to each side and 1 up and down.
  void Tap(Vector3 at) {
    Press(at);
    Frame();
    Release(at);
    Frame();
  }
  // Read in the board's local space, so the expected cuts are the same wherever the board stands.
  static float KnifeX(const GameObject* knife) { return knife->transform()->localPosition().x; }
  // The mask shows its width as its local x scale: 0 before the first chop, 2 when the whole area
  // is uncovered.
  static float MaskWidth(const GameObject* mask) { return mask->transform()->localScale().x; }
};

TEST_F(KnifeChopTest, EvenCutsAcrossTheMask) {
  auto* board = MakeBoard<KnifeChop>("Onion", {0, 0, 0}, [](KnifeChop* b) { b->m_HideKnifeAfterEndChop = false; });
  board->StartAction();
  EXPECT_FLOAT_EQ(board->m_MaskSize.x, 2) << "measured with the collider enabled";
  EXPECT_FALSE(board->m_ColMask->enabled()) << "and disabled again";
  // Mask width over chop count: 2 / 5 = 0.4.
  EXPECT_FLOAT_EQ(board->step_distance, 0.4f);
  EXPECT_TRUE(board->m_Knife->activeSelf());
  // The left edge is at -2 / 2 = -1, so the first cut is at -1 + 0.4 = -0.6.
  EXPECT_NEAR(KnifeX(board->m_Knife.get()), -0.6f, 1e-5f) << "one step in from the left edge";
  // The mask sits on the left edge and grows to the right from there; only its scale changes with
  // the chops.
  EXPECT_NEAR(board->m_SpriteMask->transform()->localPosition().x, -1, 1e-5f);
  EXPECT_FLOAT_EQ(MaskWidth(board->m_SpriteMask.get()), 0);
  // After chop n the mask is 0.4 * n wide and the knife rests at -0.6 + 0.4 * n. The fifth rest
  // point, 1.4, is past the right edge at 1, because the knife moves on after the last chop too.
  struct Row {
    int chops;
    float mask, knifeRest;
  } rows[] = {{1, 0.4f, -0.2f}, {2, 0.8f, 0.2f}, {3, 1.2f, 0.6f}, {4, 1.6f, 1.0f}, {5, 2.0f, 1.4f}};
  for (auto& r : rows) {
    SCOPED_TRACE(r.chops);
    Tap({0.5f, 0.5f, 0});
    EXPECT_EQ(board->m_CurrentChopStep, r.chops);
    EXPECT_NEAR(MaskWidth(board->m_SpriteMask.get()), r.mask, 1e-5f);
    EXPECT_NEAR(board->m_SpriteMask->transform()->localScale().y, 1, 1e-5f);
    // The mask is checked before this wait because it widens within the tap's own frames, while
    // the knife is still moving. After the fifth chop the same wait also covers the 0.5 s end
    // delay, so the board is already over when the loop ends.
    Seconds(0.55);  // the drop and the move on
    EXPECT_NEAR(KnifeX(board->m_Knife.get()), r.knifeRest, 1e-4f);
    EXPECT_NEAR(board->m_Knife->transform()->localPosition().y, 0, 1e-4f);
  }
  EXPECT_FALSE(board->ACTIVE);
  EXPECT_FALSE(board->m_SpriteMask->activeSelf()) << "hidden at the end";
  EXPECT_TRUE(board->m_Knife->activeSelf()) << "kept when the board says so";
}

TEST_F(KnifeChopTest, TheKnifeDropsAtTheCutThenMovesOn) {
  auto* board = MakeBoard<KnifeChop>("Onion", {0, 0, 0});
  board->StartAction();
  // There is no release in this test: the chop has to start from the press alone.
  Press({0.5f, 0.5f, 0});
  Frame();
  // Samples the knife close to its lowest point. A frame need not land exactly on the bottom,
  // hence the wide 0.1 tolerance on y, while x must not have left the cut yet.
  Seconds(0.18);
  EXPECT_NEAR(KnifeX(board->m_Knife.get()), -0.6f, 1e-4f) << "at the cut";
  EXPECT_NEAR(board->m_Knife->transform()->localPosition().y, -1, 0.1f) << "down by m_ChopDeep";
  // Together with the 0.18 s above this makes 0.58 s, enough for the drop and the move to -0.6 +
  // 0.4 = -0.2.
  Seconds(0.4);
  EXPECT_NEAR(KnifeX(board->m_Knife.get()), -0.2f, 1e-4f) << "moved on to the next rest point";
  EXPECT_NEAR(board->m_Knife->transform()->localPosition().y, 0, 1e-4f);
}

TEST_F(KnifeChopTest, TapsAfterTheLastChopAreIgnoredAndTheBoardEndsHalfASecondLater) {
  auto* board = MakeBoard<KnifeChop>("Onion", {0, 0, 0});
  int done = 0;
  board->onDone = [&] { ++done; };
  board->StartAction();
  // The taps follow each other without waiting for the knife, so a tap during the previous drop
  // still has to count as a chop.
  for (int i = 0; i < 5; ++i) Tap({0.5f, 0.5f, 0});
  // Read after the fifth tap's release frame, slightly later than the chop itself. The checks at
  // 0.45 s and 0.55 s leave room for that around the 0.5 s delay.
  double last = engine::Time::time;
  EXPECT_TRUE(board->isEnding);
  // Two taps while the board is ending. They must neither raise the step past 5 nor restart the
  // delay, which would push the end back.
  Tap({0.5f, 0.5f, 0});
  Tap({0.5f, 0.5f, 0});
  EXPECT_EQ(board->m_CurrentChopStep, 5);
  while (engine::Time::time - last < 0.45) Frame();
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(board->m_Knife->activeSelf());
  while (engine::Time::time - last < 0.55) Frame();
  EXPECT_EQ(done, 1) << "0.5 s after the last chop, not after the last tap";
  EXPECT_FALSE(board->m_Knife->activeSelf());
  EXPECT_FALSE(board->m_SpriteMask->activeSelf());
  // A tap on the finished board must not chop or report the end a second time.
  Tap({0.5f, 0.5f, 0});
  Seconds(1);
  EXPECT_EQ(done, 1);
}

TEST_F(KnifeChopTest, FixedPositionsSetTheCountAndTheCuts) {
  auto* board = MakeBoard<KnifeChop>("Carrot", {1, 0, 0}, [this](KnifeChop* b) {
    b->m_UseFixedPositions = true;
    b->m_HideKnifeAfterEndChop = false;
    // These are local to the board, like the knife's own position, so the board standing at x = 1
    // does not shift them.
    for (float x : {-0.8f, 0.f, 0.7f}) {
      GameObject* p = Obj("Cut", b->gameObject());
      p->transform()->SetLocalPosition({x, 0.3f, 0});
      b->m_KnifePositions.emplace_back(p);
    }
  });
  board->StartAction();
  // The number of positions replaces the default count of five.
  EXPECT_EQ(board->m_ChopCount, 3);
  EXPECT_NEAR(KnifeX(board->m_Knife.get()), -0.8f, 1e-5f) << "waits at the first position";
  // The mask reaches from the left edge at -1 to the cut: -0.8 gives 0.2, 0 gives 1.0 and 0.7
  // gives 1.7. The knife then goes to the next position; the last chop has no next one, so it
  // stays at 0.7.
  struct Row {
    float mask, knifeRest;
  } rows[] = {{0.2f, 0.f}, {1.0f, 0.7f}, {1.7f, 0.7f}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The board is centred at x = 1, so this is the same spot on it as (0.5, 0.5) on a board at
    // the origin.
    Tap({1.5f, 0.5f, 0});
    EXPECT_NEAR(MaskWidth(board->m_SpriteMask.get()), rows[i].mask, 1e-5f);
    Seconds(0.55);
    EXPECT_NEAR(KnifeX(board->m_Knife.get()), rows[i].knifeRest, 1e-4f);
  }
  EXPECT_FALSE(board->ACTIVE) << "three chops whatever the count was";
  // Armed again after a full run: the knife starts over at the first position.
  board->StartAction();
  EXPECT_NEAR(KnifeX(board->m_Knife.get()), -0.8f, 1e-5f);
  // Arming resets the step; left at 3, the board would have no chops to give on its second run.
  EXPECT_EQ(board->m_CurrentChopStep, 0);
}

TEST_F(KnifeChopTest, ACountOfZeroIsATemplateErrorAndChopsOnce) {
  auto* board = MakeBoard<KnifeChop>("Onion", {0, 0, 0}, [](KnifeChop* b) { b->m_ChopCount = 0; });
  board->StartAction();
  EXPECT_EQ(ErrorCount("m_ChopCount"), 1);
  // A count of zero is handled as one, so the step is the whole width, 2 / 1 = 2, and there is no
  // division by zero.
  EXPECT_FLOAT_EQ(board->step_distance, 2);
  // One chop uses up the count: the board starts ending and the mask opens to its full width.
  Tap({0.5f, 0.5f, 0});
  EXPECT_TRUE(board->isEnding);
  EXPECT_FLOAT_EQ(MaskWidth(board->m_SpriteMask.get()), 2);
}

TEST_F(KnifeChopTest, DebrisComesFromOnePoolAndGoesBackWhenItsAnimationEnds) {
  auto debris = engine::Prefab::FromJson(
      R"({"name": "Debris", "components": [{"type": "SkeletonAnimation", "skeletonDataAsset": "Spine/Cooking/ChopDebris"}]})",
      "debris");
  ASSERT_TRUE(debris);
  // The pool manager is created before the boards, which get their pool on waking: the bin is
  // looked up below before either board is started.
  Obj("TrashMan")->AddComponent<TrashMan>();
  auto* a = MakeBoard<KnifeChop>("A", {0, 0, 0}, [&](KnifeChop* b) { b->m_AnimChopDebris = debris; });
  // Board B is never armed. It stands at y = 3, out of reach of the taps on A, and is there to
  // show that a second user of the same prefab does not add a second pool.
  MakeBoard<KnifeChop>("B", {0, 3, 0}, [&](KnifeChop* b) { b->m_AnimChopDebris = debris; });
  TrashManRecycleBin* bin = TrashMan::RecycleBinForTemplate(debris.get());
  ASSERT_TRUE(bin);
  EXPECT_EQ(bin->freeCount(), 5) << "one pool of five for both boards";
  a->StartAction();
  Tap({0.5f, 0.5f, 0});
  EXPECT_EQ(bin->freeCount(), 4);
  EXPECT_EQ(bin->spawnedCount(), 1);
  // Spawned debris is found under the board that chopped, and one chop must give exactly one
  // piece.
  auto anims = a->gameObject()->GetComponentsInChildren<engine::SkeletonAnimation>();
  ASSERT_EQ(anims.size(), 1u);
  EXPECT_NEAR(anims[0]->transform()->localPosition().x, -0.6f, 1e-5f) << "at the cut";
  // Long enough for the debris animation to finish, which is what sends the piece back: 4 free
  // becomes 5 again.
  Seconds(0.6);
  EXPECT_EQ(bin->freeCount(), 5) << "back in the pool";
  // A board without debris chops without it.
  auto* plain = MakeBoard<KnifeChop>("Plain", {0, -3, 0});
  plain->StartAction();
  Tap({0.5f, -2.5f, 0});
  EXPECT_EQ(plain->m_CurrentChopStep, 1);
  EXPECT_EQ(ErrorCount(), 0);
}

// Adds nothing to the fixture; it gives the step tests a suite name of their own.
class KnifeChopStepTest : public KnifeChopTest {};

TEST_F(KnifeChopStepTest, TheStepArmsItsBoardAndEndsOnceWhenItIsDone) {
  auto* board = MakeBoard<KnifeChop>("Onion", {0, 0, 0});
  GameObject* stage = Obj("Stage");
  auto* step = Add<TweenStep>(stage, "Step");
  GameObject* go = Obj("Chop", step->gameObject());
  auto* chopStep = go->AddComponent<KnifeChopObject>();
  chopStep->m_KnifeChop = board;
  chopStep->m_Delay = 5;  // not applied: the board is armed at the start
  // The probe under this holder is started when the chop step is done. A probe's startFrame stays
  // -1 until it runs.
  GameObject* holder = Obj("OnDone", go);
  auto* doneAction = Add<ProbeAction>(holder, "Done");
  chopStep->m_TweenOnDoneHolder = holder;
  // Comes after the chop action in the step, so it can start only when the chop has let the
  // sequence go on.
  auto* next = Add<ProbeAction>(step->gameObject(), "Next");
  int ends = 0;
  chopStep->onDone = [&](InteractiveItem*) { ++ends; };
  // Called once the actions are all in place, and before StartSequence, which plays the list.
  step->LoadListTween();
  EXPECT_FALSE(board->ACTIVE);
  step->StartSequence();
  EXPECT_TRUE(board->ACTIVE) << "armed in the frame of the start";
  for (int i = 0; i < 5; ++i) Tap({0.5f, 0.5f, 0});
  // Five chops are in, but the board reports its end half a second later, so the step must still
  // be waiting.
  EXPECT_EQ(ends, 0);
  Seconds(0.6);
  EXPECT_EQ(ends, 1);
  EXPECT_NE(doneAction->startFrame, -1);
  Frames(2);
  EXPECT_NE(next->startFrame, -1);
  // The test never set this callback itself; the step did when it took the board. Calling it again
  // must not end the step twice.
  board->onDone();  // a stray second report
  EXPECT_EQ(ends, 1);
}

// Fixture for a board of several ingredients. Build sets up one chop board and one drag object per
// ingredient, plus the knife's drag object, and starts the step. The tests then call
// DoStartChopObject and DoSetKnife directly, in place of real drags.
class ParallelKnifeChopTest : public KnifeChopTest {
 protected:
  void Build(int boards, std::function<void(ParallelKnifeChopMultiObject*)> configure = {}) {
    GameObject* stage = Obj("Stage");
    step = Add<TweenStep>(stage, "Step");
    GameObject* go = Obj("Multi", step->gameObject());
    // Kept inactive until its lists and the knife are filled in, for the same reason as in
    // MakeBoard.
    go->SetActive(false);
    multi = go->AddComponent<ParallelKnifeChopMulti>();
    for (int i = 0; i < boards; ++i) {
      auto* b = MakeBoard<ParallelKnifeChopMultiObject>("Board" + std::to_string(i), {0, 0, 0}, configure);
      // MakeBoard has already woken the board; it is hidden again until its ingredient is brought.
      // The boards share one place, so the taps at (0.5, 0.5) reach whichever is active.
      b->gameObject()->SetActive(false);
      multi->m_ListKnifeChopMultiObject.emplace_back(b);
      // The two lists run in parallel: the drag object at index i belongs to the board at index i.
      multi->m_ListDragObject.emplace_back(Add<DragObject>(Obj("Bring" + std::to_string(i)), "Drag"));
    }
    multi->m_DragObject_Knife = Add<DragObject>(Obj("BringKnife"), "Drag");
    go->SetActive(true);
    multi->onDone = [this](InteractiveItem*) { ++ends; };
    next = Add<ProbeAction>(step->gameObject(), "Next");
    step->LoadListTween();
    step->StartSequence();
    Frame();
  }
  ParallelKnifeChopMultiObject* BoardAt(int i) const { return multi->m_ListKnifeChopMultiObject[i].get(); }
  // Five taps, the default chop count, with no wait for the end delay.
  void ChopAll() {
    for (int i = 0; i < 5; ++i) Tap({0.5f, 0.5f, 0});
  }

  TweenStep* step = nullptr;
  ParallelKnifeChopMulti* multi = nullptr;
  ProbeAction* next = nullptr;
  int ends = 0;
};

TEST_F(ParallelKnifeChopTest, IngredientsOneAtATimeTheKnifeOnceThenEachIsArmedAtOnce) {
  Build(2);
  EXPECT_FALSE(multi->m_DragObject_Knife->gameObject()->activeSelf()) << "hidden until an ingredient is on the board";
  multi->DoSetKnife();
  EXPECT_FALSE(multi->m_ActiveKnife) << "no ingredient yet";
  multi->DoStartChopObject(BoardAt(0));
  EXPECT_TRUE(BoardAt(0)->gameObject()->activeSelf());
  EXPECT_TRUE(multi->m_DragObject_Knife->gameObject()->activeSelf());
  EXPECT_FALSE(multi->m_ListDragObject[1]->gameObject()->activeSelf()) << "the other ingredients wait";
  EXPECT_FALSE(BoardAt(0)->ACTIVE) << "not armed before the knife";
  multi->DoStartChopObject(BoardAt(1));
  EXPECT_EQ(multi->m_CurrentChopObject.get(), BoardAt(0)) << "a second ingredient while one is current does nothing";
  EXPECT_FALSE(BoardAt(1)->gameObject()->activeSelf());
  multi->DoSetKnife();
  EXPECT_TRUE(BoardAt(0)->ACTIVE);
  ChopAll();
  EXPECT_TRUE(BoardAt(0)->m_IsDone) << "done at the last chop";
  EXPECT_FALSE(BoardAt(0)->ACTIVE);
  // Taken before the slide starts, so the distance of 10 is measured from where the board was
  // chopped.
  float x0 = BoardAt(0)->transform()->position().x;
  // Passes the 0.5 s end delay: the current ingredient is released and the others return, before
  // the finished board has slid away.
  Seconds(0.6);
  EXPECT_FALSE(multi->m_CurrentChopObject);
  EXPECT_TRUE(multi->m_ListDragObject[1]->gameObject()->activeSelf()) << "the ingredients come back";
  Seconds(1.0);
  EXPECT_NEAR(BoardAt(0)->transform()->position().x, x0 + 10, 1e-3f) << "slid out to the right";
  EXPECT_FALSE(BoardAt(0)->gameObject()->activeSelf());
  // One of two ingredients is done, so the whole action must not report yet.
  EXPECT_EQ(ends, 0);
  multi->DoStartChopObject(BoardAt(0));
  EXPECT_FALSE(multi->m_CurrentChopObject) << "a done board is not taken again";
  multi->DoStartChopObject(BoardAt(1));
  EXPECT_TRUE(BoardAt(1)->ACTIVE) << "armed at once: the knife was placed before";
  ChopAll();
  Seconds(0.6);
  EXPECT_EQ(ends, 1);
  Frames(2);
  EXPECT_NE(next->startFrame, -1);
  BoardAt(1)->onDone();  // a stray report after the end
  EXPECT_EQ(ends, 1);
}

TEST_F(ParallelKnifeChopTest, ObjectChangeSwapsTheLookAtEachChop) {
  std::vector<GameObject*> looks;
  Build(1, [&](ParallelKnifeChopMultiObject* b) {
    b->m_KnifeChopType = KnifeChopType::ObjectChange;
    // Three looks for five chops, so that the chops run past the end of the list.
    for (int i = 0; i < 3; ++i) {
      GameObject* look = Obj("Look" + std::to_string(i), b->gameObject());
      look->SetActive(false);
      b->m_ListChopObject.emplace_back(look);
      looks.push_back(look);
    }
  });
  // One character per look in list order, '1' for active: "010" means that only the second is
  // shown.
  auto shown = [&] {
    std::string s;
    for (auto* l : looks) s += l->activeSelf() ? '1' : '0';
    return s;
  };
  multi->DoStartChopObject(BoardAt(0));
  multi->DoSetKnife();
  EXPECT_EQ(shown(), "100");
  // Chop n hides look n - 1 and shows look n, counted from 0. The third chop finds no look 3, so
  // nothing is shown from then on.
  const char* after[] = {"010", "001", "000", "000", "000"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i + 1);
    Tap({0.5f, 0.5f, 0});
    EXPECT_EQ(shown(), after[i]);
  }
}

TEST_F(ParallelKnifeChopTest, ADisabledMaskColliderMeasuresNothing) {
  // Runs before the board wakes. This kind of board does not enable the collider to measure it, so
  // the width comes out as 0, not the 2 set by MakeBoard.
  Build(1, [](ParallelKnifeChopMultiObject* b) { b->m_ColMask->SetEnabled(false); });
  multi->DoStartChopObject(BoardAt(0));
  multi->DoSetKnife();
  EXPECT_FLOAT_EQ(BoardAt(0)->m_MaskSize.x, 0);
}

}  // namespace
