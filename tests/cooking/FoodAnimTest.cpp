// The food animations and the video-unlocked option: the squash on each
// enabling (and its restart mid-way), the floating loops (start, the zero
// origin, stop, toning down), and the option step played by pointer presses
// against held rewarded videos: nothing before its start, one video at a
// time, the reward ending the step once, a refusal leaving it waiting, and
// the blocker gone after 1 s of real time even while the game is paused.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cooking/AnimAppearance.h"
#include "cooking/ClickAds.h"
#include "engine/core/Serialize.h"
#include "sequence/AnimFoodFloating.h"
#include "support/SequenceTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace foodtest {

// An option whose videos answer when the test says so.
class HeldClickAds : public ClickAds {
  ENGINE_OBJECT(HeldClickAds, ClickAds)
 public:
  // Each request adds one entry here and one in answers. Answer() removes only from answers, so
  // placements keeps the full count of requests: 2 after a refusal and a new try.
  std::vector<std::string> placements;
  std::vector<std::function<void(bool)>> answers;

 protected:
  // Stores the callback and returns without calling it, so the video stays pending until the test
  // runs the callback with true (earned) or false (refused).
  void RequestRewardedVideo(const std::string& placement, std::function<void(bool)> reward) override {
    placements.push_back(placement);
    answers.push_back(std::move(reward));
  }
};

ENGINE_REGISTER_IN_PROGRAM(HeldClickAds)

}  // namespace foodtest

namespace {

using foodtest::HeldClickAds;

class FoodAnimTest : public SequenceTest {};

TEST_F(FoodAnimTest, AppearanceSquashesOnEachEnablingAndRestartsFromWhereItIs) {
  GameObject* go = Obj("Bun");
  // Switched off before the scale is set and the component added, so the first enabling already
  // finds a scale of 2 and takes it as the origin size.
  go->SetActive(false);
  go->transform()->SetLocalScale({2, 2, 2});
  auto* anim = go->AddComponent<AnimAppearance>();
  go->SetActive(true);
  EXPECT_EQ(anim->m_OriginSize, (Vector3{2, 2, 2}));
  // The low point is 2 * 0.8 = 1.6, checked at 0.2 s. The spring back is checked at 0.75 s in all.
  Seconds(0.2);
  EXPECT_NEAR(go->transform()->localScale().y, 1.6f, 0.02f) << "squashed to 0.8";
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2) << "only y";
  Seconds(0.55);
  EXPECT_NEAR(go->transform()->localScale().y, 2, 1e-3f) << "sprung back";
  // Switched off and on halfway down: the new squash starts where it is and
  // goes to the same low point, not lower.
  go->SetActive(false);
  go->SetActive(true);
  Seconds(0.1);
  float mid = go->transform()->localScale().y;
  EXPECT_LT(mid, 2.f);
  go->SetActive(false);
  go->SetActive(true);
  Frame();
  EXPECT_NEAR(go->transform()->localScale().y, mid, 0.03f);
  float low = mid;
  // The low point may fall on any frame, so the smallest y seen is kept. A squash measured from
  // the interrupted scale would go too low: from 1.8 it would reach 1.44 instead of 1.6.
  for (int i = 0; i < 24; ++i) {
    Frame();
    low = std::min(low, go->transform()->localScale().y);
  }
  EXPECT_NEAR(low, 1.6f, 0.01f) << "the low point is 0.8 of the woken scale";
  Seconds(0.4);
  EXPECT_NEAR(go->transform()->localScale().y, 2, 1e-3f);
}

TEST_F(FoodAnimTest, FloatingBobsRocksAndSwaysFromItsOrigin) {
  GameObject* go = Obj("Egg");
  // An origin other than zero matters here: the restart on enabling, checked at the end, does not
  // happen from (0, 0, 0).
  go->transform()->SetLocalPosition({1, 2, 0});
  auto* f = go->AddComponent<AnimFoodFloating>();
  Frames(2);
  EXPECT_TRUE(f->IsFloating());
  // With the default duration of 2 s, one leg lifts y from 2 to 2.5. The next 2 s bring it back to
  // about 2.
  Seconds(2.0);
  EXPECT_NEAR(go->transform()->localPosition().y, 2.5f, 0.02f) << "up by the range in its duration";
  Seconds(2.0);
  EXPECT_NEAR(go->transform()->localPosition().y, 2.0f, 0.05f) << "on its way down";
  EXPECT_NE(go->transform()->localEulerAngles().z, 0.f) << "rocking";
  EXPECT_NE(go->transform()->localPosition().x, 1.f) << "swaying";
  go->SetActive(false);
  EXPECT_FALSE(f->IsFloating()) << "stopped when switched off";
  go->SetActive(true);
  EXPECT_TRUE(f->IsFloating()) << "restarted when switched on";
}

TEST_F(FoodAnimTest, FloatingAtTheZeroOriginDoesNotRestartOnEnabling) {
  GameObject* go = Obj("Plate");
  auto* f = go->AddComponent<AnimFoodFloating>();
  Frames(2);
  EXPECT_TRUE(f->IsFloating()) << "it starts";
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_FALSE(f->IsFloating()) << "an origin of exactly (0, 0, 0) reads as not started";
}

TEST_F(FoodAnimTest, FloatingIntensityMultipliesTheRangesAndAccumulates) {
  // The arguments passed in turn, and the share of the starting ranges that should be left. Two
  // calls of 0.5 leave 0.25, while 2 counts as 1 and -1 as 0, so a call can neither enlarge a
  // range nor turn it negative.
  struct Case {
    std::vector<float> calls;
    float factor;
  } cases[] = {{{0.5f}, 0.5f}, {{0.5f, 0.5f}, 0.25f}, {{2.f}, 1.f}, {{-1.f}, 0.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    GameObject* go = Obj("Cake");
    go->transform()->SetLocalPosition({0, 1, 0});
    auto* f = go->AddComponent<AnimFoodFloating>();
    f->m_FloatingRange = 0.4f;
    f->m_RotationRange = 8;
    f->m_HorizontalRange = 0.2f;
    // Lets the loops start with the full ranges first, so the calls below change a float that is
    // already running.
    Frames(2);
    for (float k : c.calls) f->SetFloatingIntensity(k);
    EXPECT_FLOAT_EQ(f->m_FloatingRange, 0.4f * c.factor);
    EXPECT_FLOAT_EQ(f->m_RotationRange, 8 * c.factor);
    EXPECT_FLOAT_EQ(f->m_HorizontalRange, 0.2f * c.factor);
    EXPECT_FLOAT_EQ(f->m_FloatingDuration, 2) << "durations stay";
    Seconds(2.0);
    // For a factor of 0.25 the top is 1 + 0.1 = 1.1. Loops still using the old range would climb
    // to 1.4.
    EXPECT_NEAR(go->transform()->localPosition().y, 1 + 0.4f * c.factor, 0.02f) << "the loops restarted with them";
    engine::Object::DestroyImmediate(go);
  }
}

// Builds a step holding the option and then a probe, next, whose start shows that the list went
// on. The step is loaded but not started, so each test calls StartSequence itself when it wants
// the option to react.
class ClickAdsTest : public SequenceTest {
 protected:
  void SetUp() override {
    SequenceTest::SetUp();
    scene = Scene();
    blocker = Obj("Blocker", scene->gameObject());
    blocker->SetActive(false);
    scene->m_BlockInteractor = blocker;
    GameObject* stageGo = Obj("Stage");
    step = Add<TweenStep>(stageGo, "Step");
    GameObject* go = Obj("Sprinkles", step->gameObject());
    go->transform()->SetPosition({1, 1, 0});
    go->AddComponent<engine::BoxCollider2D>()->size = {1.2f, 1.2f};
    option = go->AddComponent<HeldClickAds>();
    option->m_ItemName = "sprinkles";
    onDone = Add<ProbeAction>(go, "Decorate");
    // A grandchild of the option, there to show that only actions on direct children are played.
    deep = Add<ProbeAction>(onDone->gameObject(), "Deeper");
    option->onDone = [this](InteractiveItem*) { ++ends; };
    next = Add<ProbeAction>(step->gameObject(), "Next");
    step->LoadListTween();
    Frames(2);
  }
  void Tap() {
    Press({1, 1, 0});
    Frame();
    Release({1, 1, 0});
    Frame();
  }
  // Answers the oldest open request. The callback is copied and removed before it runs, so it can
  // be used only once through here. A failed assert leaves this helper only, and the calling test
  // runs on.
  void Answer(bool earned) {
    ASSERT_FALSE(option->answers.empty());
    auto a = option->answers.front();
    option->answers.erase(option->answers.begin());
    a(earned);
  }

  SceneGame* scene = nullptr;
  GameObject* blocker = nullptr;
  TweenStep* step = nullptr;
  HeldClickAds* option = nullptr;
  ProbeAction *onDone = nullptr, *deep = nullptr, *next = nullptr;
  int ends = 0;
};

TEST_F(ClickAdsTest, ARewardedVideoPlaysTheOptionEndsTheStepAndHidesIt) {
  Tap();
  EXPECT_TRUE(option->placements.empty()) << "nothing before the step starts";
  step->StartSequence();
  Frame();
  Tap();
  ASSERT_EQ(option->placements.size(), 1u);
  EXPECT_EQ(option->placements[0], "sprinkles");
  EXPECT_TRUE(blocker->activeSelf());
  EXPECT_TRUE(option->IsVideoPending());
  Answer(true);
  EXPECT_FALSE(blocker->activeSelf());
  EXPECT_NE(onDone->startFrame, -1) << "the direct child's action";
  EXPECT_EQ(deep->startFrame, -1) << "deeper actions are not the option's";
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(option->IsDone());
  EXPECT_FALSE(option->GetComponent<engine::BoxCollider2D>()->enabled());
  Frames(2);
  EXPECT_NE(next->startFrame, -1) << "the step list went on";
  // Together with the two frames above this stays just short of 1 s, and the next 0.2 s pass it,
  // so the hiding is pinned between the two checks.
  Seconds(0.9);
  EXPECT_TRUE(option->gameObject()->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(option->gameObject()->activeSelf()) << "hidden 1 s after the reward";
}

TEST_F(ClickAdsTest, TapsWhileAVideoIsPendingAskForNothingAndTheStepEndsOnce) {
  step->StartSequence();
  Frame();
  Tap();
  Seconds(1.2);  // the blocker is gone: the player can tap again
  EXPECT_FALSE(blocker->activeSelf());
  Tap();
  Tap();
  EXPECT_EQ(option->placements.size(), 1u) << "one video at a time";
  // Copied by hand instead of using Answer(), which would drop the callback after one call, while
  // this test needs to call it twice.
  auto answer = option->answers.front();
  answer(true);
  answer(true);  // a late repeat of the reward
  Tap();
  Frames(3);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(option->placements.size(), 1u);
  EXPECT_EQ(onDone->plays, 1) << "the option's actions ran once";
}

TEST_F(ClickAdsTest, ARefusedVideoLeavesTheStepWaitingForAnotherTry) {
  step->StartSequence();
  Frame();
  Tap();
  // A refusal reaches the option through the same callback as a reward, with false. It also
  // empties answers, so the later Answer(true) meets the second request.
  Answer(false);
  EXPECT_FALSE(blocker->activeSelf());
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(option->ACTIVE);
  EXPECT_EQ(onDone->startFrame, -1);
  Tap();
  ASSERT_EQ(option->placements.size(), 2u) << "a new try asks again";
  Answer(true);
  EXPECT_EQ(ends, 1);
}

TEST_F(ClickAdsTest, TheBlockerGoesAfterOneRealSecondWhileTheGameIsPaused) {
  step->StartSequence();
  Frame();
  Tap();
  engine::Time::timeScale = 0;
  // 0.8 s and then 1.1 s in all lie on either side of the 1 s limit. With the time scale at 0, a
  // timer on game time would not advance and the blocker would stay.
  Seconds(0.8);
  EXPECT_TRUE(blocker->activeSelf());
  Seconds(0.3);
  EXPECT_FALSE(blocker->activeSelf()) << "real time, not game time";
  // The time scale is static, not part of the fixture's objects, so the test sets it back itself.
  engine::Time::timeScale = 1;
  EXPECT_EQ(ends, 0) << "no answer yet";
}

}  // namespace
