// Stirring, played through injected pointer input: the turn per physics step
// (lerp, cap, floor), the progress kept across releases, the end at the next
// release or at once with m_ReleaseOnDone, one end only, the tool kept
// upright, and the angle turned per second at 30, 60 and 120 fps.
#include <cmath>

#include "cooking/CookingProgress.h"
#include "cooking/StirObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "support/SequenceTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265358979f;

class StirObjectTest : public SequenceTest {
 protected:
  // The pot's spoon turns about the origin; the tool sits at (1.5, 0) on it.
  void Build(std::function<void(StirObject*)> setup = {}) {
    rotate = Obj("Spoon");
    GameObject* toolGo = Obj("Tool", rotate);
    toolGo->transform()->SetLocalPosition({1.5f, 0, 0});
    toolGo->AddComponent<engine::CircleCollider2D>()->radius = 0.6f;
    tool = toolGo->AddComponent<StirTool>();
    // Hidden at first, so that StartShowsTheTool can tell that starting the step is what shows it.
    toolGo->SetActive(false);
    GameObject* stage = Obj("Stage");
    step = Add<TweenStep>(stage, "Step");
    GameObject* go = Obj("Stir", step->gameObject());
    go->SetActive(false);
    stir = go->AddComponent<StirObject>();
    progress = go->AddComponent<CookingProgress>();
    stir->m_StirTool = tool;
    stir->m_RotateObj = rotate;
    stir->m_CookingProgress = progress;
    GameObject* holder = Obj("OnDone", go);
    done = Add<ProbeAction>(holder, "Done");
    stir->m_TweenOnDoneHolder = holder;
    emoji = Add<ProbeAction>(go, "Emoji");
    stir->m_EmojiDone = emoji;
    // Runs while the stir object is still inactive, so a test's settings are in place before the
    // component wakes.
    if (setup) setup(stir);
    go->SetActive(true);
    // Set before StartSequence so that no end goes uncounted.
    stir->onDone = [this](InteractiveItem*) { ++ends; };
    next = Add<ProbeAction>(step->gameObject(), "Next");
    // The list is loaded only once both the stir step and the probe behind it exist; the probe's
    // start then shows that the list moved past the stirring.
    step->LoadListTween();
    step->StartSequence();
    Frames(2);
  }
  Vector3 ToolPos() const { return tool->transform()->position(); }
  // An angle read this way may wrap: a turn of 1.5 degrees backwards from 0 can read as 358.5, so
  // signed differences need a remainder by 360.
  float Turned() const { return rotate->transform()->eulerAngles().z; }
  // The pointer at `degrees` from the tool's direction, on the tool's circle.
  static Vector3 At(float degreesFromX) {
    // Measured from the x axis, which is the tool's direction only while the spoon is at 0. Circle
    // therefore adds the tool's current angle itself.
    float r = degreesFromX * kPi / 180;
    return {1.5f * std::cos(r), 1.5f * std::sin(r), 0};
  }
  // Holds the tool and circles the pointer ahead of it for `seconds`.
  void Circle(double seconds, float dt = kFrame) {
    // The small slack keeps rounding in the summed time from adding one frame too many.
    for (double t = 0; t < seconds - 1e-9; t += dt) {
      engine::Vector3 p = ToolPos();
      float a = std::atan2(p.y, p.x) * 180 / kPi;
      // A lead of 100 degrees stays above the 90 degree cap even after the tool has moved 4.5
      // degrees in a physics step, so the spoon turns at its top speed.
      Move(At(a + 100));
      Frame(dt);
    }
  }

  GameObject* rotate = nullptr;
  StirTool* tool = nullptr;
  TweenStep* step = nullptr;
  StirObject* stir = nullptr;
  CookingProgress* progress = nullptr;
  ProbeAction *done = nullptr, *emoji = nullptr, *next = nullptr;
  // Raised by the callback that Build installs; a test that puts its own callback in place has to
  // raise it there.
  int ends = 0;
};

TEST_F(StirObjectTest, StartShowsTheTool) {
  Build();
  EXPECT_TRUE(tool->gameObject()->activeSelf());
}

TEST_F(StirObjectTest, TurnPerPhysicsStep) {
  struct Case {
    const char* name;
    // perStep is 5% of the angle to the pointer: 30 gives 1.5, and 170 is cut to 90 and gives 4.5.
    // At 0.5 degrees the floor of 2 takes over and gives 0.1 instead of 0.025, with the sign of
    // the pointer's side.
    float pointerDegrees, minSpeed, perStep;
  } cases[] = {
      {"on the tool's direction", 0, 0, 0},
      {"just ahead, floor 2", 0.5f, 2, 0.1f},
      {"just behind, floor 2", -0.5f, 2, -0.1f},
      {"30 degrees ahead", 30, 0, 1.5f},
      {"30 degrees behind", -30, 0, -1.5f},
      {"170 degrees ahead: capped at 90", 170, 0, 4.5f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Build([&](StirObject* s) { s->m_RotateMinSpeed = c.minSpeed; });
    // A frame exactly as long as the physics step makes each Frame(dt) run one step, so a single
    // step's turn can be measured.
    const float dt = engine::Time::fixedDeltaTime;
    Press(ToolPos());
    Frame(dt);
    ASSERT_TRUE(stir->m_IsStiring);
    float z0 = Turned();
    float a0 = stir->angleProgress;
    EXPECT_FLOAT_EQ(a0, 0) << "the pointer on the tool turns nothing";
    // The pointer may leave the tool's collider here: at 170 degrees it is about 3 units away,
    // against a radius of 0.6. The press, not the overlap, keeps the stirring going.
    Move(At(c.pointerDegrees));
    Frame(dt);  // one physics step with the pointer there
    // Brings the difference into -180 to 180, so a backward step reads as -1.5 and not as 358.5.
    float delta = std::remainder(Turned() - z0, 360.f);
    EXPECT_NEAR(delta, c.perStep, 1e-3f);
    // Turning backwards adds to the progress as well: a step of -1.5 degrees counts as 1.5.
    EXPECT_NEAR(stir->angleProgress - a0, std::fabs(c.perStep), 1e-3f) << "the progress counts the degrees turned";
    EXPECT_NEAR(tool->transform()->eulerAngles().z, 0, 1e-3f) << "the tool stays upright";
    Release(ToolPos());
    Frame(dt);
    // Removes the spoon and the stage, which is the step's parent, so that the next case builds
    // its board in an empty scene.
    for (GameObject* g : {rotate, step->gameObject()->transform()->parent()->gameObject()})
      engine::Object::DestroyImmediate(g);
  }
}

TEST_F(StirObjectTest, AReleaseKeepsTheProgressAndTheNextReleaseAfterTheAngleEnds) {
  Build([](StirObject* s) { s->m_ProgressAngle = 360; });
  Press(ToolPos());
  Frame();
  Circle(0.6);
  Release(ToolPos());
  Frame();
  float kept = stir->angleProgress;
  // The bounds are loose on purpose: the first hold has to turn a good way but stay short of 360,
  // so that the second one has something to finish.
  EXPECT_GT(kept, 100);
  EXPECT_LT(kept, 360);
  // The bar shows the share of the target angle; 135 degrees of 360 would read 0.375.
  EXPECT_NEAR(progress->GetProgress(), kept / 360, 1e-4f);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(stir->angleProgress, kept) << "nothing turns while released";
  EXPECT_EQ(ends, 0);
  Press(ToolPos());
  Frame();
  Circle(1.5);
  EXPECT_TRUE(stir->m_IsDoneProgress);
  // A startFrame of -1 marks a probe that has not started.
  EXPECT_NE(emoji->startFrame, -1) << "the emoji plays when the angle is reached";
  EXPECT_EQ(ends, 0) << "held: the step waits for the release";
  Release(ToolPos());
  Frames(2);
  EXPECT_EQ(ends, 1);
  // Exactly 1, even if the last physics step carried the angle beyond 360.
  EXPECT_FLOAT_EQ(progress->GetProgress(), 1);
  EXPECT_NE(done->startFrame, -1);
  EXPECT_NE(next->startFrame, -1) << "the list goes on";
}

TEST_F(StirObjectTest, ReleaseOnDoneEndsInThePhysicsStepThatReachesTheAngle) {
  Build([](StirObject* s) {
    s->m_ProgressAngle = 90;
    s->m_ReleaseOnDone = true;
  });
  float angleAtEnd = -1;
  bool stiringAtEnd = true;
  // Replaces the callback from Build, so it counts the end itself. It copies the state inside the
  // call because the frame runs on afterwards, and a later read could not tell when the turning
  // stopped.
  stir->onDone = [&](InteractiveItem*) {
    ++ends;
    angleAtEnd = stir->angleProgress;
    stiringAtEnd = stir->m_IsStiring;
  };
  Press(ToolPos());
  Frame();
  // At 4.5 degrees a step, 90 degrees take about 20 physics steps; the limit of 200 frames only
  // keeps a failing run from looping forever.
  for (int i = 0; i < 200 && ends == 0; ++i) {
    engine::Vector3 p = ToolPos();
    Move(At(std::atan2(p.y, p.x) * 180 / kPi + 100));
    Frame();
  }
  ASSERT_EQ(ends, 1) << "ended while the tool is still held";
  EXPECT_FALSE(stiringAtEnd);
  EXPECT_GE(angleAtEnd, 90);
  // Before the last step the angle was below 90, and one step adds at most 4.5, so a larger value
  // would mean that the end came a step late.
  EXPECT_LT(angleAtEnd, 90 + 4.5f + 1e-3f) << "in the physics step that reached the angle";
  EXPECT_NE(done->startFrame, -1);
  Frames(3);
  EXPECT_FLOAT_EQ(stir->angleProgress, angleAtEnd) << "nothing turns after the end, though still held";
  Release(ToolPos());
  Frames(2);
  EXPECT_EQ(ends, 1) << "the player's own release does not end it again";
}

TEST_F(StirObjectTest, AStirAfterTheEndDoesNotEndItAgain) {
  Build([](StirObject* s) { s->m_ProgressAngle = 90; });
  Press(ToolPos());
  Frame();
  Circle(1);
  Release(ToolPos());
  Frames(2);
  ASSERT_EQ(ends, 1);
  // A second start would overwrite this frame number, so comparing it later reveals a restart that
  // a check against -1 would miss.
  int64_t doneStart = done->startFrame;
  float turned = Turned();
  // Pressed at the tool's present position, since the first stir has carried it away from where it
  // began.
  Press(ToolPos());
  Frame();
  Circle(0.5);
  Release(ToolPos());
  Frames(2);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(done->startFrame, doneStart) << "the done list started once";
  EXPECT_FLOAT_EQ(Turned(), turned) << "nothing turns after the end";
  EXPECT_FALSE(stir->m_IsStiring);
}

TEST_F(StirObjectTest, TheAngleTurnedPerSecondDoesNotDependOnTheFrameRate) {
  // Negative means not measured yet: the 30 fps run fills it in and the other two are compared
  // with it.
  float reference = -1;
  for (float fps : {30.f, 60.f, 120.f}) {
    SCOPED_TRACE(fps);
    // An angle far out of reach, so the end cannot cut the measured second short.
    Build([](StirObject* s) { s->m_ProgressAngle = 100000; });
    Press(ToolPos());
    Frame(1 / fps);
    Move(At(170));  // the pointer stays put; the spoon turns towards it
    Seconds(1.0, 1 / fps);
    if (reference < 0)
      reference = stir->angleProgress;
    else
      EXPECT_NEAR(stir->angleProgress, reference, 4.5f);
    // At the cap of 4.5 degrees a step, closing from 170 to 90 degrees takes about 18 steps, after
    // which the turn slows down. The tolerance above equals one capped step, as a frame rate may
    // shift the count by one.
    EXPECT_GT(stir->angleProgress, 100);
    Release(ToolPos());
    Frame(1 / fps);
    for (GameObject* g : {rotate, step->gameObject()->transform()->parent()->gameObject()})
      engine::Object::DestroyImmediate(g);
  }
}

}  // namespace
