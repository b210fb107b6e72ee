// Flow-control actions and action runners: waits, forced ends and skips,
// counters, one-time lists, flagged steps, and the runners driven by taps
// and by colliders entering triggers.
#include <random>
#include <set>

#include "engine/physics/BoxCollider2D.h"
#include "foundation/application/GameDataManager.h"
#include "sequence/CheckTweenCondition.h"
#include "sequence/Exten.h"
#include "sequence/FailBox.h"
#include "sequence/FlagStepObject.h"
#include "sequence/ForceDoneInteractiveItem.h"
#include "sequence/ForceDoneTween.h"
#include "sequence/OnClickRunTween.h"
#include "sequence/OnClickWithCondition.h"
#include "sequence/OneTimeTween.h"
#include "sequence/RemoteTween.h"
#include "sequence/SkipTween.h"
#include "sequence/StartTweenEventModel.h"
#include "sequence/TrackFirstJourneyObject.h"
#include "sequence/TriggerTweenAddValue.h"
#include "sequence/TriggerTweenOnThreshold.h"
#include "sequence/TweenOnTriggerCollision.h"
#include "sequence/WaitMs.h"
#include "support/SequenceTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

// The helpers here read a probe's startFrame, where a negative value means not started. The mark
// stays until Reset clears it, so a test that repeats an action must reset in between to see what
// the latest run did.
class FlowTest : public SequenceTest {
 protected:
  // A holder object with `n` probe actions.
  GameObject* Holder(const std::string& name, int n, std::vector<ProbeAction*>* out = nullptr) {
    // Probes are named after the holder plus their index, such as "Listed0", and tests look for
    // these names in the trace. `out` is appended to, not cleared, so one list can gather several
    // holders.
    GameObject* h = Obj(name);
    for (int i = 0; i < n; ++i) {
      auto* a = Add<ProbeAction>(h, name + std::to_string(i));
      if (out) out->push_back(a);
    }
    return h;
  }
  // Counts probes, not starts: a probe started twice still adds 1.
  static int Started(const std::vector<ProbeAction*>& list) {
    int n = 0;
    for (auto* a : list) n += a->startFrame >= 0;
    return n;
  }
  static void Reset(const std::vector<ProbeAction*>& list) {
    for (auto* a : list) a->startFrame = -1;
  }
  // The frame between press and release lets the game see them as two events. The last frame lets
  // it handle the release before the test looks at the result.
  void Tap(Vector3 at) {
    Press(at);
    Frame();
    Release(at);
    Frame();
  }
};

// Checked at 1.9 s and again at 2.2 s, on either side of the 2 s wait. If the delay were added,
// the step would run until 7 s and fail the second check.
TEST_F(FlowTest, AWaitHoldsItsStepForItsTimeAndIgnoresItsDelay) {
  auto* step = Add<TweenStep>(Obj("Stage"), "Step");
  auto* wait = Add<WaitMs>(step->gameObject(), "Wait");
  wait->m_Time = 2;
  wait->m_Delay = 5;
  step->LoadListTween();
  double ended = -1;
  step->m_OnEndStep = [&](TweenStep*) { ended = engine::Time::time; };
  double t0 = engine::Time::time;
  step->StartSequence();
  Seconds(1.9);
  EXPECT_LT(ended, 0);
  Seconds(0.3);
  ASSERT_GE(ended, 0);
  EXPECT_NEAR(ended - t0, 2, 0.05);
}

// Both ways start the next action within the PlayAction call itself, without a frame in between.
// They differ in what happens to the running action: forcing the item marks it done, while a skip
// leaves it not done.
TEST_F(FlowTest, ForcedEndsAndSkipsMoveOtherStepsOn) {
  auto* stage = Obj("Stage");
  // A step waiting on an interactive probe, then a plain probe.
  auto* target = Add<TweenStep>(stage, "Target");
  auto* wait = Add<ProbeStep>(target->gameObject(), "Wait");
  auto* after = Add<ProbeAction>(target->gameObject(), "After");
  target->LoadListTween();
  target->StartSequence();
  Frames(2);
  // Confirms that the step is really held by the waiting probe; otherwise the later start would
  // prove nothing.
  ASSERT_LT(after->startFrame, 0);
  auto* force = Add<ForceDoneInteractiveItem>(Obj("A"), "Force");
  force->m_Item = wait;
  force->PlayAction();
  EXPECT_TRUE(wait->IsDone());
  EXPECT_GE(after->startFrame, 0);

  // A skip moves on without waiting for the running action.
  auto* other = Add<TweenStep>(stage, "Other");
  auto* held = Add<ProbeStep>(other->gameObject(), "Held");
  auto* later = Add<ProbeAction>(other->gameObject(), "Later");
  other->LoadListTween();
  other->StartSequence();
  Frames(2);
  auto* skip = Add<SkipTween>(Obj("B"), "Skip");
  skip->sequence = other;
  skip->PlayAction();
  EXPECT_GE(later->startFrame, 0);
  EXPECT_FALSE(held->IsDone());
}

// Forcing the action at index 1 while index 0 runs changes nothing. Forcing the one at index 0
// moves the step to index 1 and makes that action active. The last probe stays unstarted because
// the queued one now holds the step.
TEST_F(FlowTest, AForcedActionEndReachesOnlyTheRunningAction) {
  auto* step = Add<TweenStep>(Obj("Stage"), "Step");
  auto* held = Add<ProbeStep>(step->gameObject(), "Held");
  auto* queued = Add<ProbeStep>(step->gameObject(), "Queued");
  auto* last = Add<ProbeAction>(step->gameObject(), "Last");
  step->LoadListTween();
  step->StartSequence();
  Frames(2);
  auto* force = Add<ForceDoneTween>(Obj("A"), "Force");
  force->m_Item = queued;  // not running yet: nothing happens
  force->PlayAction();
  EXPECT_EQ(step->m_CurTweenIndex, 0);
  force->m_Item = held;
  force->PlayAction();
  EXPECT_EQ(step->m_CurTweenIndex, 1);
  EXPECT_TRUE(queued->ACTIVE);
  // An action that no step holds always passes.
  auto* loose = Add<ProbeAction>(Obj("Loose"), "Loose");
  int reports = 0;
  // No step is listening to this action, so the test takes the end report itself and counts it.
  loose->m_OnEndTween = [&](TweenEventModel*) { ++reports; };
  force->m_Item = loose;
  force->PlayAction();
  EXPECT_EQ(reports, 1);
  EXPECT_LT(last->startFrame, 0);
}

// The trace proves both the order and the timing. The three entries carry the same frame number
// because PlayAction starts them in one call, and no frame passes before the expected text is
// built.
TEST_F(FlowTest, StartingActionsSetsEachActiveAndStartsItInOrder) {
  std::vector<ProbeAction*> list;
  Holder("Listed", 3, &list);
  auto* start = Add<StartTweenEventModel>(Obj("A"), "Start");
  for (auto* a : list) start->m_TweenEventModels.emplace_back(a);
  start->PlayAction();
  for (auto* a : list) EXPECT_TRUE(a->ACTIVE);
  EXPECT_EQ(trace, (std::vector<std::string>{"Listed0 start@" + std::to_string(engine::Time::frameCount),
                                             "Listed1 start@" + std::to_string(engine::Time::frameCount),
                                             "Listed2 start@" + std::to_string(engine::Time::frameCount)}));
}

// The threshold is 3 and each add is 1. In the first row the third add triggers and resets to 0,
// so the fourth leaves 1. In the second the adds that reach 3 and 4 both trigger. In the third
// only the counter's own turn checks 4 against 3. startedAtPlay is a running total, so the 2 in
// the second row comes entirely from the adds.
TEST_F(FlowTest, ThresholdCounterTable) {
  struct Case {
    bool onPlay, reset;
    std::vector<int> startedAfterEachAdd;  // after adds of 1, 1, 1, 1
    int startedAtPlay;                     // after the counter action itself runs
    int valueAtEnd;
  };
  const std::vector<Case> cases = {
      {false, true, {0, 0, 1, 1}, 1, 1},   // triggers on the third, resets, counts again
      {false, false, {0, 0, 1, 2}, 2, 4},  // every add at or above the threshold triggers again
      {true, false, {0, 0, 0, 0}, 1, 4},   // additions only count; the check is at the counter's turn
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "onPlay " << c.onPlay << " reset " << c.reset);
    std::vector<ProbeAction*> actions;
    GameObject* holder = Holder("OnTrigger", 1, &actions);
    int starts = 0;
    // Every row names its probe OnTrigger0, so starts left from the row before would be counted
    // again.
    trace.clear();
    auto* counter = Add<TriggerTweenOnThreshold>(Obj("Counter"), "Counter");
    counter->threshold = 3;
    counter->triggerOnPlayAction = c.onPlay;
    counter->resetOnTrigger = c.reset;
    counter->onTriggerHolder = holder;
    auto* add = Add<TriggerTweenAddValue>(Obj("Add"), "Add");
    add->triggerOnThreshold = counter;
    add->valueToAdd = 1;
    // rfind from position 0 is a test for a prefix. It counts every start in the trace, which
    // startFrame could not do because it keeps just the latest one.
    auto count = [&] {
      return static_cast<int>(
          std::count_if(trace.begin(), trace.end(), [](auto& l) { return l.rfind("OnTrigger0 start", 0) == 0; }));
    };
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
      add->PlayAction();
      seen.push_back(count());
    }
    EXPECT_EQ(seen, c.startedAfterEachAdd);
    counter->PlayAction();
    starts = count();
    EXPECT_EQ(starts, c.startedAtPlay);
    EXPECT_EQ(counter->currentValue, c.valueAtEnd);
    for (GameObject* go : {holder, counter->gameObject(), add->gameObject()}) engine::Object::DestroyImmediate(go);
  }
}

// The three runs start 0, 2 and 0 probes: the first is skipped, the second runs the whole list,
// and the third finds it used up. The gate is opened by hand beforehand, so finding it closed
// shows that the list has told it.
TEST_F(FlowTest, AOneTimeListSkipsItsFirstRunThenRunsOnceAndTellsItsGate) {
  std::vector<ProbeAction*> list;
  Holder("Once", 2, &list);
  auto* once = Add<OneTimeTween>(Obj("A"), "Once");
  for (auto* a : list) once->m_TweenModel.emplace_back(a);
  once->m_IsSkipFirstTime = true;
  auto* gate = Obj("Gate")->AddComponent<CheckTweenCondition>();
  gate->m_Valid = true;
  gate->m_OneTimeTween = once;
  Frames(2);
  std::vector<int> started;
  for (int run = 0; run < 3; ++run) {
    // Clears the marks of the run before, so Started counts this run alone.
    Reset(list);
    once->PlayAction();
    started.push_back(Started(list));
  }
  EXPECT_EQ(started, (std::vector<int>{0, 2, 0}));
  EXPECT_FALSE(gate->m_Valid) << "spent";
}

// The action gathers the probes below its own object and puts them in front of the list it was
// given. The probe on the inactive child is left out, which is why the size is 2 and not 3.
TEST_F(FlowTest, ARemoteListRunsItsSubtreeAndItsListOnceWhenOneTime) {
  GameObject* root = Obj("Remote");
  auto* remote = root->AddComponent<RemoteTween>();
  auto* below = Add<ProbeAction>(root, "Below");
  GameObject* hidden = Obj("Hidden", root);
  hidden->SetActive(false);
  auto* skipped = hidden->AddComponent<ProbeAction>();
  auto* listed = Add<ProbeAction>(Obj("Elsewhere"), "Listed");
  remote->m_ListTween = {listed};
  remote->ONE_TIME = true;
  // The subtree is collected during these frames, after the list was assigned and the children
  // were added. Until then the list holds just the listed probe.
  Frames(2);
  ASSERT_EQ(remote->m_ListTween.size(), 2u);
  EXPECT_EQ(remote->m_ListTween[0].get(), below) << "the subtree comes first";
  EXPECT_EQ(remote->m_ListTween[1].get(), listed);
  remote->PlayAction();
  EXPECT_GE(below->startFrame, 0);
  EXPECT_GE(listed->startFrame, 0);
  EXPECT_LT(skipped->startFrame, 0);
  below->startFrame = listed->startFrame = -1;
  remote->PlayAction();
  EXPECT_LT(below->startFrame, 0);
  EXPECT_LT(listed->startFrame, 0);
}

// The first flag has no visible effect. The second reaches the count, starts the done actions and
// lets the step go on to the next action.
TEST_F(FlowTest, AFlaggedStepWaitsForItsCountOfFlags) {
  auto* step = Add<TweenStep>(Obj("Stage"), "Step");
  auto* flag = Add<FlagStepObject>(step->gameObject(), "Flag");
  // A number of OnEndTween calls, not a time: a full second passes below without ending the step.
  flag->endTime = 2;
  std::vector<ProbeAction*> done;
  flag->ActionsOnDoneHolder = Holder("Done", 1, &done);
  auto* after = Add<ProbeAction>(step->gameObject(), "After");
  step->LoadListTween();
  step->StartSequence();
  Seconds(1);
  EXPECT_LT(after->startFrame, 0) << "it does not end by itself";
  flag->OnEndTween();
  EXPECT_LT(after->startFrame, 0);
  EXPECT_EQ(Started(done), 0);
  flag->OnEndTween();
  EXPECT_EQ(Started(done), 1);
  EXPECT_GE(after->startFrame, 0);
  Reset(done);
  int64_t afterStart = after->startFrame;
  flag->OnEndTween();  // later flags start the done actions again, the step stays put
  EXPECT_EQ(Started(done), 1);
  EXPECT_EQ(after->startFrame, afterStart);
}

// The action must take the same single frame whichever way the static flag is set, so both values
// run through the same steps and expect the next action at F + 1.
TEST_F(FlowTest, AMilestoneActionGoesOnAFrameAfterItsStartInAndOutOfTheFirstJourney) {
  for (bool first : {false, true}) {
    GameDataManager::IS_FIRST_JOURNEY = first;
    auto* step = Add<TweenStep>(Obj("Stage"), "Step");
    auto* track = Add<TrackFirstJourneyObject>(step->gameObject(), "Track");
    track->m_TrackStep = tracking::TrackingFirstJourney_Step::StartLevel1;
    auto* after = Add<ProbeAction>(step->gameObject(), "After");
    step->LoadListTween();
    int64_t F = -1;
    // F has to be read in the very frame in which the sequence starts, or the F + 1 below would be
    // off.
    InNextFrame([&] {
      F = engine::Time::frameCount;
      step->StartSequence();
    });
    Frames(4);
    EXPECT_EQ(after->startFrame, F + 1) << first;
  }
  // The flag is static and outlives the test, so it is put back for the tests that follow.
  GameDataManager::IS_FIRST_JOURNEY = false;
}

// ---- runners ----

class TapRunnerTest : public FlowTest {
 protected:
  // Builds a 1 x 1 tap target with one probe per holder. `perHolder` gets one list for each
  // holder, in press order. The object stays inactive until the holders and the three extra lists
  // are in place, so the runner wakes with them.
  OnClickRunTween* Cycler(int holders, std::vector<std::vector<ProbeAction*>>* perHolder) {
    GameObject* go = Obj("Cycler");
    go->SetActive(false);
    go->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
    auto* r = go->AddComponent<OnClickRunTween>();
    for (int i = 0; i < holders; ++i) {
      std::vector<ProbeAction*> list;
      r->m_ListTweenHolder.emplace_back(Holder("H" + std::to_string(i) + "_", 1, &list));
      perHolder->push_back(list);
    }
    r->m_ListTweenHalfDone = {Add<ProbeAction>(Obj("Half"), "Half")};
    r->m_ListTweenOnDone = {Add<ProbeAction>(Obj("Done"), "Done")};
    r->m_TweenDefault = {Add<ProbeAction>(Obj("Default"), "Default")};
    go->SetActive(true);
    return r;
  }
  // The cast holds because Cycler fills these lists with ProbeAction objects. Do not use it on a
  // list with other actions.
  static bool Ran(const engine::Ref<TweenEventModel>& a) { return static_cast<ProbeAction*>(a.get())->startFrame >= 0; }
};

// Each press adds one text to `seen`: a digit per holder, then the extra lists that have run.
// Marks are not reset, so the texts accumulate: "1100 half" means that two holders and the
// half-done list have run so far. The fifth tap must leave everything as it was.
TEST_F(TapRunnerTest, FourHoldersHalfAtTheSecondPressDoneAtTheFourth) {
  std::vector<std::vector<ProbeAction*>> per;
  auto* r = Cycler(4, &per);
  auto* gate = Obj("Gate")->AddComponent<CheckTweenCondition>();
  gate->m_OnClickRunTween = r;
  Frames(2);
  std::vector<std::string> seen;
  for (int press = 1; press <= 5; ++press) {
    Tap({0, 0, 0});
    std::string s;
    for (int h = 0; h < 4; ++h) s += Started(per[h]) ? '1' : '0';
    s += Ran(r->m_ListTweenHalfDone[0]) ? " half" : "";
    s += Ran(r->m_ListTweenOnDone[0]) ? " done" : "";
    seen.push_back(s);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1000", "1100 half", "1110 half", "1111 half done", "1111 half done"}));
  // The runner switches off its collider when it is done, so later taps have nothing to hit.
  EXPECT_FALSE(r->GetComponent<engine::BoxCollider2D>()->enabled()) << "a fifth press is impossible";
  EXPECT_EQ(r->m_curIndex, 4);
  EXPECT_TRUE(gate->m_Valid);
}

// The single press plays the holder and completes the list at once. The default list runs on it as
// well, while the half-done list stays untouched.
TEST_F(TapRunnerTest, OneHolderIsDoneAtTheFirstPressAndNeverHalf) {
  std::vector<std::vector<ProbeAction*>> per;
  auto* r = Cycler(1, &per);
  Frames(2);
  Tap({0, 0, 0});
  EXPECT_EQ(Started(per[0]), 1);
  EXPECT_TRUE(Ran(r->m_ListTweenOnDone[0]));
  EXPECT_TRUE(Ran(r->m_TweenDefault[0]));
  EXPECT_FALSE(Ran(r->m_ListTweenHalfDone[0]));
}

// Two generators seeded alike must give the same order. The multisets ignore order but keep
// duplicates, so a lost or doubled element would show.
TEST_F(TapRunnerTest, AShuffleKeepsEveryElementOnceAndFollowsItsGenerator) {
  std::vector<int> in{1, 2, 3, 4, 5, 6, 7, 8};
  std::mt19937 a(7), b(7);
  auto x = Exten::Shuffle(in, a), y = Exten::Shuffle(in, b);
  EXPECT_EQ(x, y);
  EXPECT_EQ(std::multiset<int>(x.begin(), x.end()), std::multiset<int>(in.begin(), in.end()));
  std::set<std::vector<int>> orders;
  // Eight elements have 40320 orders, so twenty independent shuffles that all agree are
  // practically impossible.
  for (int i = 0; i < 20; ++i) orders.insert(Exten::Shuffle(in));
  EXPECT_GT(orders.size(), 1u) << "fresh seeds give different orders";
}

// Presses 0 and 2 run the activating list and open the gate; presses 1 and 3 run the other list
// and close it.
TEST_F(TapRunnerTest, ASwitchAlternatesItsListsAndReportsItsStateToItsGate) {
  GameObject* go = Obj("Switch");
  go->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
  auto* sw = go->AddComponent<OnClickWithCondition>();
  std::vector<ProbeAction*> on, off;
  sw->m_TweenActivateHolder = Holder("On", 1, &on);
  sw->m_TweenDeActivateHolder = Holder("Off", 1, &off);
  sw->m_TweenDeActivateHolder->SetActive(false);  // inactive actions are collected too
  auto* gate = Obj("Gate")->AddComponent<CheckTweenCondition>();
  gate->m_OnClickCondition = sw;
  Frames(2);
  std::string seen;
  for (int press = 0; press < 4; ++press) {
    Reset(on);
    Reset(off);
    Tap({0, 0, 0});
    // The off probe sits on an inactive object, so being set ACTIVE also counts as a run. Reset
    // does not clear ACTIVE, so the on list has to be tested first: on press 2 the off probe may
    // still be ACTIVE from press 1.
    seen += Started(on) ? 'A' : (off[0]->startFrame >= 0 || off[0]->ACTIVE ? 'D' : '-');
    EXPECT_EQ(gate->m_Valid, press % 2 == 0);
  }
  EXPECT_EQ(seen, "ADAD");
}

class TriggerRunnerTest : public FlowTest {};

// The other item goes first and leaves both lists untouched. The tool then enters and leaves,
// which runs each list once. Its second visit starts neither.
TEST_F(TriggerRunnerTest, OnlyTheTargetColliderStartsTheEnterListAndOnlyOnce) {
  DraggableItem* tool = MakeDraggable("Tool", {-3, 0, 0});
  DraggableItem* other = MakeDraggable("Other", {-3, 3, 0});
  engine::Collider2D* zone = MakeTarget("Zone", {2, 0, 0});
  auto* runner = zone->gameObject()->AddComponent<TweenOnTriggerCollision>();
  // The runner compares against the tool's drag collider, not the collider on the item itself,
  // because trigger contacts come from the drag collider.
  runner->m_TargetCollider = tool->m_DragCollider->GetComponent<engine::BoxCollider2D>();
  std::vector<ProbeAction*> enter, exit;
  runner->m_TweenEnterHolder = Holder("Enter", 1, &enter);
  runner->m_TweenExitHolder = Holder("Exit", 1, &exit);
  Frames(2);
  DragPath({{-3, 3, 0}, {2, 0, 0}, {2, 3, 0}});  // another collider in and out
  EXPECT_EQ(Started(enter), 0);
  EXPECT_EQ(Started(exit), 0);
  // Ends where it began, so the last path can pick the tool up again at the same point.
  DragPath({{-3, 0, 0}, {2, 0, 0}, {-3, 0, 0}});
  EXPECT_EQ(Started(enter), 1);
  EXPECT_EQ(Started(exit), 1);
  Reset(enter);
  Reset(exit);
  DragPath({{-3, 0, 0}, {2, 0, 0}, {-3, 0, 0}});
  EXPECT_EQ(Started(enter), 0) << "one time";
  EXPECT_EQ(Started(exit), 0);
  (void)other;
}

// The unlisted item is dropped into the zone first and must start nothing. The order matters
// because the probe is not reset in between: a start by the listed item would hide a wrong answer
// to the other.
TEST_F(TriggerRunnerTest, AFailBoxAnswersOnlyItsListedItems) {
  DraggableItem* wrong = MakeDraggable("Wrong", {-3, 0, 0});
  DraggableItem* stranger = MakeDraggable("Stranger", {-3, 3, 0});
  engine::Collider2D* zone = MakeTarget("Bin", {2, 0, 0});
  auto* box = zone->gameObject()->AddComponent<FailBox>();
  box->m_ListSelectedItem = {wrong};
  std::vector<ProbeAction*> fail;
  Holder("Fail", 1, &fail);
  box->m_ListTweenOnFail = {fail[0]};
  Frames(2);
  DragPath({{-3, 3, 0}, {2, 0, 0}});
  EXPECT_EQ(Started(fail), 0);
  DragPath({{-3, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(Started(fail), 1);
  (void)stranger;
}

}  // namespace
