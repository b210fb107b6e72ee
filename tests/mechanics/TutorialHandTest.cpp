// The tutorial hand, on a simulated clock with injected touches: the hint
// after 5 s of idle while the watched step runs, its two events, hiding on a
// touch, no count while the step waits for its turn, the placement per step
// type, the template positions, one slide at a time, and the sequence-free
// controller that holds the step controller until its hand-over action.
#include "engine/core/Resources.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "mechanics/DragObjectMulti.h"
#include "mechanics/DragObjectMultiDragItem.h"
#include "mechanics/DragObjectMultiSlot.h"
#include "mechanics/DragObjectMultiTargetSlot.h"
#include "mechanics/DragMultiSlotTargetSlot.h"
#include "mechanics/DragMultiObjectByDraggableItem.h"
#include "mechanics/DragStepTestKit.h"
#include "mechanics/MultiObjectByDraggableItem.h"
#include "mechanics/MultiObjectTargetSlotByDraggaleItem.h"
#include "mechanics/CustomTween.h"
#include "mechanics/DraggableItemMultiSlot.h"
#include "mechanics/HandTut.h"
#include "mechanics/HandTutModeSortObject.h"
#include "mechanics/HandTutNoSequenceNeeded.h"
#include "mechanics/HandTutNoSequenceOffline.h"
#include "mechanics/WaitForOnClick.h"

using namespace game;
using namespace dragtest;

namespace {

// Checks when the tutorial hand appears, where it points and which events it sends. Hand builds
// the hand, and WatchTaps adds a running tap step and a controller that counts idle time for it;
// tests about placement skip that count and call ShowHandTut directly. The fixture's `hand`,
// `taps` and `ctl` hold the latest objects built, so a test that needs two hands must keep the
// first pointer itself. Visibility is read from the hand object's active flag, and the hint's
// start and end from the tutorial_begin and tutorial_complete events.
class TutorialHandTest : public DragStepTest {
 protected:
  // An inactive hand with a sliding sprite, a tapping skeleton and template
  // start and end objects at (-2, -2) and (2, 2).
  HandTut* Hand(bool useBase = false) {
    GameObject* go = Obj("Hand");
    // Kept inactive while it is assembled, so that waking finds the sprite, skeleton and template
    // positions already set.
    go->SetActive(false);
    GameObject* sprite = Obj("Slide", go);
    GameObject* tap = Obj("Tap", go);
    auto* ske = tap->AddComponent<engine::SkeletonAnimation>();
    ske->skeletonDataAsset = engine::Resources::Load<engine::spine::SkeletonData>("Spine/UI/HandTut");
    GameObject* from = Obj("From");
    from->transform()->SetPosition({-2, -2, 0});
    GameObject* to = Obj("To");
    to->transform()->SetPosition({2, 2, 0});
    hand = go->AddComponent<HandTut>();
    hand->m_Hand = sprite;
    hand->m_AnimationSkeleton = ske;
    hand->m_StartPos = from;
    hand->m_EndPos = to;
    hand->m_UseBaseSetUpPos = useBase;
    go->SetActive(true);  // wakes it
    // Switched off again after waking, because a hand counts as shown when its object is active
    // and each test has to start with it hidden.
    go->SetActive(false);
    return hand;
  }
  // A running tap step at (1, 1) watched by a controller of `hand`.
  HandTutModeSortObject* WatchTaps(bool startNow = true) {
    // Replaces the fixture's `hand`, so the controller below gets this new one.
    Hand();
    taps = StepUnderTest<WaitForOnClick>(
        [](WaitForOnClick* w) {
          w->transform()->SetPosition({1, 1, 0});
          // Covers 0.25 to 1.75 on both axes around (1, 1), which leaves Touch's default point
          // well outside.
          w->gameObject()->AddComponent<engine::BoxCollider2D>()->size = {1.5f, 1.5f};
        },
        startNow);
    GameObject* go = Obj("Tutorial");
    // The controller too wakes only after its step, hand and event values are in place.
    go->SetActive(false);
    ctl = go->AddComponent<HandTutModeSortObject>();
    ctl->m_WaitForOnClick = taps;
    ctl->m_HandTut = hand;
    ctl->m_TutObject = "Lamp";
    ctl->m_TutStep = 2;
    go->SetActive(true);
    return ctl;
  }
  // The default point misses the tap step, so such a touch resets or hides the hint without ending
  // the step. Passing (1, 1) does both.
  void Touch(Vector3 at = {-3, -4, 0}) {
    Press(at);
    Frame();
    Release(at);
    Frame();
  }
  bool Shown() const { return hand->gameObject()->activeSelf(); }
  size_t Begins() const { return Events("tutorial_begin").size(); }
  size_t Completes() const { return Events("tutorial_complete").size(); }
  Vector3 SlideAt() const { return hand->m_Hand->transform()->position(); }

  HandTut* hand = nullptr;
  HandTutModeSortObject* ctl = nullptr;
  WaitForOnClick* taps = nullptr;
};

TEST_F(TutorialHandTest, FiveIdleSecondsShowTheHintAndATouchHidesIt) {
  WatchTaps();
  // 4.9 s and then 0.2 s bracket the 5 s limit: hidden just before it, shown just after.
  Seconds(4.9);
  EXPECT_FALSE(Shown());
  Seconds(0.2);
  ASSERT_TRUE(Shown());
  EXPECT_TRUE(hand->m_AnimationSkeleton->gameObject()->activeSelf()) << "a tap step gets the tapping hand";
  EXPECT_FALSE(hand->m_Hand->activeSelf());
  auto* entry = hand->m_AnimationSkeleton->AnimationState()->GetCurrent(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->AnimationName(), "Open_tool");
  EXPECT_TRUE(entry->Loop);
  EXPECT_EQ(hand->m_StartPos->transform()->position(), (Vector3{1, 1, 0})) << "placed on the step";
  // Longer than a whole idle count, so a count that kept running behind the visible hand would
  // send a second tutorial_begin.
  Seconds(6);
  auto begins = Events("tutorial_begin");
  ASSERT_EQ(begins.size(), 1u) << "shown once: the count stops while it shows";
  EXPECT_EQ(begins[0].params["tutorial_placement"], "Lamp");
  EXPECT_EQ(begins[0].params["step_tutorial"], "2");
  EXPECT_EQ(Completes(), 0u);
  Touch();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Completes(), 1u);
  EXPECT_EQ(Events("tutorial_complete")[0].params["tutorial_placement"], "Lamp");
  Touch();
  EXPECT_EQ(Completes(), 1u) << "a touch while hidden sends nothing";
  // The count starts from zero at the last touch, so it takes another full 5 s and not the
  // remainder of an earlier one.
  Seconds(5.1);
  EXPECT_TRUE(Shown()) << "a full count again after the touch";
  EXPECT_EQ(Begins(), 2u);
}

TEST_F(TutorialHandTest, ATouchBeforeFiveSecondsStartsTheCountAgain) {
  WatchTaps();
  Seconds(4);
  Touch();
  // 8 s have passed in all, but only 4 since the touch. The 1.1 s below brings that to 5.1.
  Seconds(4);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Begins(), 0u);
  EXPECT_EQ(Completes(), 0u);
  Seconds(1.1);
  EXPECT_TRUE(Shown());
}

TEST_F(TutorialHandTest, NoCountWhileTheWatchedStepWaitsForItsTurnOrHasEnded) {
  WatchTaps(false);
  Seconds(6);
  EXPECT_FALSE(Shown()) << "the step has not started";
  // Ends the step before the watched one, which gives the watched step its turn and lets the idle
  // count begin.
  EndBefore();
  Seconds(5.1);
  EXPECT_TRUE(Shown());
  // This touch lands inside the step's collider, so it hides the hand and finishes the step at
  // once. The event count of 1 shows that the two effects don't report the completion twice.
  Touch({1, 1, 0});  // the tap ends the step: the hint was followed
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Completes(), 1u);
  Seconds(6);
  EXPECT_FALSE(Shown()) << "the step has ended";
  EXPECT_EQ(Begins(), 1u);
  EXPECT_EQ(Completes(), 1u);
}

TEST_F(TutorialHandTest, TheHandSlidesFromTheItemToTheFirstFreeSlotThatAcceptsIt) {
  struct Case {
    const char* name;
    bool slotBusy;
    bool shown;
  } cases[] = {{"a free accepting slot", false, true}, {"the accepting slot is taken", true, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Hand();
    // Accepts slot index 2 alone. The slot with index 1 comes first in the step's list, so taking
    // the first free slot without checking acceptance would point the hand at the wrong place.
    auto* item = MakeItem<DragObjectMultiDragItem>("Spoon", {-1, -3, 0}, [](DragObjectMultiDragItem* i) {
      i->m_AcceptSlot = {2};
    });
    auto* wrong = MakeSlot<DragObjectMultiTargetSlot>("Wrong", {-2, 2, 0}, [](DragObjectMultiTargetSlot* s) {
      s->m_SlotIndex = 1;
    });
    auto* right = MakeSlot<DragObjectMultiTargetSlot>("Right", {2, 3, 0}, [&](DragObjectMultiTargetSlot* s) {
      s->m_SlotIndex = 2;
      // Any object in the slot's list makes it taken; the item itself serves here. With the other
      // slot not accepting the item, no target is left, and the hand must stay hidden and send no
      // event.
      if (c.slotBusy) s->m_ListDragItemContain = {item->gameObject()};
    });
    GameObject* go = Obj("Tutorial");
    auto* multi = go->AddComponent<DragObjectMulti>();
    multi->m_ListDragItem = {item};
    multi->m_ListSlot = {wrong, right};
    auto* tut = go->AddComponent<HandTutModeSortObject>();
    tut->m_HandTut = hand;
    // Events pile up over both cases, so each case compares the growth and not the total.
    size_t before = Begins();
    tut->ShowHandTut();
    EXPECT_EQ(Begins() - before, c.shown ? 1u : 0u);
    EXPECT_EQ(Shown(), c.shown);
    if (c.shown) {
      // Compares the objects, not their positions: the hand now points at the item and the slot
      // themselves instead of its template objects.
      EXPECT_EQ(hand->m_StartPos.get(), item->gameObject());
      EXPECT_EQ(hand->m_EndPos.get(), right->gameObject());
      Frame();
      EXPECT_NEAR(SlideAt().x, -1, 0.1) << "from the item";
      Seconds(0.75);
      EXPECT_GT(SlideAt().y, -3.f) << "on its way to the slot";
      // About 1.55 s after the start, just past one slide of roughly 1.5 s. The sprite must be
      // back near y = -3, not resting at the slot's y = 3.
      Seconds(0.8);
      EXPECT_NEAR(SlideAt().y, -3, 0.6) << "the slide starts again from the item";
    }
    // Removed at once, so the next case doesn't run beside this one's hand, item and slots.
    for (auto* o : {hand->gameObject(), item->gameObject(), wrong->gameObject(), right->gameObject(), go})
      engine::Object::DestroyImmediate(o);
  }
}

TEST_F(TutorialHandTest, ASlotDragSlidesFromItsItemToItsFirstSlotUnlessTheHandKeepsItsTemplate) {
  struct Case {
    bool useBase;
    // The first row expects the item's and the slot's positions; the second expects the template's
    // (-2, -2) and (2, 2), although the item and slot stand in the same places.
    Vector3 from, to;
  } cases[] = {{false, {0, -3, 0}, {3, 1, 0}}, {true, {-2, -2, 0}, {2, 2, 0}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.useBase);
    Hand(c.useBase);
    auto* item = MakeItem<DraggableItemMultiSlot>("Paint", {0, -3, 0});
    auto* slot = MakeSlot<DragMultiSlotTargetSlot>("Wall", {3, 1, 0});
    GameObject* go = Obj("Tutorial");
    auto* step = go->AddComponent<DragObjectMultiSlot>();
    step->m_DragItem = item;
    step->m_ListSlot = {slot};
    auto* tut = go->AddComponent<HandTutModeSortObject>();
    tut->m_HandTut = hand;
    tut->ShowHandTut();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(hand->m_StartPos->transform()->position(), c.from);
    EXPECT_EQ(hand->m_EndPos->transform()->position(), c.to);
    Frame();
    Seconds(1.4);
    EXPECT_NEAR(SlideAt().x, c.to.x, 0.1) << "the slide nears the end by 1.5 s";
    EXPECT_NEAR(SlideAt().y, c.to.y, 0.1);
    for (auto* o : {hand->gameObject(), hand->m_StartPos.get(), hand->m_EndPos.get(), item->gameObject(),
                    slot->gameObject(), go})
      engine::Object::DestroyImmediate(o);
  }
}

TEST_F(TutorialHandTest, ANewSlideStopsThePreviousOne) {
  Hand();
  // Activating the hand is enough to start its slide, so there is a running sequence to replace.
  hand->gameObject()->SetActive(true);
  // A copy of the handle, which still refers to the old sequence after StartAnim stores a new one
  // in the hand.
  auto first = hand->handSequence;
  ASSERT_TRUE(first.IsActive());
  hand->StartAnim();
  EXPECT_FALSE(first.IsActive());
  EXPECT_TRUE(hand->handSequence.IsActive());
}

TEST_F(TutorialHandTest, TheSequenceFreeHintHoldsTheStepHintUntilItsHandOver) {
  WatchTaps();
  // Saved before the next call, because Hand overwrites the fixture's pointer with the second
  // hand.
  HandTut* stepHand = hand;
  HandTut* ownHand = Hand();
  GameObject* go = Obj("FirstHint");
  go->SetActive(false);
  auto* free = go->AddComponent<HandTutNoSequenceNeeded>();
  free->m_HandTut = ownHand;
  free->m_StartPos = ownHand->m_StartPos;
  free->m_EndPos = ownHand->m_EndPos;
  // Links the sequence-free hint to the step controller, which it blocks as soon as it wakes.
  free->m_TweenTut = ctl;
  free->m_TutObject = "Start";
  go->SetActive(true);
  EXPECT_TRUE(ctl->m_IsBlocked);
  Touch();
  EXPECT_EQ(Completes(), 0u) << "touched while its hint is not shown";
  // Long enough for both hints to become due, so the step's hand staying hidden is the work of the
  // block and not of a short wait.
  Seconds(5.1);
  EXPECT_TRUE(ownHand->gameObject()->activeSelf());
  EXPECT_FALSE(stepHand->gameObject()->activeSelf()) << "the step hint stays blocked";
  auto begins = Events("tutorial_begin");
  ASSERT_EQ(begins.size(), 1u);
  EXPECT_EQ(begins[0].params["tutorial_placement"], "Start");
  Touch();
  EXPECT_EQ(Completes(), 1u);
  auto* handOver = Add<HandTutNoSequenceOffline>(Obj("HandOver"), "HandOver");
  handOver->m_HandTutNoSequence = free;
  // Asks the hand-over to release the step controller as well as to switch the first hint off.
  handOver->continueTweenTut = true;
  handOver->PlayAction();
  EXPECT_FALSE(go->activeSelf());
  EXPECT_FALSE(ctl->m_IsBlocked);
  // The step hint needs a full idle count after the hand-over; the time spent blocked doesn't
  // bring it forward.
  Seconds(5.1);
  EXPECT_TRUE(stepHand->gameObject()->activeSelf()) << "the step hint counts again";
}

TEST_F(TutorialHandTest, AToolHintSlidesFromTheToolsRestToTheFirstItemLeftThenToTheSlot) {
  struct Case {
    const char* name;
    bool firstTaken, secondTaken;
    // Where the slide should end: at the first item not yet taken, (-2, 1) or else (0, 1), and at
    // the basket (3, -2) once both are taken.
    Vector3 to;
  } cases[] = {{"nothing taken", false, false, {-2, 1, 0}},
               {"the first taken", true, false, {0, 1, 0}},
               {"all taken", true, true, {3, -2, 0}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Hand();
    auto* tool = MakeItem<DraggableItem>("Tongs", {1, -3, 0});
    // Set by hand because nothing touches the tool in this test, and the hint starts from this
    // stored position.
    tool->startDragPos = {1, -3, 0};  // the tool's rest, recorded at its first touch
    GameObject* a = Obj("Sock");
    a->transform()->SetPosition({-2, 1, 0});
    GameObject* b = Obj("Shirt");
    b->transform()->SetPosition({0, 1, 0});
    GameObject* basket = Obj("Basket");
    basket->transform()->SetPosition({3, -2, 0});
    GameObject* go = Obj("Tutorial");
    auto* step = go->AddComponent<DragMultiObjectByDraggableItem>();
    step->m_DragItem = tool;
    auto* itemA = a->AddComponent<MultiObjectByDraggableItem>();
    auto* itemB = b->AddComponent<MultiObjectByDraggableItem>();
    itemA->hasTaken = c.firstTaken;
    itemB->hasTaken = c.secondTaken;
    step->m_ListItemDrag = {itemA, itemB};
    step->m_ListSlot = {basket->AddComponent<MultiObjectTargetSlotByDraggaleItem>()};
    auto* tut = go->AddComponent<HandTutModeSortObject>();
    tut->m_HandTut = hand;
    tut->ShowHandTut();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(hand->m_StartPos->transform()->position(), (Vector3{1, -3, 0}));
    EXPECT_EQ(hand->m_EndPos->transform()->position(), c.to);
    for (auto* o : {hand->gameObject(), hand->m_StartPos.get(), hand->m_EndPos.get(), tool->gameObject(), a, b, basket, go})
      engine::Object::DestroyImmediate(o);
  }
}

TEST_F(TutorialHandTest, TheCustomActionUnblocksTheHintAndResetsTheSkeletonAndTheItemsRoutines) {
  WatchTaps();
  // Blocks the hint first, so that the action has something to lift.
  ctl->PauseTut();
  auto* item = MakeItem<DraggableItem>("Cup", {2, -3, 0}, [](DraggableItem* i) {
    i->snapToBasePos = true;
    // The one second before the return leaves a routine pending after the release, which the
    // action can then stop.
    i->m_WaitTimeToSnapBasePos = 1;
  });
  Drag({2, -3, 0}, {0, -1, 0});  // released: it goes back after 1 s
  // Without a routine running at this point, the zero expected after the action would prove
  // nothing.
  ASSERT_GT(item->RunningRoutines(), 0u);
  auto* ske = hand->m_AnimationSkeleton.get();
  // Any value other than 1 makes the reset visible.
  ske->timeScale = 0.25f;
  auto* poke = Add<CustomTween>(Obj("Poke"), "Poke");
  poke->m_HandTutTween = ctl;
  poke->m_SkeletonAnimation = ske;
  poke->m_DraggableItem = item;
  poke->PlayAction();
  EXPECT_FALSE(ctl->m_IsBlocked);
  EXPECT_FLOAT_EQ(ske->timeScale, 1);
  EXPECT_EQ(item->RunningRoutines(), 0u);
  // Covers two waits at once: the 1 s after which the cup would have returned to x = 2, and the 5
  // s idle count of the unblocked hint.
  Seconds(5.1);
  EXPECT_NEAR(item->transform()->position().x, 0, 1e-3) << "the pending snap-back never came";
  EXPECT_TRUE(Shown()) << "the unblocked hint counts again";
}

}  // namespace
