// Choice steps, optional extras and book steps played with injected pointer
// input: free and paid options, the default interaction, the rewarded video's
// outcomes, and the reports that come too early or twice.
#include "engine/core/Serialize.h"
#include "engine/physics/BoxCollider2D.h"
#include "foundation/application/ApplicationConfig.h"
#include "sequence/BookCurlObject.h"
#include "sequence/CheckTweenCondition.h"
#include "sequence/ChooseOption.h"
#include "sequence/OptionalAdsNoTween.h"
#include "support/SequenceTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace choicetest {

// Rewarded videos that answer when the test says so.
class HeldVideos {
 public:
  std::vector<std::string> placements;
  std::vector<std::function<void(bool)>> answers;
  // Delivers an outcome to the oldest waiting request. The callback is copied out and removed
  // before it runs, so a callback that requests another video finds the list consistent. With
  // nothing waiting, the assertion fails and returns before front() is touched.
  void Answer(bool earned) {
    ASSERT_FALSE(answers.empty());
    auto a = answers.front();
    answers.erase(answers.begin());
    a(earned);
  }
};

// The choice under test with its video request replaced: the placement is recorded and the reward
// callback is held, so the game stays in its waiting state until the test calls videos.Answer.
class HeldChoice : public ChooseOption {
  ENGINE_OBJECT(HeldChoice, ChooseOption)
 public:
  HeldVideos videos;

 protected:
  void RequestRewardedVideo(const std::string& placement, std::function<void(bool)> reward) override {
    videos.placements.push_back(placement);
    videos.answers.push_back(std::move(reward));
  }
};

// The same replacement for an optional extra, so a test can look at the paused state before it
// decides the outcome.
class HeldExtra : public OptionalAdsNoTween {
  ENGINE_OBJECT(HeldExtra, OptionalAdsNoTween)
 public:
  HeldVideos videos;

 protected:
  void RequestRewardedVideo(const std::string& placement, std::function<void(bool)> reward) override {
    videos.placements.push_back(placement);
    videos.answers.push_back(std::move(reward));
  }
};

ENGINE_REGISTER_IN_PROGRAM(HeldChoice)
ENGINE_REGISTER_IN_PROGRAM(HeldExtra)

}  // namespace choicetest

namespace {

using choicetest::HeldChoice;
using choicetest::HeldExtra;

// The centres lie 3 units apart and the option boxes are 1 unit wide, so Red covers x from -2 to
// -1 and Gold from 1 to 2. A tap on one cannot reach the other.
const Vector3 kRed{-1.5f, 0, 0}, kGold{1.5f, 0, 0};

// Fixture for a step with a free and a paid option. The level pointers stay null until ChoiceLevel
// runs, so it must come before Start, CountEnds or ClearLevel.
class ChoiceTest : public SequenceTest {
 protected:
  void SetUp() override {
    SequenceTest::SetUp();
    scene = Scene();
    blocker = Obj("Blocker", scene->gameObject());
    // Starts hidden, so a test that finds it active knows a video request showed it.
    blocker->SetActive(false);
    scene->m_BlockInteractor = blocker;
  }
  // An option of 1 x 1 at `pos` with one action below it.
  ChooseOptionItem* Option(const std::string& name, Vector3 pos, bool hasAds, ProbeAction** action) {
    GameObject* go = Obj(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
    auto* item = go->AddComponent<ChooseOptionItem>();
    item->hasAds = hasAds;
    // Any name other than "Red" gets the gold code, so a third option would need its own case
    // here.
    item->namecode = name == "Red" ? "outfit/red" : "outfit/gold";
    *action = Add<ProbeAction>(go, name + "Action");
    return item;
  }
  // One step: the choice (free "Red", paid "Gold"), then a probe action.
  void ChoiceLevel() {
    red = Option("Red", kRed, false, &redAction);
    gold = Option("Gold", kGold, true, &goldAction);
    GameObject* stage = Obj("Stage");
    step = Add<TweenStep>(stage, "Step");
    choice = Add<HeldChoice>(step->gameObject(), "Choose");
    // The order matters: the default interaction picks the first entry, and the tests expect that
    // to be Red.
    choice->m_ListOption = {red, gold};
    after = Add<ProbeAction>(step->gameObject(), "After");
    step->LoadListTween();
    step->m_OnEndStep = [this](TweenStep*) { trace.push_back("step end"); };
  }
  // Removes the objects of ChoiceLevel at once.
  void ClearLevel() {
    // Destroying the step's parent takes the step, the choice and the probe after it along. The
    // fixture's pointers are stale from here until ChoiceLevel runs again.
    for (GameObject* go : {red->gameObject(), gold->gameObject(), step->gameObject()->ParentObject()})
      engine::Object::DestroyImmediate(go);
  }
  void Start() {
    step->StartSequence();
    Frames(2);
  }
  // Press and release fall in separate frames, so the input code sees a down and then an up, and
  // the second frame handles the release before the test goes on.
  void Tap(Vector3 at) {
    Press(at);
    Frame();
    Release(at);
    Frame();
  }
  // Counts entries in the shared trace, so it works only if the current onDone handler pushes
  // "choice end". The "step end" entries are not counted.
  int Ends() const { return static_cast<int>(std::count(trace.begin(), trace.end(), "choice end")); }
  // Assigning onDone replaces the previous handler, so a test that sets its own afterwards must
  // push "choice end" itself if it still uses Ends().
  void CountEnds() {
    choice->onDone = [this](InteractiveItem*) { trace.push_back("choice end"); };
  }

  SceneGame* scene = nullptr;
  GameObject* blocker = nullptr;
  ChooseOptionItem *red = nullptr, *gold = nullptr;
  // A probe's startFrame is negative until it has started, so the tests read below zero as "did
  // not run" and zero or more as "ran".
  ProbeAction *redAction = nullptr, *goldAction = nullptr, *after = nullptr;
  TweenStep* step = nullptr;
  HeldChoice* choice = nullptr;
};

TEST_F(ChoiceTest, AFreeOptionRunsItsActionsResumesAndEndsTheStepInOneTap) {
  ChoiceLevel();
  Start();
  CountEnds();
  std::string pathAtEnd = "unset";
  // Takes the place of the CountEnds handler, hence the push. The path and the time scale are read
  // inside the callback because only there can the test tell what was already settled when the end
  // was reported; after the tap the order is lost.
  choice->onDone = [&](InteractiveItem*) {
    trace.push_back("choice end");
    pathAtEnd = choice->pathSkeletonAnim;
    EXPECT_EQ(engine::Time::timeScale, 1) << "resumed before the end";
  };
  Tap(kRed);
  EXPECT_EQ(Ends(), 1);
  EXPECT_EQ(pathAtEnd, "outfit/red");
  EXPECT_GE(redAction->startFrame, 0);
  EXPECT_LT(goldAction->startFrame, 0);
  EXPECT_EQ(scene->m_CurrentTimeScale, 1);
  EXPECT_FALSE(blocker->activeSelf());
  EXPECT_TRUE(choice->videos.placements.empty());
  for (auto* o : {red, gold}) EXPECT_FALSE(o->GetComponent<engine::BoxCollider2D>()->enabled()) << o->GetName();
  // The following action does not have to start in the same frame as the choice's end, so it gets
  // a few frames.
  Frames(3);
  EXPECT_GE(after->startFrame, 0) << "the step went on";
}

TEST_F(ChoiceTest, AnEarnedVideoGivesThePaidOptionAndTheCodeComesAfterTheEnd) {
  ChoiceLevel();
  Start();
  // A value the choice would not produce, so an onDone that never fired cannot pass for one that
  // saw an empty path.
  std::string pathAtEnd = "unset";
  choice->onDone = [&](InteractiveItem*) { pathAtEnd = choice->pathSkeletonAnim; };
  Tap(kGold);
  // Paused behind the blocker while the video plays.
  ASSERT_EQ(choice->videos.placements, std::vector<std::string>{"Gold"});
  EXPECT_EQ(engine::Time::timeScale, 0);
  EXPECT_TRUE(blocker->activeSelf());
  EXPECT_LT(goldAction->startFrame, 0);
  // The order differs from a free tap: onDone runs while the path is still empty, and the path is
  // set only afterwards. Code that reads pathSkeletonAnim inside onDone therefore gets nothing for
  // a paid option.
  choice->videos.Answer(true);
  EXPECT_EQ(pathAtEnd, "") << "the step ends before the path is taken";
  EXPECT_EQ(choice->pathSkeletonAnim, "outfit/gold");
  EXPECT_GE(goldAction->startFrame, 0);
  EXPECT_TRUE(choice->IsDone());
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_FALSE(blocker->activeSelf());
}

TEST_F(ChoiceTest, ARefusedVideoResumesTheGameAndLeavesTheStepWaiting) {
  ChoiceLevel();
  Start();
  CountEnds();
  Tap(kGold);
  choice->videos.Answer(false);
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_EQ(scene->m_CurrentTimeScale, 1);
  EXPECT_FALSE(blocker->activeSelf());
  EXPECT_EQ(Ends(), 0);
  EXPECT_LT(goldAction->startFrame, 0);
  // A refusal must leave the boxes enabled, or the player could not choose again and the step
  // would wait for ever.
  EXPECT_TRUE(gold->GetComponent<engine::BoxCollider2D>()->enabled());
  // The options answer again.
  Tap(kRed);
  EXPECT_EQ(Ends(), 1);
  EXPECT_EQ(choice->pathSkeletonAnim, "outfit/red");
}

TEST_F(ChoiceTest, TheBlockerHidesOneRealSecondAfterTheRequestWhilePaused) {
  ChoiceLevel();
  Start();
  Tap(kGold);
  ASSERT_TRUE(blocker->activeSelf());
  ASSERT_EQ(engine::Time::timeScale, 0);
  // 0.9 s and then 0.2 s more put the two checks on either side of the 1 s mark. Hiding the
  // blocker and resuming the game are separate: the video is never answered here, so the time
  // scale stays 0 after the blocker has gone.
  Seconds(0.9);
  EXPECT_TRUE(blocker->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(blocker->activeSelf()) << "real time runs while paused";
  EXPECT_EQ(engine::Time::timeScale, 0) << "the game waits for the video";
}

TEST_F(ChoiceTest, WithAdsSkippedAPaidOptionIsGivenBeforeTheOfferReturns) {
  ApplicationConfig::SKIP_ADS = true;
  GameObject* go = Obj("Gold");
  auto* item = go->AddComponent<ChooseOptionItem>();
  item->namecode = "outfit/gold";
  // A plain ChooseOption, since no request has to be held. No frame passes between the offer and
  // the checks, which shows that the reward is given inside the call.
  auto* plain = Add<ChooseOption>(Obj("Step"), "Choose");
  plain->m_ListOption = {item};
  plain->StartTween();
  EXPECT_TRUE(plain->ShowAdsOption(item, "outfit/gold"));
  EXPECT_TRUE(plain->IsDone());
  EXPECT_EQ(plain->pathSkeletonAnim, "outfit/gold");
}

TEST_F(ChoiceTest, TheDefaultInteractionPicksTheFirstOptionAndKillsTheOptions) {
  ChoiceLevel();
  auto* drag = Add<ProbeStep>(Obj("Drag"), "DefaultDrag");
  // Set before the start, because the choice activates the default interaction when it starts, as
  // the ACTIVE check shows.
  choice->m_DefaultOption = drag;
  Start();
  CountEnds();
  EXPECT_TRUE(drag->ACTIVE);
  // Reports the drag as finished. The choice hears this and ends once with Red, the first entry of
  // m_ListOption, although no option was tapped.
  drag->OnEndInterativeTask();
  EXPECT_EQ(Ends(), 1);
  EXPECT_EQ(choice->pathSkeletonAnim, "outfit/red");
  for (auto* o : {red, gold}) EXPECT_FALSE(o->GetComponent<engine::BoxCollider2D>()->enabled()) << o->GetName();
  EXPECT_LT(redAction->startFrame, 0) << "a default choice runs no option's actions";
}

// Reports that come before the step runs or after it ended: none ends the
// step again, none runs an option's actions, and the game is never left paused.
TEST_F(ChoiceTest, EarlyAndLateReportsChangeNothing) {
  // Each row fills one of the two hooks and leaves the other empty, which is why both are tested
  // before the call. The expected number of ends is 1 throughout: the real tap's own.
  struct Case {
    const char* name;
    std::function<void()> before;  // before the step starts
    std::function<void()> after;   // after it ended by a free tap
    int ends;
  };
  const std::vector<Case> cases = {
      {"a press before the start", [this] { Tap(kRed); }, {}, 1},
      {"a second press after the end", {}, [this] { choice->OnSelectOption(red, "outfit/red"); }, 1},
      {"a default drag completing after the end", {}, [this] { choice->OnChooseDefault(); }, 1},
      {"an outside end report after the end", {}, [this] { choice->OnEndInterativeTask(); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChoiceLevel();
    Frames(2);  // the options are wired before the step starts
    CountEnds();
    if (c.before) c.before();
    // Checked before Start, so that an effect of the early press cannot be mistaken for one of the
    // tap below.
    EXPECT_EQ(Ends(), 0);
    EXPECT_LT(redAction->startFrame, 0);
    EXPECT_EQ(engine::Time::timeScale, 1);
    Start();
    Tap(kRed);
    EXPECT_EQ(Ends(), 1);
    // The valid tap has just run this action. Resetting the mark means that a value of zero or
    // more later on can only come from the late report.
    redAction->startFrame = -1;
    if (c.after) c.after();
    Frames(2);
    EXPECT_EQ(Ends(), c.ends);
    EXPECT_LT(redAction->startFrame, 0);
    EXPECT_EQ(engine::Time::timeScale, 1);
    // All cases share one fixture. An uncleared trace would carry the old end into the next count,
    // and leftover options would lie under the new ones at the same positions.
    trace.clear();
    ClearLevel();
  }
}

TEST_F(ChoiceTest, AVideoEarnedAfterADefaultEndGivesNothingAndResumes) {
  ChoiceLevel();
  auto* drag = Add<ProbeStep>(Obj("Drag"), "DefaultDrag");
  choice->m_DefaultOption = drag;
  Start();
  CountEnds();
  Tap(kGold);
  // Ends the choice with Red while Gold's reward callback is still held, so the answer below
  // reaches a finished step. It must not change the path or run Gold's action, but it still has to
  // lift the pause that the request set.
  drag->OnEndInterativeTask();  // while the video plays
  ASSERT_EQ(Ends(), 1);
  choice->videos.Answer(true);
  EXPECT_EQ(Ends(), 1);
  EXPECT_EQ(choice->pathSkeletonAnim, "outfit/red");
  EXPECT_LT(goldAction->startFrame, 0);
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_FALSE(blocker->activeSelf());
}

// ---- optional extras ----

class ExtraTest : public ChoiceTest {
 protected:
  // Needs no ChoiceLevel: the blocker and Tap come from the parent fixture. The object and
  // m_ItemName share one name, so the placement check against GetName() does not tell which of
  // them was used.
  HeldExtra* Extra(const std::string& name, Vector3 pos) {
    GameObject* go = Obj(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
    auto* extra = go->AddComponent<HeldExtra>();
    extra->m_ItemName = name;
    extra->m_ImageOptionIngredient = engine::Sprite::Placeholder(name, 10, 10);
    extra->m_IconAds = Obj("Icon", go);
    auto* done = Add<ProbeAction>(Obj("Done"), name + "Done");
    extra->m_ListTweenOnDone = {done};
    return extra;
  }
};

TEST_F(ExtraTest, AnEarnedVideoUnlocksTheExtraAndARefusedOneLeavesItLockedBothResume) {
  for (bool earned : {true, false}) {
    SCOPED_TRACE(earned ? "earned" : "refused");
    HeldExtra* extra = Extra(earned ? "Cherry" : "Candle", {0, 2, 0});
    auto* gateGo = Obj("Gate");
    auto* gate = gateGo->AddComponent<CheckTweenCondition>();
    // Starts open, so a change to false shows that unlocking the extra closed it.
    gate->m_Valid = true;
    gate->m_OptionalAds = extra;
    Frames(2);
    Tap({0, 2, 0});
    ASSERT_EQ(extra->videos.placements.size(), 1u);
    EXPECT_EQ(extra->videos.placements[0], extra->GetName());
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_TRUE(blocker->activeSelf());
    extra->videos.Answer(earned);
    EXPECT_EQ(extra->m_HadWatchAds, earned);
    EXPECT_EQ(gate->m_Valid, !earned) << "an unlocked extra closes its gate";
    EXPECT_EQ(extra->GetComponent<engine::BoxCollider2D>()->enabled(), !earned);
    EXPECT_EQ(extra->m_IconAds->activeSelf(), !earned);
    Frames(2);
    // The probe that Extra() put in the list; it must have run exactly when the video was earned.
    EXPECT_EQ(static_cast<ProbeAction*>(extra->m_ListTweenOnDone[0].get())->startFrame >= 0, earned);
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_FALSE(blocker->activeSelf());
    // Both rounds place their extra at the same spot, so the old one has to go before the next
    // tap.
    engine::Object::DestroyImmediate(extra->gameObject());
    engine::Object::DestroyImmediate(gateGo);
  }
}

TEST_F(ExtraTest, EveryExtraLeftLockedCostsAStarAndGoesToTheWinScreen) {
  HeldExtra* a = Extra("Cherry", {0, 2, 0});
  HeldExtra* b = Extra("Candle", {0, -2, 0});
  auto* runner = Runner();
  runner->m_OptionalAds = {a, b};
  // Unlocks the extra directly, without a tap or a video. One of two is then still locked, giving
  // 3 - 1 = 2 stars; unlocking the second restores 3.
  a->OnWatchSuccess();
  runner->CalculateScore();
  EXPECT_EQ(runner->TotalStar(), 2);
  b->OnWatchSuccess();
  runner->CalculateScore();
  EXPECT_EQ(runner->TotalStar(), 3);
  // A destroyed extra is skipped.
  runner->m_OptionalAds.push_back(Extra("Gone", {3, 3, 0}));
  // Leaves a list entry whose object is gone. If it counted as locked, the score would drop to 2.
  engine::Object::DestroyImmediate(runner->m_OptionalAds.back()->gameObject());
  runner->CalculateScore();
  EXPECT_EQ(runner->TotalStar(), 3);
}

// ---- books ----

class BookTest : public SequenceTest {
 protected:
  BookCurl* Book(const std::string& name, Vector3 pos) {
    GameObject* go = Obj(name);
    go->transform()->SetPosition(pos);
    // Wide enough to hold both ends of the TurnPage drag, which runs from 1 unit right of the
    // centre to 1 unit left.
    go->AddComponent<engine::BoxCollider2D>()->size = {3, 3};
    auto* view = go->AddComponent<PageCurlBook>();
    auto* book = go->AddComponent<BookCurl>();
    book->m_Book = view;
    GameObject* holder = Obj(name + "Done", go);
    Add<ProbeAction>(holder, name + "Action");
    book->m_TweenOnDoneHolder = holder;
    // The listener belongs to the view and may be called after the book is destroyed, so it holds
    // a Ref and tests it before use.
    engine::Ref<BookCurl> ref = book;
    view->m_OnFlip.AddListener([ref] {
      if (ref) ref->OnBookFlip();
    });
    return book;
  }
  // A leftward drag across the book at `pos`.
  void TurnPage(Vector3 pos) { Drag(pos + Vector3{1, 0, 0}, pos + Vector3{-1, 0, 0}, 6); }
};

TEST_F(BookTest, TheStepEndsAtTheFlipThatCompletesTheSet) {
  BookCurl* left = Book("Left", {-2, 0, 0});
  BookCurl* right = Book("Right", {2, 0, 0});
  // Switched off beforehand, so that finding it on later proves the step did it.
  left->m_Book->interactable = false;
  auto* step = Add<BookCurlObject>(Obj("Step"), "Books");
  step->m_ListBookCurl = {left, right};
  int ends = 0;
  step->onDone = [&](InteractiveItem*) { ++ends; };
  Frames(2);
  EXPECT_TRUE(left->m_Book->interactable) << "the step makes its books interactable";
  // A short drag does not turn the page.
  Drag({-1.8f, 0, 0}, {-2.2f, 0, 0}, 4);
  EXPECT_FALSE(left->m_DoneTask);
  TurnPage({-2, 0, 0});
  EXPECT_TRUE(left->m_DoneTask);
  EXPECT_FALSE(left->m_Book->interactable);
  EXPECT_EQ(ends, 0);
  // This is the second turn in total but on the same book, so it would end the step early if flips
  // were counted instead of finished books.
  TurnPage({-2, 0, 0});  // a flipped book no longer turns
  EXPECT_EQ(ends, 0);
  TurnPage({2, 0, 0});
  EXPECT_EQ(ends, 1);
  step->CheckDoneTask();
  EXPECT_EQ(ends, 1) << "a later check does not end the step again";
}

TEST_F(BookTest, ABookWithoutItsHolderSaysSoAndStillReportsItsFlip) {
  GameObject* go = Obj("Bare");
  auto* book = go->AddComponent<BookCurl>();
  int flips = 0;
  book->m_OnDone = [&] { ++flips; };
  Frames(2);
  EXPECT_TRUE(log.Contains("field m_TweenOnDoneHolder is not set"));
  // Called directly, since this object has no page view to raise the flip. The missing holder is
  // logged, yet m_OnDone must still fire or a step waiting on this book could not finish.
  book->OnBookFlip();
  EXPECT_EQ(flips, 1);
}

}  // namespace
