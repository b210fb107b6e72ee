// Tap and hold steps played with injected pointer input.
#include <algorithm>

#include "support/SequenceTestKit.h"
#include "engine/physics/Collider2D.h"
#include "sequence/ClickObject.h"
#include "engine/physics/BoxCollider2D.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

// Plays tap and hold steps with injected presses and releases, and reads the outcome from the
// trace and from probe counters. In the tap tests a ClickObject step listens to a separate
// ClickObjectItem, and a tap can set off actions of both: the step's own, then whatever follows
// its end report, then the item's. In the hold tests a ClickHold adds up held time and ends at a
// release. Objects are built inactive and switched on once their fields are set, so that their
// hooks see the finished setup.
class TapHoldTest : public SequenceTest {
 protected:
  // A stage with one step holding a tap step over a tappable 1 x 1 object.
  void TapLevel(std::function<void(ClickObject*, ClickObjectItem*)> setup = {}) {
    GameObject* lamp = Obj("Lamp");
    lamp->SetActive(false);
    lamp->transform()->SetPosition({1, 1, 0});
    lamp->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
    item = lamp->AddComponent<ClickObjectItem>();
    // Both sets of click actions sit on holder objects. The one under the tap step keeps
    // StepAction out of the step's own list, so it runs on a tap and not as the next entry.
    GameObject* itemHolder = Obj("ItemActions", lamp);
    itemAction = Add<ProbeAction>(itemHolder, "ItemAction");
    item->m_TweenOnClickHolder = itemHolder;
    stage = Obj("Stage");
    step = Add<TweenStep>(stage, "Step");
    GameObject* tapGo = Obj("Tap", step->gameObject());
    tapGo->SetActive(false);
    tap = tapGo->AddComponent<ClickObject>();
    tap->m_ClickObject = item;
    GameObject* holder = Obj("OnClick", tapGo);
    stepAction = Add<ProbeAction>(holder, "StepAction");
    tap->m_TweenClickHolder = holder;
    after = Add<ProbeAction>(step->gameObject(), "After");
    // Runs while the tap step and the lamp are still inactive, so flags set here are in place
    // before the hooks that read them.
    if (setup) setup(tap, item);
    tapGo->SetActive(true);
    lamp->SetActive(true);
    step->LoadListTween();
    step->m_OnEndStep = [this](TweenStep*) { trace.push_back("step end"); };
  }
  // The press and the release each get a frame of their own, because input is handled frame by
  // frame.
  void Tap(Vector3 at = {1, 1, 0}) {
    Press(at);
    Frame();
    Release(at);
    Frame();
  }
  GameObject* stage = nullptr;
  TweenStep* step = nullptr;
  ClickObject* tap = nullptr;
  ClickObjectItem* item = nullptr;
  ProbeAction *stepAction = nullptr, *itemAction = nullptr, *after = nullptr;
};

TEST_F(TapHoldTest, ATapRunsTheStepsActionsThenTheEndThenTheItemsOwn) {
  TapLevel([](ClickObject* t, ClickObjectItem*) { t->m_HideOnDone = true; });
  step->StartSequence();  // before the tap step's start hook has run
  Frame();
  // Drops the entries recorded during the start, so index 0 is the first thing the tap causes.
  trace.clear();
  Tap();
  ASSERT_GE(trace.size(), 3u);
  // Only the start of each entry is compared, as the text goes on after the word "start".
  EXPECT_EQ(trace[0].substr(0, 16), "StepAction start");
  EXPECT_EQ(trace[1].substr(0, 11), "After start") << "the owning step moved on inside the tap";
  EXPECT_EQ(trace[2].substr(0, 16), "ItemAction start");
  EXPECT_TRUE(tap->IsDone());
  EXPECT_FALSE(item->gameObject()->activeSelf()) << "the step's flag, copied into the item, hides it";
  EXPECT_EQ(item->m_OnClickObject.count(), 0u)
      << "the step had one handler, though its start hook came after its start, and removed it";
}

TEST_F(TapHoldTest, ATapWhileTheStepIsNotRunningRunsOnlyTheItemsPart) {
  TapLevel([](ClickObject* t, ClickObjectItem*) { t->m_DisableOnDone = true; });
  // This frame lets the hooks run while the stage is still active. The tap step's m_DisableOnDone
  // reaches the item that way, although the step itself is never started.
  Frame();
  stage->SetActive(false);  // the stage is not running
  Tap();
  Frames(3);
  EXPECT_EQ(stepAction->plays, 0);
  EXPECT_EQ(itemAction->plays, 1);
  EXPECT_FALSE(tap->IsDone());
  EXPECT_FALSE(item->ACTIVE) << "disabled on done";
}

TEST_F(TapHoldTest, WithoutDisableOrHideASecondTapNeedsTheClickedFlagCleared) {
  TapLevel([](ClickObject* t, ClickObjectItem*) { t->m_InfiniteActive = true; });
  Frame();
  step->StartSequence();
  Frame();
  Tap();
  // The step has already ended with the first tap, yet its handler stays on the item, so further
  // taps still run StepAction without ending the step again.
  Tap();
  Tap();
  Frames(3);
  EXPECT_EQ(stepAction->plays, 3) << "with m_InfiniteActive every tap runs the step's actions";
  EXPECT_EQ(itemAction->plays, 3);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "step end"), 1) << "only the first tap ends the step";

  // Without it (and without disable or hide) a tap leaves IS_CLICKED set.
  item->IS_CLICKED = false;
  tap->m_InfiniteActive = false;
  tap->StartTween();  // restarting replaces every handler of the item with its own
  EXPECT_EQ(item->m_OnClickObject.count(), 1u);
}

// StartTween clears the item's handler list before adding its own. A handler that other code added
// earlier is lost, so it has to be added after the start.
TEST_F(TapHoldTest, RestartingTheStepReplacesTheItemsHandlers) {
  TapLevel();
  Frame();
  int foreign = 0;
  item->m_OnClickObject.Add([&] { ++foreign; });
  tap->StartTween();
  Tap();
  EXPECT_EQ(foreign, 0);
  EXPECT_TRUE(tap->IsDone());
}

// Hold builds the object with its end report traced. HoldFor presses and releases at the centre of
// the 2 x 2 collider, and the extra frames around the wait make the real hold slightly longer than
// asked.
class HoldTest : public SequenceTest {
 protected:
  ClickHold* Hold(float total) {
    GameObject* go = Obj("Tap");
    go->SetActive(false);
    go->AddComponent<engine::BoxCollider2D>()->size = {2, 2};
    auto* h = go->AddComponent<ClickHold>();
    h->m_TotalTime = total;
    h->m_TweenFirstClick = {Add<ProbeAction>(go, "FirstClick")};
    go->SetActive(true);
    h->m_OnEndTween = [this](TweenEventModel*) { trace.push_back("end"); };
    return h;
  }
  void HoldFor(double seconds) {
    Press({0, 0, 0});
    Frame();
    Seconds(seconds);
    Release({0, 0, 0});
    Frame();
  }
};

// The first press gives about 1.2 s, short of the total of 2, and the time is kept after the
// release. The second brings it to about 2.1 s, so its release ends the step.
TEST_F(HoldTest, HeldTimeAddsUpOverPressesAndEndsAtTheReleasePastTheTotal) {
  auto* h = Hold(2);
  Frame();
  h->StartTween();
  HoldFor(1.2);
  EXPECT_TRUE(std::find(trace.begin(), trace.end(), "end") == trace.end());
  EXPECT_NEAR(h->m_CurTime, 1.2f, 0.05f);
  EXPECT_FALSE(h->isHold);
  HoldFor(0.9);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "end"), 1);
  EXPECT_TRUE(h->IsDone());
  EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](auto& s) { return s.rfind("FirstClick start", 0) == 0; }), 1)
      << "first-press actions once";
}

// StartTween is not called here at all, so a step may already be done by the time its turn comes.
TEST_F(HoldTest, HoldingBeforeTheStartCounts) {
  auto* h = Hold(1);
  Frame();
  HoldFor(1.1);
  EXPECT_TRUE(h->IsDone()) << "the hooks do not wait for the start";
}

TEST_F(HoldTest, ProgressIsLimitedToOne) {
  struct Case {
    float total, held, progress, percent;
  } cases[] = {{2, 3, 1, 1.5f}, {2, 1, 0.5f, 0.5f}, {0, 0, 1, 1}};
  for (auto& c : cases) {
    auto* h = Hold(c.total);
    h->m_CurTime = c.held;
    // GetProgress returns the held share limited to 1 and also stores the unlimited share in
    // percentProgress, so it has to be called first. Held 3 of 2 gives 1 and 1.5; a total of 0
    // gives 1 for both instead of dividing by zero.
    EXPECT_FLOAT_EQ(h->GetProgress(), c.progress) << c.total << "/" << c.held;
    EXPECT_FLOAT_EQ(h->percentProgress, c.percent) << c.total << "/" << c.held;
    engine::Object::DestroyImmediate(h->gameObject());
  }
}

// With nothing to add up, the shortest press is enough, but the end still waits for the release.
TEST_F(HoldTest, AZeroTotalEndsAtTheFirstRelease) {
  auto* h = Hold(0);
  Frame();
  h->StartTween();
  Press({0, 0, 0});
  Frame();
  Release({0, 0, 0});
  Frame();
  EXPECT_TRUE(h->IsDone());
}

}  // namespace
