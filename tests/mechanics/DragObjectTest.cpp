// Drag onto a target, played through injected pointer input: drops that hit
// or miss, the looks, snapping on touch, the initial overlap, the success
// reports and the delayed end; the rotate-towards-the-pointer step.
#include <algorithm>

#include "engine/core/Serialize.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "mechanics/CustomTween.h"
#include "mechanics/DragObject.h"
#include "sequence/CheckTweenCondition.h"
#include "support/SequenceTestKit.h"
#include "engine/physics/BoxCollider2D.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

// Fixture for the single-target drag. A test builds the scene, drags the item with DragPath or
// Press, Move and Release, and reads the outcome from the step, the item and the two probes.
class DragObjectTest : public SequenceTest {
 protected:
  // The item at (-2, 0), target A at (2, 0), other target B at `bAt`, and
  // a step: the drag, then a probe that shows when the list went on.
  void Build(std::function<void(DragObject*)> setup = {}, Vector3 bAt = {2, 3, 0}, Vector3 itemAt = {-2, 0, -1}) {
    item = MakeDraggable("Egg", itemAt, [](DraggableItem* i) {
      i->ACTIVE = false;  // draggable once its step starts
      i->forceInScreen = false;
    });
    a = MakeTarget("Plate", {2, 0, 0});
    b = MakeTarget("Bowl", bAt);
    GameObject* stage = Obj("Stage");
    step = Add<TweenStep>(stage, "Step");
    GameObject* dragGo = Obj("Drag", step->gameObject());
    // Kept inactive while the fields and the holder are filled in, so that hooks run by activation
    // find them set. setup comes last before the switch and can change them all.
    dragGo->SetActive(false);
    drag = dragGo->AddComponent<DragObject>();
    drag->m_DragItem = item;
    drag->m_Target = a;
    drag->m_OtherTargets = {b};
    GameObject* holder = Obj("OnDone", dragGo);
    onDoneAction = Add<ProbeAction>(holder, "OnDoneAction");
    drag->ActionsOnDoneHolder = holder;
    if (setup) setup(drag);
    dragGo->SetActive(true);
    // Sits after the drag in the step and must exist before LoadListTween() is called, or it would
    // not be part of the list. It plays once the drag has ended, which is what ListWentOn() reads.
    next = Add<ProbeAction>(step->gameObject(), "Next");
    step->LoadListTween();
    step->StartSequence();
    Frame();  // the drag step's start hook wires it
  }
  Vector3 ItemPos() const { return item->transform()->position(); }
  bool ListWentOn() const { return next->startFrame != -1; }

  DraggableItem* item = nullptr;
  engine::Collider2D *a = nullptr, *b = nullptr;
  TweenStep* step = nullptr;
  DragObject* drag = nullptr;
  ProbeAction *onDoneAction = nullptr, *next = nullptr;
};

TEST_F(DragObjectTest, Drops) {
  struct Case {
    const char* name;
    // Set for each case because the last one needs B close to A: at x = 2.6 the two are 0.6 apart,
    // so the path passes through A into B and back. Leaving B clears the goal even though A was
    // entered first.
    Vector3 bAt;
    std::vector<Vector3> path;
    bool success;
    // Compared on success alone; the rows that miss leave it empty.
    Vector3 snappedTo;
  } cases[] = {
      {"a miss", {2, 3, 0}, {{-2, 0, 0}, {0, -2, 0}}, false, {}},
      {"onto the target", {2, 3, 0}, {{-2, 0, 0}, {2.2f, 0.1f, 0}}, true, {2, 0, 0}},
      {"onto another target: snaps to that one", {2, 3, 0}, {{-2, 0, 0}, {2, 3.2f, 0}}, true, {2, 3, 0}},
      {"into A and B, out of B: the goal is gone", {2.6f, 0, 0},
       {{-2, 0, 0}, {1.5f, 0, 0}, {2.2f, 0, 0}, {1.5f, 0, 0}}, false, {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Build({}, c.bAt);
    DragPath(c.path);
    EXPECT_FALSE(ListWentOn()) << "the end comes 0.05 s later";
    // Twice the 0.05 s delay, so a successful drop has ended by now and a miss has had the same
    // chance to end wrongly.
    Seconds(0.1);
    EXPECT_EQ(ListWentOn(), c.success);
    EXPECT_EQ(drag->IsDone(), c.success);
    if (c.success) {
      EXPECT_EQ(ItemPos(), c.snappedTo);
      EXPECT_FALSE(item->ACTIVE) << "the item can no longer be picked up";
      // A few more frames give a repeated run of the done actions time to show in the count.
      Frames(3);
      EXPECT_EQ(onDoneAction->plays, 1);
    } else {
      EXPECT_TRUE(drag->ACTIVE) << "the step waits for the next drag";
      EXPECT_TRUE(item->ACTIVE);
    }
    // The parent of the step is the stage, so destroying it removes the step, the drag and both
    // probes. The item and the targets stand on their own and are named one by one.
    for (auto* go : {item->gameObject(), a->gameObject(), b->gameObject(), step->gameObject()->transform()->parent()->gameObject()})
      engine::Object::DestroyImmediate(go);
  }
}

TEST_F(DragObjectTest, LooksSwapAtPickUpAndRevertOnAMiss) {
  // The swap needs a picture on both looks: the last two rows each lack one, so picking up must
  // change nothing there.
  struct Case {
    const char* name;
    bool restPicture, heldPicture, revert;
    bool swaps;  // both looks have a picture
  } cases[] = {
      {"revert on a miss", true, true, true, true},
      {"no revert", true, true, false, true},
      {"the rest look has no picture", false, true, true, false},
      {"the held look has no picture", true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SpriteRenderer *rest = nullptr, *held = nullptr;
    // rest and held are filled inside setup because their parent, the item, does not exist until
    // Build has made it.
    Build([&](DragObject* d) {
      rest = Obj("Rest", item->gameObject())->AddComponent<engine::SpriteRenderer>();
      held = Obj("Held", item->gameObject())->AddComponent<engine::SpriteRenderer>();
      if (c.restPicture) rest->sprite = engine::Sprite::Placeholder("look");
      if (c.heldPicture) held->sprite = engine::Sprite::Placeholder("look");
      held->gameObject()->SetActive(false);
      d->m_Sprite = rest;
      d->m_SpriteOnDrag = held;
      d->m_SpriteRevertOnDrop = c.revert;
    });
    Press({-2, 0, 0});
    Frame();
    EXPECT_EQ(rest->gameObject()->activeSelf(), !c.swaps);
    EXPECT_EQ(held->gameObject()->activeSelf(), c.swaps);
    // Released at the point of the press, far from both targets, so this counts as a miss.
    Release({-2, 0, 0});
    Frame();
    // True for the "no revert" row alone: the looks were swapped at the pick-up and nothing puts
    // them back.
    bool heldShows = c.swaps && !c.revert;
    EXPECT_EQ(rest->gameObject()->activeSelf(), !heldShows);
    EXPECT_EQ(held->gameObject()->activeSelf(), heldShows);
    DragPath({{-2, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(held->gameObject()->activeSelf(), c.swaps) << "success keeps the held look";
    engine::Object::DestroyImmediate(item->gameObject());
  }
}

TEST_F(DragObjectTest, WithSnapTouchingEndsTheDragWhileHeld) {
  Build([](DragObject* d) { d->m_Snap = true; });
  Press({-2, 0, 0});
  Frame();
  for (int f = 1; f <= 10; ++f) {
    // The pointer advances 0.4 per frame, from -1.6 in the first to -2 + 0.4 * 10 = 2 in the last.
    // The button stays down all the way, so the goal below is reached without a release.
    Move({-2 + 0.4f * f, 0, 0});
    Frame();
  }
  EXPECT_TRUE(drag->m_IsGoal);
  EXPECT_EQ(ItemPos(), (Vector3{2, 0, 0})) << "jumped onto the target";
  // Pulls the pointer away with the button still down; an item that was still being dragged would
  // follow it to y = -3.
  Move({0, -3, 0});
  Frames(5);
  EXPECT_EQ(ItemPos(), (Vector3{2, 0, 0})) << "no longer follows the pointer";
  Release({0, -3, 0});
  Frame();
  EXPECT_TRUE(ListWentOn());
}

TEST_F(DragObjectTest, SuccessReportsInOrderAndTheEndWaitsInScaledTime) {
  std::vector<std::string> order;
  Build([&](DragObject* d) {
    d->onDone = [&] { order.push_back("onDone"); };
    d->m_OnDone = [&](bool v) { order.push_back(std::string("m_OnDone ") + (v ? "true" : "false")); };
  });
  // The qualified name is needed because DragObject has an onDone of its own, which hides the one
  // in InteractiveItem. The two are separate callbacks and fire at different times.
  drag->InteractiveItem::onDone = [&](InteractiveItem*) { order.push_back("task end"); };
  DragPath({{-2, 0, 0}, {2, 0, 0}});
  // The two success reports come at the release, before the delayed end, so "task end" must still
  // be absent.
  EXPECT_EQ(order, (std::vector<std::string>{"onDone", "m_OnDone true"}));
  // With time stopped, even a wait of 1 s, twenty times the 0.05 s delay, must not bring the end.
  engine::Time::timeScale = 0;
  Seconds(1);
  EXPECT_FALSE(ListWentOn()) << "paused";
  // The time scale is global: it has to run again for the rest of this test, and for tests that
  // come after it in the same process.
  engine::Time::timeScale = 1;
  Seconds(0.1);
  EXPECT_EQ(order, (std::vector<std::string>{"onDone", "m_OnDone true", "task end"}));
  EXPECT_TRUE(ListWentOn());
}

TEST_F(DragObjectTest, AnEndlesslyActiveItemStaysDraggableButTheStepIsDoneOnce) {
  int successes = 0;
  Build([&](DragObject* d) { d->onDone = [&] { ++successes; }; });
  // Set after Build and before the drag, so that it is in force when the success would otherwise
  // make the item inactive.
  item->INFINITY_ACTIVE = true;
  DragPath({{-2, 0, 0}, {2, 0, 0}});
  Seconds(0.1);
  // Leaves the target and comes back onto it, a drop that would be a second success if the step
  // were still listening. It ends at y = 0.2, off the target's centre, so a repeated snap would
  // show as 0.
  DragPath({{2, 0, 0}, {-1, -2, 0}, {2, 0.2f, 0}});
  EXPECT_TRUE(item->ACTIVE);
  EXPECT_NEAR(ItemPos().y, 0.2f, 0.02f) << "it followed the second drag";
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(item->m_OnEndDrag.count(), 0u) << "the step left the item's callbacks";
}

TEST_F(DragObjectTest, AnObjectAlreadyOnTheTargetWhenTheStepStarts) {
  // The rows go from most to least automatic: with check and snap the step is done without input,
  // with check alone it needs a tap, and with neither a tap does nothing.
  struct Case {
    bool check, snap;
    bool doneAtStart, doneAfterTap;
  } cases[] = {{true, true, true, true}, {true, false, false, true}, {false, false, false, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "check " << c.check << " snap " << c.snap);
    // The overlap test compares bounds on all three axes: the item lies at
    // the target's depth.
    Build(
        [&](DragObject* d) {
          d->m_CheckInitialOverlap = c.check;
          d->m_Snap = c.snap;
        },
        {2, 3, 0}, {2.2f, 0, 0});
    Seconds(0.1);
    EXPECT_EQ(drag->IsDone(), c.doneAtStart);
    // The first row is finished already and its item switched off, so the tap is tried on the
    // other two.
    if (!c.doneAtStart) {
      Press({2.2f, 0, 0});
      Frame();
      // Released exactly where it was pressed. The item enters nothing on the way, so success has
      // to come from the overlap found at the start.
      Release({2.2f, 0, 0});
      Frame();
      Seconds(0.1);
      EXPECT_EQ(drag->IsDone(), c.doneAfterTap) << "a pick-up and release that stay on the target";
    }
    for (auto* go : {item->gameObject(), a->gameObject(), b->gameObject(), step->gameObject()->transform()->parent()->gameObject()})
      engine::Object::DestroyImmediate(go);
  }
}

TEST_F(DragObjectTest, TheGateOpensOnSuccessAndTheLastGateToStartOwnsTheReport) {
  CheckTweenCondition *first = nullptr, *last = nullptr;
  // Both gates watch the same drag, which has room for one such callback. The gate that starts
  // later overwrites the entry of the earlier one, so the order in which they are created matters
  // here.
  Build([&](DragObject* d) {
    first = Obj("Gate1")->AddComponent<CheckTweenCondition>();
    last = Obj("Gate2")->AddComponent<CheckTweenCondition>();
    first->m_DragObject = last->m_DragObject = d;
  });
  EXPECT_FALSE(last->m_Valid);
  DragPath({{-2, 0, 0}, {2, 0, 0}});
  EXPECT_TRUE(last->m_Valid);
  EXPECT_FALSE(first->m_Valid) << "its callback was replaced";
}

// Skips Build on purpose: a bare component has no item assigned, and one frame is enough to run
// its start hook, which must log the error exactly once.
TEST_F(DragObjectTest, AStepWithoutItsItemSaysSo) {
  GameObject* go = Obj("Drag");
  go->AddComponent<DragObject>();
  Frame();
  EXPECT_EQ(ErrorCount("field m_DragItem is not set"), 1);
}

TEST_F(DragObjectTest, CustomTweenStopsTheItemsPendingSnapBack) {
  item = MakeDraggable("Egg", {0, 0, -1}, [](DraggableItem* i) {
    // A miss would send the item back to its base at x = 0 after 1 s. The 2.5 s waited below reach
    // well past that.
    i->snapToBasePos = true;
    i->m_WaitTimeToSnapBasePos = 1;
  });
  auto* custom = Obj("Custom")->AddComponent<CustomTween>();
  custom->m_DraggableItem = item;
  Frame();
  DragPath({{0, 0, 0}, {2, 2, 0}});
  // Has to come right after the drop, while the 1 s wait is still running and the return has not
  // begun.
  custom->PlayAction();
  Seconds(2.5);
  EXPECT_NEAR(ItemPos().x, 2, 0.02f) << "the snap-back never came";
}

class RotateTest : public SequenceTest {};

TEST_F(RotateTest, TheObjectTurnsTowardsThePointerLessTheOffset) {
  GameObject* go = Obj("Dial");
  // The collider is 2 by 2 around the dial, so the presses at (0.5, 0) land on it. The needle is a
  // separate object and is the one that turns.
  go->AddComponent<engine::BoxCollider2D>()->size = {2, 2};
  auto* r = go->AddComponent<DragRotateObject>();
  GameObject* needle = Obj("Needle");
  r->m_GO = needle;
  r->m_Offset = 90;
  r->isDoneInFirstTouch = true;
  r->m_Time = 1;
  int ends = 0;
  r->m_OnEndTween = [&](TweenEventModel*) { ++ends; };
  Frame();
  Press({0.5f, 0, 0});
  Frame();
  // Straight above the origin the direction is 90 degrees; less the offset of 90, the needle
  // should read 0.
  Move({0, 3, 0});  // straight above
  Frames(2);
  EXPECT_NEAR(needle->transform()->eulerAngles().z, 0, 0.01f);
  Move({-3, 0, 0});  // to the left: 180 - 90
  Frames(2);
  EXPECT_NEAR(needle->transform()->eulerAngles().z, 90, 0.01f);
  Release({-3, 0, 0});
  Frame();
  // The end is already due 1 s after the first press; this press must neither postpone it nor add
  // another.
  Press({0.5f, 0, 0});  // a second press within the time
  Frame();
  Release({0.5f, 0, 0});
  // Long enough for an end started by either press to arrive, so a count of 1 rules out a second
  // one.
  Seconds(2);
  EXPECT_EQ(ends, 1) << "ended once, m_Time after the first press";
  EXPECT_TRUE(r->IsDone());
}

}  // namespace
