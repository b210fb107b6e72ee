// The scripted pour and sprinkle: the flight to the target, the nudge in
// each direction along the picture's own axes, the shake, the effect and the
// result, the wait, the return and the time the ingredient cannot be
// touched; the step list goes on while the ingredient is still in flight.
#include "cooking/PlayAnimPour.h"
#include "cooking/PlayAnimSprinkle.h"
#include "support/SequenceTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

// Fixture for both scripted actions. Build makes a fresh scene, starts the step and returns once
// the action has taken hold of the jug; that moment is t0, and Until counts from it. The expected
// times are fractions of an action length T of 1 s: the flight takes 2T/5 = 0.4 s and the turn
// back T/3. The jug, target, effect and result stand outside the stage, so they outlive the
// action's own objects.
class PourSprinkleTest : public SequenceTest {
 protected:
  // The jug at (-2, 0) with its picture, the target at (1, 1), an effect
  // and a result object, one result action; the action in a step, then a
  // probe.
  template <typename Action>
  Action* Build(std::function<void(Action*)> setup = {}) {
    item = MakeDraggable("Jug", {-2, 0, 0}, [](DraggableItem* i) { i->forceInScreen = false; });
    picture = Obj("Picture", item->gameObject());
    target = Obj("Target");
    target->transform()->SetPosition({1, 1, 0});
    effect = Obj("Effect");
    result = Obj("Result");
    // Starts shown, so that a test can tell that the action hid it and later brought it back.
    result->SetActive(true);
    GameObject* stage = Obj("Stage");
    step = Add<TweenStep>(stage, "Step");
    GameObject* go = Obj("Anim", step->gameObject());
    auto* a = go->AddComponent<Action>();
    a->draggableItem = item;
    a->spriteHolder = picture;
    GameObject* holder = Obj("OnResult", go);
    onResult = Add<ProbeAction>(holder, "OnResult");
    // The two actions have the same parts under different field names. The branch has to be if
    // constexpr: the one not taken is dropped at instantiation, where it would otherwise fail to
    // compile on the missing fields.
    if constexpr (std::is_same_v<Action, PlayAnimPour>) {
      a->pourEffect = effect;
      a->pourObject = result;
      a->pourTargetPosition = target;
      a->onPourTweenObject = holder;
    } else {
      a->sprinkleEffect = effect;
      a->sprinkleObject = result;
      a->sprinkleTargetPosition = target;
      a->onSprinkleTweenObject = holder;
    }
    // Runs after the defaults and before the step is loaded, so a test can override a field or
    // clear one, as the missing target test does.
    if (setup) setup(a);
    next = Add<ProbeAction>(step->gameObject(), "Next");
    step->LoadListTween();
    step->StartSequence();
    // Up to the frame in which the action plays: the jug becomes untouchable.
    for (int i = 0; i < 10 && Touchable(); ++i) Frame();
    // Also reached when the action never takes the jug: the loop above gives up after ten frames,
    // so a failed start cannot hang the test.
    t0 = engine::Time::time;
    return a;
  }
  // The jug's collider stands for this: the action disables it when it plays and enables it again
  // on the return.
  bool Touchable() const { return item->GetComponent<engine::BoxCollider2D>()->enabled(); }
  // Runs frames until `t` seconds after the action played.
  void Until(double t) {
    while (engine::Time::time - t0 < t - 1e-6) Frame();
  }
  // World position. The picture is a child of the jug, so this carries both the jug's flight and
  // the nudge on top of it.
  Vector3 PicturePos() const { return picture->transform()->position(); }

  DraggableItem* item = nullptr;
  GameObject *picture = nullptr, *target = nullptr, *effect = nullptr, *result = nullptr;
  TweenStep* step = nullptr;
  ProbeAction *onResult = nullptr, *next = nullptr;
  double t0 = 0;
};

TEST_F(PourSprinkleTest, TheListGoesOnWhileTheIngredientFlies) {
  Build<PlayAnimPour>();
  // The probe after the action has already run, so the action let the list go on without waiting
  // for the flight.
  EXPECT_NE(next->startFrame, -1) << "one frame after the start";
  EXPECT_FALSE(Touchable());
  EXPECT_FALSE(result->activeSelf()) << "the result is hidden when the action plays";
  // Half of the 0.4 s flight, so the jug must be strictly between its start at x = -2 and the
  // target at x = 1.
  Until(0.2);
  Vector3 p = item->transform()->position();
  EXPECT_GT(p.x, -2);
  EXPECT_LT(p.x, 1) << "still in flight";
}

TEST_F(PourSprinkleTest, PourNudgesAlongThePicturesOwnAxes) {
  // The offset is in world space, 0.4 long. A tilt of 90 degrees turns the picture's right to
  // world up, so Right gives (0, 0.4), and its down to world right, so Down gives (0.4, 0).
  struct Case {
    PourDirection dir;
    float tilt;
    Vector3 offset;
  } cases[] = {
      {PourDirection::Right, 0, {0.4f, 0, 0}},   {PourDirection::Left, 0, {-0.4f, 0, 0}},
      {PourDirection::Up, 0, {0, 0.4f, 0}},      {PourDirection::Down, 0, {0, -0.4f, 0}},
      {PourDirection::Right, 90, {0, 0.4f, 0}},  {PourDirection::Down, 90, {0.4f, 0, 0}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.dir) << " tilted " << c.tilt);
    Build<PlayAnimPour>([&](PlayAnimPour* a) {
      a->direction = c.dir;
      a->rotateAngle = c.tilt;
    });
    // Just past the end of the flight at 0.4 s; the tilt must be complete by then too.
    Until(0.41);
    EXPECT_NEAR(item->transform()->position().x, 1, 1e-4f) << "at the target after 2T/5";
    EXPECT_NEAR(picture->transform()->localEulerAngles().z, c.tilt, 1e-3f);
    Until(0.5);  // inside the hold between the two moves
    Vector3 d = PicturePos() - Vector3{1, 1, 0};
    // The axes are read when the flight ends, as the tilt ends too.
    EXPECT_NEAR(d.x, c.offset.x, 5e-3f);
    EXPECT_NEAR(d.y, c.offset.y, 5e-3f);
    EXPECT_TRUE(effect->activeSelf()) << "the pour flows";
    EXPECT_FALSE(result->activeSelf());
    // The nudge has been undone by now, and with it the effect stops, the result appears and the
    // result action runs.
    Until(0.62);
    EXPECT_NEAR((PicturePos() - Vector3{1, 1, 0}).magnitude(), 0, 1e-4f) << "back";
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_TRUE(result->activeSelf());
    EXPECT_NE(onResult->startFrame, -1);
    // Each case builds its own scene, so the old one is removed at once, before the next Build.
    // The step's parent is the stage, which takes the step, the action and the probes with it; the
    // picture goes with the jug.
    for (GameObject* g : {item->gameObject(), target, effect, result, step->gameObject()->transform()->parent()->gameObject()})
      engine::Object::DestroyImmediate(g);
  }
}

TEST_F(PourSprinkleTest, TheIngredientIsUntouchableUntilTheReturn) {
  // returnAt is when the jug can be touched again, in seconds after t0. The wait is simply added:
  // 0.8 + 0.5 = 1.3.
  struct Case {
    const char* name;
    bool sprinkle;
    float wait;
    double returnAt;
  } cases[] = {
      {"pour", false, 0, 0.8},
      {"pour with a 0.5 s wait", false, 0.5f, 1.3},
      {"sprinkle", true, 0, 0.6},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.sprinkle)
      Build<PlayAnimSprinkle>([](PlayAnimSprinkle* a) {
        // Tilted to 30 first, so that the final angle of 5 can only come from the turn back.
        a->rotateAngle = 30;
        a->returnRotateAngle = 5;
      });
    else
      Build<PlayAnimPour>([&](PlayAnimPour* a) {
        a->waitWhenPouring = c.wait;
        a->returnRotateAngle = 5;
      });
    // Checked 0.04 s before and after the expected moment, which leaves room for the frame length
    // on both sides.
    Until(c.returnAt - 0.04);
    EXPECT_FALSE(Touchable());
    Until(c.returnAt + 0.04);
    EXPECT_TRUE(Touchable());
    // The turn back starts with the return, so its T/3 is added to the return time.
    Until(c.returnAt + 0.04 + 1.0 / 3);
    EXPECT_NEAR(picture->transform()->localEulerAngles().z, 5, 1e-3f) << "turned back over T/3";
    EXPECT_TRUE(result->activeSelf()) << "the result stays";
    EXPECT_FALSE(effect->activeSelf());
    for (GameObject* g : {item->gameObject(), target, effect, result, step->gameObject()->transform()->parent()->gameObject()})
      engine::Object::DestroyImmediate(g);
  }
}

TEST_F(PourSprinkleTest, SprinkleShakesUpThenDownAndShowsTheResultOnTheWayDown) {
  Build<PlayAnimSprinkle>();
  // Skips the flight, so that only the shake is measured.
  Until(0.4);
  // Both start outside the range of the shake, so the first sample replaces them.
  float high = -1, low = 1;
  bool resultBeforeLow = false;
  while (engine::Time::time - t0 < 0.7) {
    Frame();
    // Height above the target, which is at y = 1.
    float y = PicturePos().y - 1;
    if (y > high) high = y;
    if (y < low) {
      low = y;
      // Looks at frames that set a new low, which is the way down. A result already visible there
      // while the picture is still above -0.19 has come before the bottom at -0.2.
      if (y > -0.19f && result->activeSelf()) resultBeforeLow = true;
    }
  }
  EXPECT_NEAR(high, 0.3f, 1e-3f) << "up along its own up axis";
  EXPECT_NEAR(low, -0.2f, 1e-3f);
  EXPECT_FALSE(resultBeforeLow) << "the result shows at the bottom of the shake";
  EXPECT_TRUE(result->activeSelf());
  EXPECT_NE(onResult->startFrame, -1);
  EXPECT_NEAR(PicturePos().y - 1, 0, 1e-4f) << "back";
  EXPECT_FALSE(effect->activeSelf());
}

TEST_F(PourSprinkleTest, AMissingTargetIsATemplateError) {
  // Build has already set the target when this clears it. The jug is never taken, so Build runs
  // its full ten frames before it returns.
  Build<PlayAnimPour>([](PlayAnimPour* a) { a->pourTargetPosition = nullptr; });
  Frames(3);
  EXPECT_EQ(ErrorCount("pourTargetPosition"), 1);
  EXPECT_TRUE(Touchable()) << "nothing was started";
}

}  // namespace

namespace {

TEST_F(PourSprinkleTest, TheIngredientComesBackWhenTheActionsStageEndsFirst) {
  Build<PlayAnimPour>();
  // Switches off the action and its step in the middle of the flight. The jug must still finish
  // its course and be released, so the flight cannot depend on the action's own object staying
  // active.
  step->gameObject()->transform()->parent()->gameObject()->SetActive(false);  // the stage is over
  // Well past the normal return at 0.8 s.
  Until(1.2);
  EXPECT_TRUE(Touchable());
  EXPECT_TRUE(result->activeSelf());
}

}  // namespace
