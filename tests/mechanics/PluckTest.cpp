// The pluck step played through injected pointer input: the stretch and
// twist that complete it, twist made before the start, the success order
// and delayed end, the press feedback ended at success, the turn back,
// the snap on done, and the early and repeated reports.
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "mechanics/PluckItem.h"
#include "mechanics/PluckObject.h"
#include "TouchTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

// Build makes the weed and a step list holding the pluck step; the tests then press, move and
// circle around the origin and read both the item's measures and the list's progress. The stretch
// is the finger's distance from the weed's centre less that at the press, and the twist is the
// angle swept around it; either one can complete the step. Tests that build with start false hold
// the list back until StartSequence is called.
class PluckTest : public touchtest::TouchStepTest {
 protected:
  // A 1 x 1 weed at the origin (rest scale 1, sorting order 5) with a 2.6
  // wide collider, and a pluck step on it.
  void Build(std::function<void(PluckItem*)> item = {}, std::function<void(PluckObject*)> step = {}, bool start = true) {
    GameObject* go = Obj("Weed");
    // Switched off while it is put together, so the item wakes with its sprites and the test's
    // settings in place.
    go->SetActive(false);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite::Placeholder("weed", 100, 100);
    r->sortingOrder = 5;
    // The collider reaches 1.3 from the centre, so presses at distance 1 land on it although the
    // sprite ends at 0.5.
    go->AddComponent<engine::BoxCollider2D>()->size = {2.6f, 2.6f};
    weed = go->AddComponent<PluckItem>();
    weed->m_ListSpriteRender = {r};
    if (item) item(weed);
    go->SetActive(true);
    pluck = StepInList<PluckObject>(
        [&](PluckObject* p) {
          p->m_PluckItem = weed;
          GameObject* holder = Obj("OnDone", p->gameObject());
          onDoneAction = Add<ProbeAction>(holder, "OnDoneAction");
          p->ActionsOnDoneHolder = holder;
          if (step) step(p);
        },
        start);
  }
  float ScaleX() const { return weed->transform()->localScale().x; }

  PluckItem* weed = nullptr;
  PluckObject* pluck = nullptr;
  ProbeAction* onDoneAction = nullptr;
};

TEST_F(PluckTest, TheStretchFollowsTheFingerAndCompletesAtTheStepsDistance) {
  struct Case {
    const char* name;
    Vector3 to;
    // The scale is 1 + stretch / 3: a finger going from 1 to 2.5 stretches by 1.5 and gives 1.5.
    // Moving closer gives a negative difference, which counts as 0.
    float scaleX, stretch;
    bool success;
  } cases[] = {
      {"1.5 farther: halfway to maxScale", {2.5f, 0, 0}, 1.5f, 1.5f, false},
      {"closer than at the press: the rest scale", {0.4f, 0, 0}, 1, 0, false},
      {"just past 3 farther: done", {4.05f, 0, 0}, 2, 3.05f, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    Press({1, 0, 0});
    Frame();
    // At 0.305 a frame the last case stands at 2.745 after nine moves, so it completes on the
    // tenth and the stretch read below is the full 3.05.
    for (int f = 1; f <= 10; ++f) {
      Move(Vector3{1, 0, 0} + (c.to - Vector3{1, 0, 0}) * (f / 10.f));
      Frame();
    }
    EXPECT_NEAR(weed->distanceStretch, c.stretch, 1e-3f);
    // After a success the item may already be back at its rest scale, so the stretched scale is
    // checked in the other cases alone.
    if (!c.success) { EXPECT_NEAR(ScaleX(), c.scaleX, 1e-3f); }
    Seconds(0.1);
    EXPECT_EQ(ListWentOn(), c.success);
    if (c.success) { EXPECT_NEAR(ScaleX(), 1, 1e-4f) << "snapped back to its rest scale"; }
    Release(c.to);
    Frame();
    EXPECT_NEAR(ScaleX(), 1, 1e-4f);
    // The weed stands outside the list's stage, so both roots have to be destroyed.
    for (auto* go : {weed->gameObject(), list->gameObject()->transform()->parent()->gameObject()})
      engine::Object::DestroyImmediate(go);
  }
}

TEST_F(PluckTest, ThePullFollowsThePressWithoutAnUpperLimit) {
  // The step's own distance is raised far out of reach, so that success does not cut the pull
  // short.
  Build({}, [](PluckObject* p) { p->maxDistance = 100; });
  Press({1, 0, 0});
  Frame();
  for (float x = 1.5f; x <= 6.01f; x += 0.5f) {
    Move({x, 0, 0});
    Frame();
  }
  EXPECT_NEAR(ScaleX(), 1 + 5.f / 3.f, 1e-3f) << "past the item's maxDistance it keeps growing";
  EXPECT_NEAR(weed->transform()->eulerAngles().z, 0, 1e-3f) << "faces the finger";
  Move({0, 3, 0});
  Frame();
  EXPECT_NEAR(weed->transform()->eulerAngles().z, 90, 1e-2f);
}

TEST_F(PluckTest, TwistAddsUpOverPressesAndCountsFromBeforeTheStart) {
  Build({}, {}, /*start=*/false);
  Press({1, 0, 0});
  Frame();
  // The circle keeps the distance of the press, so the stretch stays 0 and twist alone can
  // complete the step.
  Circle({0, 0, 0}, 1, 0, 720);  // two turns before the step starts
  Release({1, 0, 0});
  Frame();
  EXPECT_NEAR(weed->zValue, 720, 0.5f);
  list->StartSequence();
  Frame();
  Press({1, 0, 0});
  Frame();
  // The sweep counts by its size, not its sign: 720 + 720 gives 1440, and the last 90 degrees
  // bring it to 1530, past 1500.
  Circle({0, 0, 0}, 1, 0, -720);  // back and forth counts too
  Release({1, 0, 0});
  Frame();
  Seconds(0.2);
  EXPECT_NEAR(weed->zValue, 1440, 1);
  EXPECT_FALSE(ListWentOn()) << "four turns are short of 1500 degrees";
  Press({1, 0, 0});
  Frame();
  Circle({0, 0, 0}, 1, 0, 90);
  Seconds(0.1);
  EXPECT_TRUE(ListWentOn());
  EXPECT_TRUE(pluck->IsDone());
}

TEST_F(PluckTest, SuccessReportsInOrderThenTheListGoesOnInScaledTime) {
  std::vector<std::string> order;
  int otherSubscriber = 0;
  Build([&](PluckItem* i) { i->INFINITY_ACTIVE = true; },
        [&](PluckObject* p) {
          p->onDone = [&] { order.push_back("onDone"); };
          p->m_OnDone = [&](bool v) { order.push_back(v ? "m_OnDone true" : "m_OnDone false"); };
        });
  weed->m_OnStartDrag.Add([&](PluckItem*) { ++otherSubscriber; });
  Press({1, 0, 0});
  Frame();
  Move({4.2f, 0, 0});
  Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"onDone", "m_OnDone true"}));
  EXPECT_FALSE(weed->ACTIVE) << "inactive after success even with INFINITY_ACTIVE";
  EXPECT_EQ(weed->m_OnUpdatePosition.count(), 0u);
  EXPECT_EQ(weed->m_OnStartDrag.count(), 1u) << "only the step's own handlers left";
  // timeScale is global, so it has to go back to 1 below, both for this list to go on and for the
  // tests that follow.
  engine::Time::timeScale = 0;
  Seconds(1);
  EXPECT_FALSE(ListWentOn()) << "the end waits in scaled time";
  engine::Time::timeScale = 1;
  Seconds(0.1);
  EXPECT_TRUE(ListWentOn());
  EXPECT_EQ(onDoneAction->plays, 1);
  EXPECT_EQ(otherSubscriber, 1);
}

TEST_F(PluckTest, SuccessEndsTheFeedbackOfThePressStillHeld) {
  engine::ParticleSystem* dust = nullptr;
  GameObject* glow = nullptr;
  std::shared_ptr<engine::AudioClip> loop;
  Build([&](PluckItem* i) {
    dust = Obj("Dust", i->gameObject())->AddComponent<engine::ParticleSystem>();
    i->particle = dust;
    i->playParticle = true;
    i->isVibrationWhileActive = true;
    glow = Obj("Glow", i->gameObject());
    i->m_ListObjFXOnDrag = {glow};
    i->m_Audio = TestClip("pluck_loop");
    loop = i->m_Audio;
  });
  Press({1, 0, 0});
  Frame();
  Move({1.5f, 0, 0});
  Frames(3);
  // The feedback has to be seen running first; otherwise the checks after the success would pass
  // without it ever having started.
  ASSERT_TRUE(dust->isPlaying());
  ASSERT_TRUE(Vibrating()) << "the repeating pulse runs while held";
  ASSERT_EQ(LoopsPlaying(loop), 1) << "the loop sound plays while held";
  ASSERT_EQ(weed->m_ListSpriteRender[0]->sortingOrder, 105);
  Move({4.5f, 0, 0});
  Frame();
  ASSERT_TRUE(pluck->m_PluckItem && !weed->ACTIVE);
  Frames(20);
  EXPECT_FALSE(dust->isPlaying());
  EXPECT_EQ(weed->m_ListSpriteRender[0]->sortingOrder, 5);
  EXPECT_EQ(glow->transform()->localScale(), (Vector3{0, 0, 0}));
  EXPECT_FALSE(Vibrating()) << "the repeating pulse was stopped";
  EXPECT_EQ(LoopsPlaying(loop), 0) << "the loop sound was stopped";
  // The finger stayed down through the success, so this release reaches an inactive item, after
  // which no drag may remain marked.
  Release({4.5f, 0, 0});
  Frame();
  EXPECT_FALSE(weed->IS_DRAGGING);
}

TEST_F(PluckTest, WithoutSnapOnDoneTheItemKeepsItsSuccessPose) {
  Build({}, [](PluckObject* p) { p->m_SnapOnDone = false; });
  Press({1, 0, 0});
  Frame();
  // The finger ends 4 from the centre, a stretch of 3, and a quarter turn round, so the kept pose
  // shows in both scale and angle.
  Move({0, 4, 0});
  Frame();
  EXPECT_GT(ScaleX(), 1.9f);
  EXPECT_NEAR(weed->transform()->eulerAngles().z, 90, 0.01f);
  Seconds(0.2);
  EXPECT_TRUE(ListWentOn());
  EXPECT_GT(ScaleX(), 1.9f);
}

TEST_F(PluckTest, TheTurnBackWaitsCanBeCancelledAndKeepsTheLiftUntilItEnds) {
  Build([](PluckItem* i) {
    i->snapToBaseRot = true;
    // The pauses below are timed against these values: 0.3 s after a release falls in the wait,
    // 0.6 s falls in the turn between 0.5 and 0.8 s, and 1 s is past both.
    i->m_WaitTimeToSnapBaseRot = 0.5f;
    i->returnDuration = 0.3f;
  });
  auto order = [&] { return weed->m_ListSpriteRender[0]->sortingOrder; };
  Press({1, 0, 0});
  Frame();
  Move({0, 1, 0});
  Frames(2);
  Release({0, 1, 0});
  Frame();
  Seconds(0.3);
  EXPECT_EQ(order(), 105) << "lifted while waiting";
  Press({0, 1, 0});  // cancels the wait
  Frame();
  Seconds(1);
  EXPECT_NEAR(weed->transform()->eulerAngles().z, 90, 0.01f) << "held: no turn back";
  Release({0, 1, 0});
  Frame();
  Seconds(0.6);
  EXPECT_TRUE(weed->m_IsRotatingToSnapAngle);
  Press({0, 1, 0});  // cancels the turn itself
  Frame();
  EXPECT_FALSE(weed->m_IsRotatingToSnapAngle);
  Release({0, 1, 0});
  Frame();
  Seconds(1);
  EXPECT_NEAR(weed->transform()->rotation().eulerAngles().z, 0, 0.5f) << "back at its rest rotation";
  EXPECT_EQ(order(), 5) << "restored when the turn back completed";
}

TEST_F(PluckTest, WithoutTurnBackTheReleaseRestoresTheLiftAtOnce) {
  Build();
  Press({1, 0, 0});
  Frame();
  EXPECT_EQ(weed->m_ListSpriteRender[0]->sortingOrder, 105);
  Release({1, 0, 0});
  Frame();
  EXPECT_EQ(weed->m_ListSpriteRender[0]->sortingOrder, 5);
  EXPECT_FLOAT_EQ(weed->GetProgress(2), 0);
}

TEST_F(PluckTest, EarlyAndRepeatedReports) {
  struct Case {
    const char* name;
    // Each play gets a built but unstarted list and either starts it itself or leaves it so.
    std::function<void()> play;
    int ends;
  } cases[] = {
      {"a full pull before the step starts ends nothing",
       [this] {
         Press({1, 0, 0});
         Frame();
         Move({4.5f, 0, 0});
         Frames(2);
         Release({4.5f, 0, 0});
         Frame();
       },
       0},
      {"a second success report is ignored",
       [this] {
         list->StartSequence();
         Frame();
         pluck->SetDone();
         pluck->SetDone();
       },
       1},
      {"pulling again after the success does nothing",
       [this] {
         list->StartSequence();
         Frame();
         Press({1, 0, 0});
         Frame();
         Move({4.5f, 0, 0});
         Frame();
         Release({4.5f, 0, 0});
         Frame();
         Press({1, 0, 0});
         Frame();
         Move({4.5f, 1, 0});
         Frame();
       },
       1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    taskEnds = 0;
    Build({}, {}, /*start=*/false);
    c.play();
    // The end comes with a delay after the success, so the count is read once that has passed.
    Seconds(0.3);
    EXPECT_EQ(taskEnds, c.ends);
    for (auto* go : {weed->gameObject(), list->gameObject()->transform()->parent()->gameObject()})
      engine::Object::DestroyImmediate(go);
  }
}

TEST_F(PluckTest, AStepWithoutItsItemSaysSo) {
  Obj("Pluck")->AddComponent<PluckObject>();
  // The missing item has to be reported within the object's first frame, and just once.
  Frame();
  EXPECT_EQ(ErrorCount("field m_PluckItem is not set"), 1);
}

}  // namespace
