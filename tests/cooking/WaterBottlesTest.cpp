// The water-pour bottles and their waiting step, played by injected presses
// on a main bottle and two receiving bottles: a full hold pours everything
// and runs the done actions at any frame rate, a short hold does not, a new
// press tilts from upright while the amount holds, a receiver's maximum
// level, releases while nothing pours, the speed curve, the liquid floats,
// one start of the done actions and one end, and missing bottles.
#include <cmath>

#include "cooking/BottleController.h"
#include "cooking/WaterSorting.h"
#include "sequence/ForceDoneInteractiveItem.h"
#include "support/SequenceTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;
using Status = BottleController::Status;

namespace {

const Vector3 kMainAt{-2, 2, 0};
// The receivers' colliders span x from -1.9 to -0.5 and from 0.5 to 1.9, well below the main
// bottle, so each press hits exactly one bottle.
const Vector3 kLeftAt{-1.2f, -2, 0};
const Vector3 kRightAt{1.2f, -2, 0};

// The members are public and the base helpers are re-exported because the callbacks work on a
// WaterBottlesTest&. A TEST_F body is a derived class and may not reach protected members through
// a reference to its base.
class WaterBottlesTest : public SequenceTest {
 public:
  using SequenceTest::Frame;
  using SequenceTest::Frames;
  using SequenceTest::Obj;
  using SequenceTest::Seconds;
  // A bottle with a 1.4 x 2 collider and a mask child whose liquid curves
  // run from `fillAt0` to `fillAt90`.
  BottleController* Bottle(const std::string& name, Vector3 at, float fillAt0, float fillAt90) {
    GameObject* go = Obj(name);
    // Stays inactive until Build has run the test's setup, so curves changed there are in place
    // when the bottle wakes.
    go->SetActive(false);
    go->transform()->SetPosition(at);
    go->AddComponent<engine::BoxCollider2D>()->size = {1.4f, 2};
    auto* b = go->AddComponent<BottleController>();
    b->m_BottleMask = Obj("Mask", go)->AddComponent<engine::SpriteRenderer>();
    // The main bottle gets 1 to 0 and the receivers 0 to 1, so a full pour of 90 must leave fill
    // values of exactly 0 and 1.
    b->m_FillAmountCurve = engine::AnimationCurve::Linear(0, fillAt0, 90, fillAt90);
    b->m_ScaleAndRotationMultiplierCurve = engine::AnimationCurve::Linear(0, 1, 90, 0.5f);
    return b;
  }
  // The bottles and the step in a list (the step, then a probe); `setup`
  // runs before anything wakes.
  void Build(std::function<void(WaterBottlesTest&)> setup = {}) {
    main = Bottle("Main", kMainAt, 1, 0);
    left = Bottle("Left", kLeftAt, 0, 1);
    right = Bottle("Right", kRightAt, 0, 1);
    GameObject* stage = Obj("Stage");
    list = Add<TweenStep>(stage, "List");
    GameObject* go = Obj("Pour", list->gameObject());
    go->SetActive(false);
    step = go->AddComponent<WaterSorting>();
    step->m_MainBottle = main;
    step->m_ReceiveBottle = {left, right};
    // The same as a whole pour, so by default a receiver becomes full only when it has taken
    // everything.
    step->m_MaxLevelOfWater = 90;
    // Kept outside the list, so its play count reflects the step's done actions and not the
    // progress of the list.
    done = Obj("Done")->AddComponent<ProbeAction>();
    step->m_ListTweenMainDone = {done};
    if (setup) setup(*this);
    // The bottles wake before the step that refers to them.
    for (auto* b : {main, left, right})
      if (b) b->gameObject()->SetActive(true);
    go->SetActive(true);
    step->onDone = [this](InteractiveItem*) { ++ends; };
    Add<ProbeAction>(list->gameObject(), "Next");
    list->LoadListTween();
    list->StartSequence();
    Frames(2, dt);
  }
  // Holds the bottle at `at` for `seconds`, then releases it.
  void Hold(Vector3 at, double seconds) {
    Press(at);
    Frame(dt);
    // The frame after the press already counts towards the hold, so it is taken off here; the
    // release then gets a frame of its own to be handled.
    Seconds(seconds - dt, dt);
    Release(at);
    Frame(dt);
  }
  float Tilt(BottleController* b) const {
    float z = b->transform()->eulerAngles().z;
    // Maps the angle from 0 to 360 onto -180 to 180, so 350 reads as -10 and comparisons near
    // upright work.
    return z > 180 ? z - 360 : z;
  }
  // Counts starts of the probe placed behind the step. An rfind from position 0 matches only at
  // the front of an entry, so this is a prefix test.
  int ListMoves() const {
    int n = 0;
    for (auto& t : trace)
      if (t.rfind("Next start@", 0) == 0) ++n;
    return n;
  }
  // Destroys at once, so that the next Build in the same test meets no leftovers under the same
  // names. Names that are absent, such as Force in some cases, are passed over. The end count and
  // the trace are cleared here because Build does not reset them.
  void TearDownBoard() {
    for (const char* name : {"Main", "Left", "Right", "Stage", "Done", "Force"})
      while (GameObject* g = GameObject::Find(name)) engine::Object::DestroyImmediate(g);
    ends = 0;
    trace.clear();
  }

  // Used by Build and Hold too; the frame-rate tests set it before building so that the whole run
  // uses one frame length.
  float dt = kFrame;
  BottleController *main = nullptr, *left = nullptr, *right = nullptr;
  TweenStep* list = nullptr;
  WaterSorting* step = nullptr;
  ProbeAction* done = nullptr;
  int ends = 0;
};

TEST_F(WaterBottlesTest, AFullHoldPoursEverythingAndRunsTheDoneActionsAtAnyFrameRate) {
  for (float fps : {30.f, 60.f, 90.f, 120.f, 144.f}) {
    SCOPED_TRACE(fps);
    dt = 1.f / fps;
    Build();
    // The press goes to the receiver, yet it is the main bottle that tilts.
    Press(kLeftAt);
    Frame(dt);
    EXPECT_EQ(main->m_CurStatus, Status::Pouring);
    EXPECT_TRUE(left->isPouring);
    Seconds(0.5, dt);
    // The pour covers 90 degrees in a second, so about 45 is due here; 15 degrees on either side
    // absorb the differences in frame length.
    EXPECT_GT(Tilt(main), 30);
    EXPECT_LT(Tilt(main), 60);
    Seconds(0.6, dt);  // past the full second
    // About 1.1 s have passed, which would give 99 if the amount were not held at 90.
    EXPECT_FLOAT_EQ(main->m_CurAmountWater, 90) << "the whole bottle, whatever the frame time";
    EXPECT_NEAR(Tilt(main), 90, 1e-3f);
    EXPECT_EQ(main->m_CurStatus, Status::Pouring) << "pouring until the release";
    EXPECT_FLOAT_EQ(left->m_CurAmountWater, 90);
    EXPECT_TRUE(left->isFull);
    EXPECT_FALSE(left->m_Collider->enabled()) << "a full receiver takes no presses";
    EXPECT_FLOAT_EQ(main->m_BottleMask->GetFloat("_FillAmount"), 0) << "the main bottle is empty";
    EXPECT_FLOAT_EQ(main->m_BottleMask->GetFloat("_SARM"), 0.5f);
    EXPECT_FLOAT_EQ(left->m_BottleMask->GetFloat("_FillAmount"), 1) << "the glass is full";
    EXPECT_EQ(done->plays, 0) << "nothing before the release";
    Release(kLeftAt);
    Frames(3, dt);
    EXPECT_EQ(main->m_CurStatus, Status::RotateBack);
    EXPECT_FALSE(left->isPouring);
    EXPECT_EQ(done->plays, 1) << "the done actions ran";
    EXPECT_FLOAT_EQ(step->m_CurMainBottleWater, 90);
    EXPECT_EQ(ends, 0) << "the step never ends by itself";
    EXPECT_EQ(ListMoves(), 0);
    // Tilting back takes one second, so 1.1 s is enough to reach idle at every rate.
    Seconds(1.1, dt);
    EXPECT_EQ(main->m_CurStatus, Status::Idle);
    EXPECT_NEAR(Tilt(main), 0, 1e-3f) << "upright again";
    TearDownBoard();
  }
}

TEST_F(WaterBottlesTest, AHalfSecondHoldStopsHalfWayAndRunsNothingAtAnyFrameRate) {
  for (float fps : {30.f, 60.f, 120.f}) {
    SCOPED_TRACE(fps);
    dt = 1.f / fps;
    Build();
    Hold(kLeftAt, 0.5);
    // One frame at 30 fps is worth 3 degrees, so the tolerance of 4 leaves room for one frame more
    // or less.
    EXPECT_NEAR(left->m_CurAmountWater, 45, 4);
    EXPECT_NEAR(main->m_CurAmountWater, 45, 4);
    EXPECT_FALSE(left->isFull);
    EXPECT_EQ(main->m_CurStatus, Status::RotateBack);
    // The way back starts from the angle at the release and takes a second from there, so half a
    // second later half of it is left: 45 becomes about 22.5.
    float atRelease = main->m_CurAngle;
    float heldAmount = left->m_CurAmountWater;
    Seconds(0.5, dt);
    EXPECT_NEAR(Tilt(main), atRelease / 2, 3) << "half-way back after half the rotate-back time";
    EXPECT_FLOAT_EQ(left->m_CurAmountWater, heldAmount) << "the receiver stopped where it was";
    Seconds(0.6, dt);
    EXPECT_EQ(main->m_CurStatus, Status::Idle);
    EXPECT_NEAR(Tilt(main), 0, 1e-3f);
    EXPECT_EQ(done->plays, 0);
    EXPECT_EQ(ends, 0);
    TearDownBoard();
  }
}

TEST_F(WaterBottlesTest, ANewPressTiltsFromUprightWhileTheAmountHoldsUntilPassed) {
  Build();
  Hold(kLeftAt, 0.5);
  Seconds(1.1);
  // About 45, the amount poured by the first hold.
  float reached = main->m_CurAmountWater;
  Press(kRightAt);
  Frame();
  Seconds(0.2);
  // Some 0.2 s of tilt come to about 20 degrees; carrying on from the earlier 45 would show more
  // than 60.
  EXPECT_LT(Tilt(main), 25) << "the tilt starts again from 0";
  EXPECT_FLOAT_EQ(main->m_CurAmountWater, reached) << "no growth until the clock passes the amount reached";
  Seconds(0.5);
  // The second press has now lasted 0.7 s, about 63 degrees, which is past the old 45 yet still
  // short of the amount that counts as a full pour.
  EXPECT_GT(main->m_CurAmountWater, reached + 10);
  Release(kRightAt);
  Frame();
  EXPECT_EQ(done->plays, 0) << "still not above 89";
}

TEST_F(WaterBottlesTest, AReceiverIsFullAtTheStepsLevelAndThenTakesNoPresses) {
  Build([](WaterBottlesTest& t) { t.step->m_MaxLevelOfWater = 30; });
  Press(kLeftAt);
  Frame();
  float last = 0;
  // The time limit ends the loop if the receiver never fills; the assert below then reports it.
  while (!left->isFull && engine::Time::time < 5) {
    last = left->m_CurAmountWater;
    Frame();
  }
  ASSERT_TRUE(left->isFull);
  EXPECT_GE(left->m_CurAmountWater, 30);
  EXPECT_LT(last, 30) << "full at the first step at or above the level";
  // One frame at 60 fps adds 1.5, so the amount may pass 30 by no more than that; the factor 1.01
  // allows for rounding.
  EXPECT_LT(left->m_CurAmountWater, 30 + 90.f / 60 * 1.01f);
  EXPECT_FALSE(left->m_Collider->enabled());
  float full = left->m_CurAmountWater;
  Seconds(0.3);
  EXPECT_FLOAT_EQ(left->m_CurAmountWater, full) << "filling stopped";
  Release(kLeftAt);  // the pressed bottle still hears its release
  Frame();
  EXPECT_EQ(main->m_CurStatus, Status::RotateBack);
  // The main bottle has to be idle again before the next press, otherwise an unfinished way back
  // could be mistaken for a reaction to it.
  Seconds(1.1);
  Hold(kLeftAt, 0.3);
  EXPECT_EQ(main->m_CurStatus, Status::Idle) << "a press on the full bottle pours nothing";
  EXPECT_FALSE(left->isPouring);
}

TEST_F(WaterBottlesTest, AReleaseWhileTheMainBottleIsNotPouringDoesNothing) {
  Build();
  // With the amount already at 90, only the main bottle's status can keep the direct call below
  // from starting the done actions.
  main->m_CurAmountWater = 90;  // as if poured before
  step->OnEndDrag(left);
  EXPECT_EQ(main->m_CurStatus, Status::Idle);
  EXPECT_EQ(done->plays, 0);
  // A hold of 0.3 s reaches only about 27 degrees, so the amount stays at 90 and this real release
  // counts as a full pour.
  Hold(kLeftAt, 0.3);
  Seconds(0.1);
  step->OnEndDrag(left);  // rotating back
  EXPECT_EQ(main->m_CurStatus, Status::RotateBack);
  Frames(2);
  EXPECT_EQ(done->plays, 1) << "only the real release counted";
}

TEST_F(WaterBottlesTest, ASpeedCurveOfTwoHalvesThePourTime) {
  Build([](WaterBottlesTest& t) {
    // At twice the speed 90 degrees take 0.5 s, so a hold of 0.55 s is enough; at normal speed it
    // would stop near 50. Both bottles get the curve, as each keeps its own amount.
    for (auto* b : {t.main, t.left}) b->m_RotationSpeedMultiplier = engine::AnimationCurve::Constant(0, 90, 2);
  });
  Hold(kLeftAt, 0.55);
  Frames(3);
  EXPECT_FLOAT_EQ(main->m_CurAmountWater, 90);
  EXPECT_FLOAT_EQ(left->m_CurAmountWater, 90);
  EXPECT_EQ(done->plays, 1);
}

TEST_F(WaterBottlesTest, TheDoneActionsStartOnceAndTheStepEndsOnce) {
  struct Case {
    const char* name;
    // Without it the step does not end, so the expected ends and list moves are 0; with it both
    // are 1.
    bool forceDone;  // a force-done action among the done actions
    // The second trigger. The short tap matters because the amount is still 90 from the first
    // pour, so even 0.1 s of holding releases a bottle that counts as poured out.
    std::function<void(WaterBottlesTest&)> repeat;
  } cases[] = {
      {"a second full pour", false, [](WaterBottlesTest& t) { t.Hold(kRightAt, 1.1); }},
      {"a second full pour with a force-done", true, [](WaterBottlesTest& t) { t.Hold(kRightAt, 1.1); }},
      {"a short tap after the full pour", true, [](WaterBottlesTest& t) { t.Hold(kRightAt, 0.1); }},
      {"the step ended again from outside", true, [](WaterBottlesTest& t) { t.step->OnEndInterativeTask(); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Build([&](WaterBottlesTest& t) {
      if (!c.forceDone) return;
      // Named Force so that TearDownBoard finds and removes it.
      auto* force = t.Obj("Force")->AddComponent<ForceDoneInteractiveItem>();
      force->m_Item = t.step;
      t.step->m_ListTweenMainDone.push_back(force);
    });
    Hold(kLeftAt, 1.1);
    Frames(3);
    ASSERT_EQ(done->plays, 1);
    EXPECT_EQ(ends, c.forceDone ? 1 : 0);
    EXPECT_EQ(ListMoves(), c.forceDone ? 1 : 0);
    // Gives the main bottle time to return upright, so that the next press can really pour.
    Seconds(1.1);
    c.repeat(*this);
    Frames(3);
    EXPECT_EQ(done->plays, 1) << "no second start of the done actions";
    EXPECT_EQ(ends, c.forceDone ? 1 : 0) << "no second end";
    EXPECT_EQ(ListMoves(), c.forceDone ? 1 : 0) << "the list did not move again";
    TearDownBoard();
  }
}

TEST_F(WaterBottlesTest, MissingBottlesAreReportedNamingTheField) {
  Build([](WaterBottlesTest& t) {
    t.step->m_MainBottle = nullptr;
    // Added behind the left and right bottles, so the empty entry has index 2, the one the message
    // must name.
    t.step->m_ReceiveBottle.push_back(nullptr);
  });
  EXPECT_EQ(log.Count(engine::LogType::Error, "WaterSorting on 'Pour': field m_MainBottle is not set"), 1);
  EXPECT_EQ(log.Count(engine::LogType::Error, "field m_ReceiveBottle[2] is not set"), 1);
  // The bottles themselves are still in the scene; only the step's reference to the main one is
  // gone, so this press must neither pour nor crash.
  Hold(kLeftAt, 1.1);
  EXPECT_EQ(main->m_CurStatus, Status::Idle) << "nothing pours";
  EXPECT_FLOAT_EQ(left->m_CurAmountWater, 0);
  EXPECT_EQ(done->plays, 0);
}

}  // namespace
