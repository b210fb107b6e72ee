// The dial step played through injected pointer input: the angle rule
// (offset, fold, clamp, 0..360 read-back), goals and their inclusive edges,
// the other goals in order, a miss with the rest look and the turn back,
// the snap on done, and the early and repeated reports.
#include "engine/physics/BoxCollider2D.h"
#include "mechanics/RotateByTouchDirectItem.h"
#include "mechanics/RotateByTouchDirectObject.h"
#include "TouchTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

class RotateByTouchTest : public touchtest::TouchStepTest {
 protected:
  // A dial at the origin with a 2.6 wide collider; goal 80..100 (snaps to
  // 90), other goals 170..190 (180) and 175..200 (185).
  void Build(std::function<void(RotateByTouchDirectItem*)> item = {},
             std::function<void(RotateByTouchDirectObject*)> step = {}, bool start = true) {
    GameObject* go = Obj("Dial");
    // Kept off until item has run, so that options such as the limits are in place when the dial
    // wakes.
    go->SetActive(false);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite::Placeholder("dial", 100, 100);
    // Reaches 1.3 from the centre, so a press at distance 1 hits the dial however far it is
    // turned.
    go->AddComponent<engine::BoxCollider2D>()->size = {2.6f, 2.6f};
    dial = go->AddComponent<RotateByTouchDirectItem>();
    if (item) item(dial);
    go->SetActive(true);
    rotate = StepInList<RotateByTouchDirectObject>(
        [&](RotateByTouchDirectObject* s) {
          s->m_RotateItem = dial;
          s->m_Target = {80, 100, 90};
          // The two ranges overlap from 175 to 190, which lets a release at 180 test that the
          // earlier entry wins.
          s->m_OtherTargets = {{170, 190, 180}, {175, 200, 185}};
          if (step) step(s);
        },
        start);
  }
  // Turns the dial with the finger at `deg` degrees, 1 unit out, and lets go.
  void TurnTo(float deg) {
    // The press is at angle 0 and the finger then jumps to (cos, sin) of the goal angle; 85
    // degrees is about (0.087, 0.996). The release repeats that point, so letting go does not turn
    // the dial further.
    float rad = deg * 3.14159265358979f / 180.f;
    Vector3 at{std::cos(rad), std::sin(rad), 0};
    Press({1, 0, 0});
    Frame();
    Move(at);
    Frames(2);
    Release(at);
    Frame();
  }
  // Euler angles read back in 0..360, so a dial set to -45 gives 315 here; expected values have to
  // be written that way.
  float Angle() const { return dial->transform()->rotation().eulerAngles().z; }
  void DestroyAll() {
    for (auto* go : {dial->gameObject(), list->gameObject()->transform()->parent()->gameObject()})
      engine::Object::DestroyImmediate(go);
  }

  RotateByTouchDirectItem* dial = nullptr;
  RotateByTouchDirectObject* rotate = nullptr;
};

TEST_F(RotateByTouchTest, TheDialPointsAtTheFinger) {
  // The step is not started: the dial follows the finger by itself, and the step only judges the
  // release.
  Build({}, {}, /*start=*/false);
  struct Case {
    Vector3 finger;
    float angle;
  } cases[] = {{{0, 1, 0}, 90}, {{-1, 0, 0}, 180}, {{0, -1, 0}, 270}, {{1, 1, 0}, 45}};
  // Pressed once for the whole table, so each row moves on from the angle of the row before it.
  Press({1, 0, 0});
  Frame();
  for (auto& c : cases) {
    Move(c.finger);
    Frame();
    EXPECT_NEAR(Angle(), c.angle, 0.01f) << c.finger.x << ", " << c.finger.y;
  }
}

TEST_F(RotateByTouchTest, TheAngleRule) {
  struct Case {
    const char* name;
    bool offset, fold, clamp;
    // facing is the finger's direction, angle the result of DialAngle and readBack what the
    // transform returns for it. With offset 30, 350 becomes 380 and reads back as 20. Folding
    // turns 270 into -90, which the clamp lifts to -45, read as 315. Without the fold 300 stays
    // above the limit 90 and ends there, although the same direction as -60 would lie inside
    // -90..90.
    float min, max, facing, angle, readBack;
  } cases[] = {
      {"no options", false, false, false, 0, 360, 270, 270, 270},
      {"offset 30 without fold: not wrapped", true, false, false, 0, 360, 350, 380, 20},
      {"offset 30 with fold", true, true, false, 0, 360, 350, 20, 20},
      {"fold and clamp -45..45 below the dial", false, true, true, -45, 45, 270, -45, 315},
      {"fold and clamp inside the range", false, true, true, -45, 45, 30, 30, 30},
      {"clamp without fold: below 0 arrives as 270..360", false, false, true, -90, 90, 300, 90, 90},
      {"offset then clamp compares the unwrapped angle", true, false, true, 0, 370, 350, 370, 10},
  };
  Build();
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One dial serves the whole table, so each row sets every option again; one left out would
    // carry over from the row before.
    dial->m_DoOffsetRotation = c.offset;
    dial->m_OffsetRotation = 30;
    dial->m_LimitBy180 = c.fold;
    dial->m_RotationThreshold = c.clamp;
    dial->minRotation = c.min;
    dial->maxRotation = c.max;
    EXPECT_FLOAT_EQ(dial->DialAngle(c.facing), c.angle);
    dial->transform()->SetEulerAngles({0, 0, c.angle});
    EXPECT_NEAR(Angle(), c.readBack, 1e-3f);
  }
}

TEST_F(RotateByTouchTest, TheClampHoldsTheDialWhileTurned) {
  Build([](RotateByTouchDirectItem* d) {
    d->m_LimitBy180 = true;
    d->m_RotationThreshold = true;
    d->minRotation = -45;
    d->maxRotation = 45;
  });
  Press({1, 0, 0});
  Frame();
  // Straight down is 270, folded to -90 and clamped to -45.
  Move({0, -1, 0});
  Frames(2);
  EXPECT_NEAR(Angle(), 315, 0.01f) << "stopped at -45";
}

TEST_F(RotateByTouchTest, ReleasesAgainstTheGoals) {
  struct Case {
    const char* name;
    float at;
    bool success;
    // Compared only when success is true; the 0 in the rows that miss is a filler.
    float snapped;
  } cases[] = {
      {"at the goal's lower edge", 80, true, 90},
      {"at the goal's upper edge", 100, true, 90},
      {"just outside", 100.5f, false, 0},
      {"in two other goals: the first wins", 180, true, 180},
      {"only in the second other goal", 195, true, 185},
      {"nowhere", 300, false, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    // Sets the angle and reports the release directly, so the edges at 80 and 100 do not depend on
    // the rounding of a finger position.
    dial->transform()->SetEulerAngles({0, 0, c.at});
    rotate->OnEndDrag(dial);
    // A miss must leave m_CurTarget empty; a hit stores the goal whose snap angle the dial then
    // takes, for example 185 for a release at 195.
    EXPECT_EQ(rotate->m_CurTarget.has_value(), c.success);
    if (c.success) { EXPECT_NEAR(Angle(), c.snapped, 1e-3f); }
    Seconds(0.1);
    EXPECT_EQ(ListWentOn(), c.success);
    DestroyAll();
  }
}

TEST_F(RotateByTouchTest, TurningByTouchIntoTheGoalEndsTheStepOnce) {
  std::vector<std::string> order;
  Build({}, [&](RotateByTouchDirectObject* s) {
    s->onDone = [&] { order.push_back("onDone"); };
    s->m_OnDone = [&](bool v) { order.push_back(v ? "m_OnDone true" : "m_OnDone false"); };
  });
  // 85 lies in 80..100, so the dial must jump on to the goal's snap angle 90. Both callbacks have
  // run by the time TurnTo returns, while the list goes on a little later.
  TurnTo(85);
  EXPECT_EQ(order, (std::vector<std::string>{"onDone", "m_OnDone true"}));
  EXPECT_NEAR(Angle(), 90, 1e-3f);
  EXPECT_FALSE(dial->ACTIVE);
  EXPECT_FALSE(ListWentOn());
  Seconds(0.1);
  EXPECT_TRUE(ListWentOn());
  // The step must have taken its handler off the dial, or a later release would still reach a step
  // that has ended.
  EXPECT_EQ(dial->m_OnEndDrag.count(), 0u);
}

TEST_F(RotateByTouchTest, AMissShowsTheRestLookAgainAndTheDialTurnsBack) {
  // Filled in by the step setup below and read after Build, so they are declared out here and
  // captured by reference.
  engine::SpriteRenderer *rest = nullptr, *held = nullptr;
  Build(
      [](RotateByTouchDirectItem* d) {
        d->snapToBaseRot = true;
        d->returnDuration = 0.2f;
      },
      [&](RotateByTouchDirectObject* s) {
        rest = Obj("Rest")->AddComponent<engine::SpriteRenderer>();
        held = Obj("Held")->AddComponent<engine::SpriteRenderer>();
        rest->sprite = held->sprite = engine::Sprite::Placeholder("look");
        held->gameObject()->SetActive(false);
        s->m_Sprite = rest;
        s->m_SpriteOnDrag = held;
      });
  Press({1, 0, 0});
  Frame();
  EXPECT_TRUE(held->gameObject()->activeSelf());
  // This direction is about 287 degrees, outside the goal and both other goals, so the release is
  // a miss.
  Move({0.3f, -1, 0});
  Frames(2);
  Release({0.3f, -1, 0});
  Frame();
  EXPECT_TRUE(rest->gameObject()->activeSelf());
  EXPECT_FALSE(held->gameObject()->activeSelf());
  Seconds(0.5);
  EXPECT_NEAR(Angle(), 0, 0.5f) << "turned back to its rest rotation";
  EXPECT_FALSE(ListWentOn());
}

TEST_F(RotateByTouchTest, SnapOnDoneCancelsTheTurnBackAndWithoutItTheTurnBackRuns) {
  for (bool snap : {true, false}) {
    SCOPED_TRACE(snap);
    Build(
        [](RotateByTouchDirectItem* d) {
          d->snapToBaseRot = true;
          d->returnDuration = 0.2f;
        },
        [&](RotateByTouchDirectObject* s) { s->m_SnapOnDone = snap; });
    // 95 is inside the goal but 5 away from its snap angle, so the three outcomes can be told
    // apart: 90 if snapped, 0 if turned back, 95 if neither happened.
    TurnTo(95);
    // Three times the 0.2 s of the turn back, so one that was not cancelled would have pulled the
    // snapped dial off 90 by now.
    Seconds(0.6);
    EXPECT_TRUE(ListWentOn());
    EXPECT_NEAR(Angle(), snap ? 90 : 0, 0.5f);
    DestroyAll();
  }
}

TEST_F(RotateByTouchTest, EarlyAndRepeatedReports) {
  struct Case {
    const char* name;
    std::function<void()> play;
    int ends;
  } cases[] = {
      {"a release in the goal before the step starts ends nothing", [this] { TurnTo(90); }, 0},
      {"a second success report is ignored",
       [this] {
         list->StartSequence();
         Frame();
         rotate->SetDone();
         rotate->SetDone();
       },
       1},
      {"an endlessly active dial released in the goal again",
       [this] {
         // Keeps the dial ACTIVE after the first success, where it would otherwise be switched
         // off; the second turn can then reach the goal again, yet the step must end only once.
         dial->INFINITY_ACTIVE = true;
         list->StartSequence();
         Frame();
         TurnTo(90);
         TurnTo(90);
         EXPECT_TRUE(dial->ACTIVE);
       },
       1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    taskEnds = 0;
    Build({}, {}, /*start=*/false);
    c.play();
    // Gives the list time to go on, so that an unwanted extra end is counted before the
    // comparison.
    Seconds(0.3);
    EXPECT_EQ(taskEnds, c.ends);
    DestroyAll();
  }
}

TEST_F(RotateByTouchTest, AStepWithoutItsDialSaysSo) {
  // Added bare, without Build, so the goal fields are unset too; only the missing dial's message
  // is counted, and it must come exactly once.
  Obj("Rotate")->AddComponent<RotateByTouchDirectObject>();
  Frame();
  EXPECT_EQ(ErrorCount("field m_RotateItem is not set"), 1);
}

}  // namespace
