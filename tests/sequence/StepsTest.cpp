// Step actions, interactive steps, steps and stages: the frame-exact timing
// of a step list, the effect delays, the end reports and how a step collects
// its actions.
#include "support/SequenceTestKit.h"
#include "sequence/CheckTweenCondition.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;

namespace {

// Pins down how a step list advances and how stages follow one another. A step starts one action,
// waits for its end report and then starts the next, while the action's effect runs separately
// after its delay; interactive actions withhold the report until the task is ended. Finished steps
// lead to the next stage, and the runner counts main actions and sends their events. The tests
// build these trees by hand, and LoadListTween or StartLevel must run once the children are in
// place. Timing is then checked against frame numbers recorded by probe actions.
TEST_F(SequenceTest, StepActionsStartOneFrameApartAndPerformAfterTheirDelays) {
  auto* stage = Obj("Stage");
  std::vector<ProbeAction*> a;
  auto* step = StepWith(stage, "S", {0, 2, 0}, &a);
  step->LoadListTween();
  int64_t ended = -1;
  step->m_OnEndStep = [&](TweenStep*) { ended = engine::Time::frameCount; };
  Frame();
  // Between frames frameCount already names the frame about to run, so F is the frame in which the
  // queued StartSequence call happens.
  int64_t F = engine::Time::frameCount;
  InNextFrame([&] { step->StartSequence(); });
  Seconds(3);
  EXPECT_EQ(a[0]->startFrame, F);
  EXPECT_EQ(a[1]->startFrame, F + 1);
  EXPECT_EQ(a[2]->startFrame, F + 2);
  EXPECT_EQ(ended, F + 3);
  // A zero delay still waits for a later frame than the end report.
  EXPECT_EQ(a[0]->playFrame, F + 2);
  // The third action starts in F+2 and reports in F+3, which also ends the step, so its effect
  // comes in F+4. A step's end therefore does not mean that its effects have happened.
  EXPECT_EQ(a[2]->playFrame, F + 4);
  // The second effect comes 2 s after its end report in frame F+2, when the
  // step has long ended; every effect runs after ACTIVE was cleared.
  EXPECT_GT(a[1]->playFrame, ended);
  for (auto* p : a) {
    EXPECT_EQ(p->plays, 1) << p->GetName();
    EXPECT_FALSE(p->activeAtPlay) << p->GetName();
  }
}

// With a single action in the list, the step ends inside that action's end report, so the time
// taken in m_OnEndStep is the moment from which the delay counts.
TEST_F(SequenceTest, TheDelayIsScaledTimeAfterTheEndReport) {
  auto* stage = Obj("Stage");
  std::vector<ProbeAction*> a;
  auto* step = StepWith(stage, "S", {2}, &a);
  step->LoadListTween();
  double reported = -1;
  step->m_OnEndStep = [&](TweenStep*) { reported = engine::Time::time; };
  step->StartSequence();
  Frames(2);
  ASSERT_GE(reported, 0);
  engine::Time::timeScale = 0;  // paused: the effect waits
  // Five seconds of frames pass here with the scaled clock standing still. A delay measured in
  // real time would have run out and played the effect.
  Seconds(5);
  EXPECT_EQ(a[0]->plays, 0);
  engine::Time::timeScale = 1;
  Seconds(2.1);
  ASSERT_EQ(a[0]->plays, 1);
  EXPECT_GE(a[0]->playTime - reported, 2 - 1e-6);
  // The effect runs in the first frame at or after the 2 s mark, so it may be late by up to one
  // frame but not early. The small extra term only absorbs rounding.
  EXPECT_LE(a[0]->playTime - reported, 2 + kFrame + 1e-6);
}

// Each start queues an effect of its own. The three frames let the first start report its end and
// queue its effect, which is still inside its 1 s delay when the second start arrives, so both are
// played.
TEST_F(SequenceTest, RestartingWithinTheDelayPerformsTheEffectTwice) {
  auto* go = Obj("A");
  auto* a = go->AddComponent<ProbeAction>();
  a->m_Delay = 1;
  a->StartTween();
  Frames(3);
  a->StartTween();  // the first queued effect is not cancelled
  Seconds(2);
  EXPECT_EQ(a->plays, 2);
}

// Ending the task runs a fixed chain inside one call: the item is marked done, onDone is called,
// and the end report makes the step start the next action. Handlers of onDone may thus rely on
// IsDone being true.
TEST_F(SequenceTest, InteractiveEndReportsInOrderAndHoldTheStepUntilThen) {
  auto* stage = Obj("Stage");
  auto* step = Add<TweenStep>(stage, "S");
  auto* wait = Add<ProbeStep>(step->gameObject(), "Wait");
  auto* after = Add<ProbeAction>(step->gameObject(), "After");
  step->LoadListTween();
  std::vector<std::string> order;
  wait->onDone = [&](InteractiveItem* i) { order.push_back(std::string("onDone done=") + (i->IsDone() ? "1" : "0")); };
  step->StartSequence();
  Frames(10);
  EXPECT_TRUE(wait->ACTIVE);
  EXPECT_EQ(after->startFrame, -1) << "the step waits for the player";
  wait->OnEndInterativeTask();
  ASSERT_EQ(order, (std::vector<std::string>{"onDone done=1"}));
  EXPECT_NE(after->startFrame, -1) << "the next action starts inside the report";
  EXPECT_FALSE(wait->ACTIVE);
}

// Two ways to end an interactive step. OnEndInterativeTask finishes the task and reports even when
// StartTween was never called; SkipStep reports and clears ACTIVE but leaves IsDone false, so
// IsDone cannot be used to ask whether the step has passed.
TEST_F(SequenceTest, EndingAnInteractiveStepBeforeItStartsOrBySkipStep) {
  auto* go = Obj("Wait");
  auto* w = go->AddComponent<ProbeStep>();
  int reports = 0;
  w->m_OnEndTween = [&](TweenEventModel*) { ++reports; };
  w->OnEndInterativeTask();  // never started: still done and reported
  EXPECT_TRUE(w->IsDone());
  EXPECT_EQ(reports, 1);

  auto* go2 = Obj("Wait2");
  auto* w2 = go2->AddComponent<ProbeStep>();
  w2->m_OnEndTween = [&](TweenEventModel*) { ++reports; };
  w2->StartTween();
  w2->SkipStep();
  EXPECT_EQ(reports, 2);
  EXPECT_FALSE(w2->IsDone()) << "SkipStep reports the end without finishing the task";
  EXPECT_FALSE(w2->ACTIVE);
}

// A preset m_TweenChecker works as a request to use a gate, not as the gate itself: at the start
// hook it is replaced by the gate on the action's own object, or by null if there is none. Without
// a preset value, a gate on the own object is not picked up.
TEST_F(SequenceTest, TheGateRuleAtStart) {
  struct Case {
    const char* name;
    bool setInTemplate;  // m_TweenChecker set before the start
    bool gateOnOwnObject;
    bool expectGate;     // gated by the own object's gate afterwards
  } cases[] = {
      {"template gate elsewhere, none here", true, false, false},
      {"template gate elsewhere, one here", true, true, true},
      {"no template gate, one here", false, true, false},
  };
  for (auto& c : cases) {
    auto* other = Obj("OtherGate")->AddComponent<CheckTweenCondition>();
    auto* go = Obj(c.name);
    CheckTweenCondition* own = c.gateOnOwnObject ? go->AddComponent<CheckTweenCondition>() : nullptr;
    auto* a = go->AddComponent<ProbeAction>();
    if (c.setInTemplate) a->m_TweenChecker = other;
    Frame();  // start hooks
    EXPECT_EQ(a->m_TweenChecker.get(), c.expectGate ? own : nullptr) << c.name;
    // A gate that has just been added counts as closed, so a gated action is held back until
    // SetCondition(true) is called.
    EXPECT_EQ(a->GateClosed(), c.expectGate) << c.name;
    if (own) {
      own->SetCondition(true);
      EXPECT_FALSE(a->GateClosed()) << c.name;
    }
  }
}

// LoadListTween looks at the direct children and takes every action found on each, in child order,
// inactive children included. It does not go deeper, so Nested is left out, and so is InHolder,
// since Holder itself carries no action.
TEST_F(SequenceTest, AStepCollectsTheActionsOfItsDirectChildrenOnly) {
  auto* stage = Obj("Stage");
  auto* step = Add<TweenStep>(stage, "S");
  auto* first = Add<ProbeAction>(step->gameObject(), "First");
  auto* nested = Add<ProbeAction>(first->gameObject(), "Nested");   // an action under an action
  auto* twin = first->gameObject()->AddComponent<ProbeStep>();        // a second action on one child
  auto* inactive = Add<ProbeAction>(step->gameObject(), "Inactive");
  inactive->gameObject()->SetActive(false);
  auto* holder = Obj("Holder", step->gameObject());                   // a holder: its actions are not the step's
  Add<ProbeAction>(holder, "InHolder");
  step->LoadListTween();
  std::vector<TweenEventModel*> got;
  for (auto& r : step->m_ListTween) got.push_back(r.get());
  EXPECT_EQ(got, (std::vector<TweenEventModel*>{first, twin, inactive}));
  (void)nested;
}

TEST_F(SequenceTest, ADestroyedActionIsSkippedInTheSameCall) {
  auto* stage = Obj("Stage");
  std::vector<ProbeAction*> a;
  auto* step = StepWith(stage, "S", {0, 0, 0}, &a);
  step->LoadListTween();
  // The action is destroyed after the list was built, so the list still holds an entry for it.
  // DestroyImmediate makes that entry dead before the step starts.
  engine::Object::DestroyImmediate(a[1]->gameObject());
  InNextFrame([&] { step->StartSequence(); });
  Frames(2);  // the first reports; the destroyed second is skipped at once
  // Passing over the dead entry costs no frame: the third action starts in the frame in which the
  // first reports, one after its start. Waiting a frame on the gap would give two.
  EXPECT_EQ(a[2]->startFrame, a[0]->startFrame + 1);
}

// A step advances only on a report from the action at m_CurTweenIndex. Reports from a finished
// action, from one that is not started yet, or after the step's end change nothing.
TEST_F(SequenceTest, AStepIgnoresEndReportsOfActionsItIsNotRunning) {
  auto* stage = Obj("Stage");
  auto* step = Add<TweenStep>(stage, "S");
  auto* w1 = Add<ProbeStep>(step->gameObject(), "W1");
  auto* w2 = Add<ProbeStep>(step->gameObject(), "W2");
  auto* w3 = Add<ProbeStep>(step->gameObject(), "W3");
  step->LoadListTween();
  int ends = 0;
  step->m_OnEndStep = [&](TweenStep*) { ++ends; };
  step->StartSequence();
  w1->OnEndInterativeTask();
  EXPECT_EQ(step->m_CurTweenIndex, 1);
  w1->OnEndInterativeTask();  // a second report of the finished first action
  w3->OnEndInterativeTask();  // a report of an action not started yet
  EXPECT_EQ(step->m_CurTweenIndex, 1) << "no sibling is skipped";
  EXPECT_TRUE(w2->ACTIVE);
  w2->OnEndInterativeTask();
  // The early report above did not use up this action: the step started it normally after W2.
  // Starting it once more leaves the index alone, and its next report ends the step once.
  w3->StartTween();  // already started by the step
  w3->OnEndInterativeTask();
  EXPECT_EQ(ends, 1);
  w3->OnEndInterativeTask();  // after the end
  EXPECT_EQ(ends, 1);
}

TEST_F(SequenceTest, StagesOfTwoNoneAndOneStepsRunInOrderAndTheEmptyOneEndsAtOnce) {
  auto* runner = Runner();
  auto* s1 = Add<TweenSequence>(runner->gameObject(), "Stage1");
  // The three StepWith calls append to the same vector, so a[0] and a[1] are the actions of stage
  // 1 and a[2] is that of stage 3.
  std::vector<ProbeAction*> a;
  StepWith(s1->gameObject(), "A", {0}, &a);
  StepWith(s1->gameObject(), "B", {0}, &a);
  auto* s2 = Add<TweenSequence>(runner->gameObject(), "Stage2");
  auto* s3 = Add<TweenSequence>(runner->gameObject(), "Stage3");
  StepWith(s3->gameObject(), "C", {0}, &a);
  Scene();
  level->StartLevel();
  Frame();
  EXPECT_TRUE(s1->gameObject()->activeSelf());
  EXPECT_FALSE(s3->gameObject()->activeSelf()) << "later stages wait, deactivated";
  Frames(10);
  // Stage 2 ended inside its own start: stage 3 began in the frame stage 1 ended.
  ASSERT_NE(a[2]->startFrame, -1);
  // B's end report closes stage 1, passes through the empty stage 2 and starts C, all in one call.
  // That call comes one frame after B's start, just as between two neighbours in a single step.
  EXPECT_EQ(a[2]->startFrame, a[1]->startFrame + 1);
  EXPECT_FALSE(s1->gameObject()->activeSelf());
  EXPECT_FALSE(s2->gameObject()->activeSelf());
  EXPECT_TRUE(s3->gameObject()->activeSelf()) << "the last stage stays shown";
  EXPECT_TRUE(runner->IsLevelComplete());
  EXPECT_EQ(runner->totalStep, 3);
}

// Each main action sends an event named from the codes of its stage, its step and itself, joined
// by underscores, with the object name used where a code is empty. A "Start" event numbered 0
// comes first, so two actions give three events while STEP_COUNT ends at 2.
TEST_F(SequenceTest, MainActionsSendStepByStepWithNamesAndCount) {
  auto* runner = Runner("lv_names");
  GameDataManager::CURRENT_LEVEL_NAME = "lv_names";
  auto* s1 = Add<TweenSequence>(runner->gameObject(), "Kitchen");
  s1->m_Namecode = "prepare";
  std::vector<ProbeAction*> a;
  StepWith(s1->gameObject(), "Crack", {0, 0}, &a);
  a[0]->namecode = "egg";
  level->StartLevel();
  Frames(5);
  auto ev = Events("step_by_step");
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].params["step_name"], "Start");
  EXPECT_EQ(ev[0].params["step_number"], "0/2");
  EXPECT_EQ(ev[1].params["step_name"], "prepare_Crack_egg");
  EXPECT_EQ(ev[1].params["step_number"], "1/2");
  EXPECT_EQ(ev[2].params["step_name"], "prepare_Crack_CrackA1") << "empty codes fall back to object names";
  EXPECT_EQ(ev[2].params["step_number"], "2/2");
  EXPECT_EQ(ev[2].params["level_placement"], "lv_names");
  EXPECT_EQ(GameDataManager::STEP_COUNT, 2);
}

// The held probe lies below a listed action, on an object of its own, so it is outside the step's
// list and must not raise the total shown to the player. No frame is run: the count, the main
// flags and the links from step to stage to runner are in place when StartLevel returns.
TEST_F(SequenceTest, ActionsOutsideStepListsAreNotMainAndNotCounted) {
  auto* runner = Runner();
  auto* s1 = Add<TweenSequence>(runner->gameObject(), "Stage");
  std::vector<ProbeAction*> a;
  auto* step = StepWith(s1->gameObject(), "S", {0}, &a);
  auto* holder = Obj("Holder", a[0]->gameObject());
  auto* held = Add<ProbeAction>(holder, "Held");
  level->StartLevel();
  EXPECT_EQ(runner->totalStep, 1);
  EXPECT_TRUE(a[0]->isMainStep);
  EXPECT_FALSE(held->isMainStep);
  EXPECT_EQ(step->m_SequenceManager.get(), s1);
  EXPECT_EQ(s1->m_SequenceManager.get(), runner);
}

TEST_F(SequenceTest, AnEndingStageReportsAtItsStartOnlyAndStillPlaysItsSteps) {
  auto* runner = Runner();
  auto* scene = Scene();
  auto* s1 = Add<TweenSequence>(runner->gameObject(), "Stage1");
  StepWith(s1->gameObject(), "A", {0});
  auto* ending = Add<EndingSequence>(runner->gameObject(), "Ending");
  std::vector<ProbeAction*> e;
  StepWith(ending->gameObject(), "E", {0, 0, 0}, &e);
  level->StartLevel();
  Frame();
  // The level completed when the ending stage began, before its steps played.
  EXPECT_TRUE(runner->IsLevelComplete());
  EXPECT_TRUE(scene->isDoneLevel);
  EXPECT_NE(e[0]->startFrame, -1);
  // The ending stage has just started its first action, so completion cannot have come from its
  // steps.
  EXPECT_EQ(e[2]->startFrame, -1);
  Frames(5);
  EXPECT_NE(e[2]->startFrame, -1) << "the ending stage's steps still play";
  // One event for each of the two stages. The ending stage sent its own at its start, so finishing
  // its steps later must not add a third.
  EXPECT_EQ(Events("step_end").size(), 2u) << "no second end of the ending stage";
  EXPECT_FALSE(scene->isComplete) << "the index passed the last stage before the check";
}

}  // namespace
