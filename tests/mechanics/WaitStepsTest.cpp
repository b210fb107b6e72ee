// The waiting steps, played through injected pointer input: taps counted to
// a goal (with a reset, per-tap holders and taps before the start), a
// landing on a slot, several steps at once in any order, touching every
// target before the release, and the custom step action that ends or
// re-checks them from the step list.
#include <algorithm>
#include <array>

#include "mechanics/CustomTween.h"
#include "mechanics/DragColliderTarget.h"
#include "mechanics/DragObjectMultiTargetSlot.h"
#include "mechanics/DragStepTestKit.h"
#include "mechanics/DraggableItemWithoutSequence.h"
#include "mechanics/HoldDragCollider.h"
#include "mechanics/ParallelInteractiveItem.h"
#include "mechanics/WaitDragItemOnSlot.h"
#include "mechanics/WaitForOnClick.h"

using namespace game;
using namespace dragtest;

namespace {

// Plays pointer presses and releases against steps that hold a task list back, then checks whether
// the list moved on and how often an end was reported. A test builds its step with StepUnderTest,
// either already started or waiting behind an earlier step that EndBefore finishes. ListWentOn,
// `reports` and the probes' `plays` then show the outcome. The fixture lives for a whole test, so
// tests that loop over cases clear the shared counts they check and destroy the old list before
// building the next.
class WaitStepsTest : public DragStepTest {
 protected:
  // A 1.5 x 1.5 tap counter at (0, 1) with probe actions for every tap and
  // for the count; `setup` runs before it wakes.
  WaitForOnClick* Counter(bool startNow = true, std::function<void(WaitForOnClick*)> setup = {}) {
    // Both probes must exist before StepUnderTest runs, because the lambda below puts them into
    // the step's lists.
    perTap = Add<seqtest::ProbeAction>(Obj("Taps"), "PerTap");
    onDone = Add<seqtest::ProbeAction>(Obj("Done"), "OnDone");
    return clicks = StepUnderTest<WaitForOnClick>(
               [&](WaitForOnClick* w) {
                 w->transform()->SetPosition({0, 1, 0});
                 w->gameObject()->AddComponent<engine::BoxCollider2D>()->size = {1.5f, 1.5f};
                 w->m_ListTweenDefault = {perTap};
                 w->m_ListTweenOnDone = {onDone};
                 // Runs last, so a test can override what was set above, such as the tween lists
                 // or the position.
                 if (setup) setup(w);
               },
               startNow);
  }
  // Press and release get a frame each, so the step sees two separate pointer changes. The default
  // point is the centre of the collider made by Counter.
  void Tap(Vector3 at = {0, 1, 0}) {
    Press(at);
    Frame();
    Release(at);
    Frame();
  }
  // Reads `clicks`, so Counter must have been called first.
  bool ColliderOn() const { return clicks->GetComponent<engine::BoxCollider2D>()->enabled(); }

  WaitForOnClick* clicks = nullptr;
  seqtest::ProbeAction *perTap = nullptr, *onDone = nullptr;
};

TEST_F(WaitStepsTest, TapsAreCountedToTheGoal) {
  struct Case {
    const char* name;
    bool reset;
    int taps;
    bool ended;
    int counter;
    bool colliderOn;
    int donePlays;
  } cases[] = {
      {"two of three taps", false, 2, false, 2, true, 0},
      {"the third tap ends the step", false, 3, true, 3, false, 1},
      {"a reset after the count keeps waiting", true, 3, false, 0, false, 1},
      {"taps after the end count no more", false, 5, true, 3, true, 1},
  };
  // With a goal of 3, two taps leave the counter at 2 and the collider on. The third plays onDone
  // and switches the collider off, or under a reset puts the counter back to 0 and leaves the
  // collider on.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    reports = 0;
    Counter(true, [&](WaitForOnClick* w) {
      w->CountNeeded = 3;
      w->m_ResetAfterDone = c.reset;
    });
    for (int i = 0; i < c.taps; ++i) {
      // The end switched the collider off, so without this taps four and five could miss the step
      // and prove nothing about its own check. The reset case has three taps and does not get
      // here.
      if (i == 3) clicks->GetComponent<engine::BoxCollider2D>()->SetEnabled(true);  // the level switches it back on
      Tap();
    }
    Frames(2);
    EXPECT_EQ(ListWentOn(), c.ended);
    EXPECT_EQ(reports, c.ended ? 1 : 0);
    EXPECT_EQ(clicks->m_Counter, c.counter);
    EXPECT_EQ(ColliderOn(), c.colliderOn);
    EXPECT_EQ(onDone->plays, c.donePlays);
    // Taps after the end must not play the per-tap action: five taps without a reset give min(5,
    // 3) = 3 plays.
    EXPECT_EQ(perTap->plays, std::min(c.taps, c.reset ? c.taps : 3));
    // The next case puts a new counter at the same place, so the old objects must be gone before
    // its taps.
    for (auto* go : {perTap->gameObject(), onDone->gameObject(), list->transform()->parent()->gameObject()})
      engine::Object::DestroyImmediate(go);
  }
}

TEST_F(WaitStepsTest, EachOfTheFirstTapsStartsItsOwnHolder) {
  std::array<seqtest::ProbeAction*, 2> holder{};
  GameObject* h0 = Holder("Holder0", &holder[0]);
  GameObject* h1 = Holder("Holder1", &holder[1]);
  Counter(true, [&](WaitForOnClick* w) {
    // One more tap than there are holders, so the last tap has no holder of its own and must
    // neither fail nor replay an earlier one.
    w->CountNeeded = 3;
    w->m_ActionPerClick = true;
    w->m_ActionHolderPerClick = {h0, h1};
  });
  // Running totals after each tap: the first tap gives {1, 0}, the second {1, 1}, and the third
  // changes nothing.
  std::vector<std::array<int, 2>> seen;
  for (int i = 0; i < 3; ++i) {
    Tap();
    Frames(2);
    seen.push_back({holder[0]->plays, holder[1]->plays});
  }
  EXPECT_EQ(seen, (std::vector<std::array<int, 2>>{{1, 0}, {1, 1}, {1, 1}}));
  EXPECT_TRUE(ListWentOn());
}

TEST_F(WaitStepsTest, TapsBeforeTheStartEndTheStepOnceItsListReachesIt) {
  Counter(false, [](WaitForOnClick* w) { w->CountNeeded = 2; });
  Tap();
  Tap();
  Frames(2);
  // The step reports its end and plays its done actions right away, but the list is still on the
  // step before it and so cannot move.
  EXPECT_EQ(reports, 1) << "the count is reached before the start";
  EXPECT_EQ(onDone->plays, 1);
  EXPECT_FALSE(ListWentOn());
  EndBefore();
  Frames(2);
  EXPECT_TRUE(ListWentOn()) << "the list goes on as soon as it starts the step";
  // The re-check of the custom step action finds the step ended: nothing more.
  auto* poke = Add<CustomTween>(Obj("Poke"), "Poke");
  poke->m_WaitForOnClick = clicks;
  poke->PlayAction();
  Frames(2);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(onDone->plays, 1);
}

TEST_F(WaitStepsTest, TheCustomActionEndsAStepWhoseCountWasReachedUnderAReset) {
  // With a reset the count reached never ends the step by itself.
  Counter(true, [](WaitForOnClick* w) {
    w->CountNeeded = 1;
    w->m_ResetAfterDone = true;
  });
  // This tap takes the counter to 1, which meets the goal and plays onDone, and the reset then
  // puts it back to 0. The poke below therefore compares 0 with 1 and must not play onDone a
  // second time.
  Tap();
  Frames(2);
  EXPECT_FALSE(ListWentOn());
  auto* poke = Add<CustomTween>(Obj("Poke"), "Poke");
  poke->m_WaitForOnClick = clicks;
  poke->PlayAction();
  EXPECT_EQ(onDone->plays, 1) << "the counter was reset: a re-check finds it below the count";
  EXPECT_FALSE(ListWentOn());
}

// A landing on the current slot of a watched free-standing object.
TEST_F(WaitStepsTest, TheFirstLandingEndsTheWaitOnce) {
  auto* slot = MakeSlot<DragObjectMultiTargetSlot>("Slot", {2, 2, 0});
  auto* cup = MakeItem<DraggableItemWithoutSequence>(
      "Cup", {-2, -2, -1}, [&](DraggableItemWithoutSequence* i) { i->m_ListTargetSlot = {slot}; i->keepSlotAfterDone = true; });
  seqtest::ProbeAction* done = nullptr;
  Holder("Done", &done);
  auto* wait = StepUnderTest<WaitDragItemOnSlot>([&](WaitDragItemOnSlot* w) {
    w->m_ListItem = {cup};
    w->m_ListTweenOnDone = {done};
  });
  // Drops the cup at the origin, away from the slot at (2, 2). The next drag picks it up from
  // there, so it depends on the cup staying where it was let go.
  PressAndGlide({-2, -2, 0}, {{0, 0, 0}});
  LetGo({0, 0, 0});
  EXPECT_FALSE(wait->isItemInSlot) << "a release off the slot";
  PressAndGlide({0, 0, 0}, {{2, 2, 0}});
  LetGo({2, 2, 0});
  Frames(2);
  EXPECT_TRUE(wait->isItemInSlot);
  EXPECT_TRUE(ListWentOn());
  // Lifts the cup out of its slot and brings it back, which makes a second real landing on a step
  // that has already ended.
  PressAndGlide({2, 2, 0}, {{0, 0, 0}, {2, 2, 0}});
  LetGo({2, 2, 0});
  Frames(2);
  EXPECT_EQ(reports, 1) << "a later landing ends nothing again";
  EXPECT_EQ(done->plays, 1);
}

TEST_F(WaitStepsTest, TheCustomActionEndsTheLandingWaitWithoutALanding) {
  auto* wait = StepUnderTest<WaitDragItemOnSlot>();
  auto* poke = Add<CustomTween>(Obj("Poke"), "Poke");
  poke->m_WaitDragItemOnSlot = wait;
  // The action is run once through StartTween and later once through PlayAction. Both reach the
  // same wait, and the second must add no report.
  poke->StartTween();
  Frames(3);
  EXPECT_TRUE(ListWentOn());
  // Ending the wait by the action does not pretend that something landed: the flag stays false.
  EXPECT_FALSE(wait->isItemInSlot);
  poke->PlayAction();
  Frames(2);
  EXPECT_EQ(reports, 1);
}

// Three children, ended in every order; a grandchild is not waited for.
TEST_F(WaitStepsTest, SeveralStepsAtOnceEndWithTheLastOfThemInAnyOrder) {
  // next_permutation stops after the highest order, so starting from the sorted one is what makes
  // the loop cover all six.
  std::array<int, 3> order{0, 1, 2};
  do {
    SCOPED_TRACE(testing::PrintToString(order));
    std::vector<seqtest::ProbeStep*> kids;
    seqtest::ProbeStep* grandchild = nullptr;
    auto* parallel = StepUnderTest<ParallelInteractiveItem>([&](ParallelInteractiveItem* p) {
      for (int i = 0; i < 3; ++i) {
        GameObject* go = Obj("Task" + std::to_string(i), p->gameObject());
        if (i == 2) go->SetActive(false);  // inactive children count too
        kids.push_back(go->AddComponent<seqtest::ProbeStep>());
      }
      // Placed one level below the first task. If the step searched the whole subtree it would
      // collect four items, and the list would hang on this one, which is not ended here.
      grandchild = Add<seqtest::ProbeStep>(kids[0]->gameObject(), "Grandchild");
    });
    ASSERT_EQ(parallel->m_InteractiveItems.size(), 3u);
    for (size_t n = 0; n < 3; ++n) {
      // Checked before each end, so an early finish after one or two of the three is caught
      // together with the number ended so far.
      EXPECT_FALSE(ListWentOn()) << n << " of 3 ended";
      kids[static_cast<size_t>(order[n])]->OnEndInterativeTask();
      Frames(2);
    }
    EXPECT_TRUE(ListWentOn());
    EXPECT_FALSE(grandchild->m_IsDone);
    engine::Object::DestroyImmediate(list->transform()->parent()->gameObject());
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(WaitStepsTest, ChildrenEndedBeforeTheStartOrNoChildrenAtAllEndAtTheStart) {
  struct Case {
    const char* name;
    int children;
  } cases[] = {{"no children", 0}, {"both ended before the start", 2}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<seqtest::ProbeStep*> kids;
    StepUnderTest<ParallelInteractiveItem>(
        [&](ParallelInteractiveItem* p) {
          for (int i = 0; i < c.children; ++i) kids.push_back(Add<seqtest::ProbeStep>(p->gameObject(), "Task"));
        },
        false);
    // The children end while the list is still on the earlier step, so the parallel step must
    // notice at its start that nothing is left to wait for. With no children this loop does
    // nothing and the same check applies.
    for (auto* k : kids) k->OnEndInterativeTask();
    Frames(2);
    EXPECT_FALSE(ListWentOn());
    EndBefore();
    Frames(2);
    EXPECT_TRUE(ListWentOn());
    engine::Object::DestroyImmediate(list->transform()->parent()->gameObject());
  }
}

// Touch both targets, then let go.
TEST_F(WaitStepsTest, TouchingEveryTargetThenReleasingEndsTheHold) {
  struct Case {
    const char* name;
    bool startNow;
    std::vector<Vector3> path;
    // `bActive` tells whether B was touched, and as A is touched in every case it is also the
    // expected m_TaskDone. `ended` differs from it when the list has not reached the step yet.
    bool bActive, ended;
  } cases[] = {
      {"both targets", true, {{-2, 0, 0}, {2, 0, 0}}, true, true},
      {"one target", true, {{-2, 0, 0}}, false, false},
      {"both targets before the start", false, {{-2, 0, 0}, {2, 0, 0}}, true, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    reports = 0;
    seqtest::ProbeAction *aProbe = nullptr, *bProbe = nullptr;
    auto* a = MakeSlot<DragColliderTarget>(
        "A", {-2, 0, 0}, [&](DragColliderTarget* t) { aProbe = Add<seqtest::ProbeAction>(t->gameObject(), "AOn"); });
    auto* b = MakeSlot<DragColliderTarget>(
        "B", {2, 0, 0}, [&](DragColliderTarget* t) { bProbe = Add<seqtest::ProbeAction>(t->gameObject(), "BOn"); });
    auto* brush = MakeItem<DraggableItem>("Brush", {0, -3, -1});
    auto* hold = StepUnderTest<HoldDragCollider>([&](HoldDragCollider* h) {
      h->m_DragItem = brush;
      h->m_ListTarget = {a, b};
    }, c.startNow);
    PressAndGlide({0, -3, 0}, c.path);
    // Lets go over the last target touched, so the release itself adds no new touch.
    LetGo(c.path.back());
    Frames(2);
    EXPECT_TRUE(a->IS_ACTIVE);
    EXPECT_EQ(aProbe->plays, 1) << "a target's actions run at its first touch";
    EXPECT_EQ(b->IS_ACTIVE, c.bActive);
    EXPECT_EQ(bProbe->plays, c.bActive ? 1 : 0);
    EXPECT_EQ(hold->m_TaskDone, c.bActive);
    EXPECT_EQ(ListWentOn(), c.ended);
    // Touching both targets before the start sets m_TaskDone but reports nothing, unlike the tap
    // counter, which reports its end before its list reaches it.
    EXPECT_EQ(reports, c.ended ? 1 : 0);
    for (auto* go : {a->gameObject(), b->gameObject(), brush->gameObject(), list->transform()->parent()->gameObject()})
      engine::Object::DestroyImmediate(go);
  }
}

// Every waiting step, ended twice before its list reaches it: one end, and
// the list goes on once, as soon as it starts the step.
TEST_F(WaitStepsTest, EndsBeforeTheStartAndRepeatedEndsReachTheListOnce) {
  struct Case {
    const char* name;
    std::function<std::function<void()>()> build;  // builds the step, gives the way it ends
  } cases[] = {
      {"tap counter",
       [&]() -> std::function<void()> {
         // CountNeeded keeps its default here, and the case depends on a single tap reaching it.
         Counter(false);
         return [this] {
           Tap();
           // Lets the next call of this function hit the step again; otherwise the repeated ends
           // would be taps on a disabled collider.
           clicks->GetComponent<engine::BoxCollider2D>()->SetEnabled(true);
         };
       }},
      {"landing wait",
       [&]() -> std::function<void()> {
         auto* w = StepUnderTest<WaitDragItemOnSlot>({}, false);
         // The pointer is captured by value because the returned function outlives the local
         // variables of `build`.
         return [w] { w->OnSlot(); };
       }},
      {"steps at once",
       [&]() -> std::function<void()> {
         seqtest::ProbeStep* kid = nullptr;
         StepUnderTest<ParallelInteractiveItem>(
             [&](ParallelInteractiveItem* p) { kid = Add<seqtest::ProbeStep>(p->gameObject(), "Task"); }, false);
         return [kid] { kid->OnEndInterativeTask(); };
       }},
      {"custom action on a landing wait",
       [&]() -> std::function<void()> {
         auto* w = StepUnderTest<WaitDragItemOnSlot>({}, false);
         auto* poke = Add<CustomTween>(Obj("Poke"), "Poke");
         poke->m_WaitDragItemOnSlot = w;
         return [poke] { poke->PlayAction(); };
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    reports = 0;
    trace.clear();
    auto end = c.build();
    end();
    Frames(2);
    // The second end comes before the start and the third after the list has moved on, so repeats
    // are tried on both sides of the start.
    end();
    Frames(2);
    EXPECT_EQ(reports, 1) << "one end";
    EXPECT_FALSE(ListWentOn());
    EndBefore();
    Frames(3);
    end();
    Frames(3);
    EXPECT_TRUE(ListWentOn());
    // rfind with position 0 matches at the beginning of the line only, so this counts the lines
    // that start with "Next start". A list that went on twice would give 2.
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](auto& l) { return l.rfind("Next start", 0) == 0; }), 1);
    engine::Object::DestroyImmediate(list->transform()->parent()->gameObject());
  }
}

}  // namespace
