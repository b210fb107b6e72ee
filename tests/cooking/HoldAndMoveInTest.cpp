// Moving an item inside a zone, played through injected pointer input: the
// time moved fills the progress across entries, holding still adds nothing,
// the end comes on the release (or at once when forced), it comes once, and
// the time counted does not depend on the frame rate.
#include <cmath>

#include "cooking/CookingProgress.h"
#include "cooking/HoldAndMoveIn.h"
#include "support/SequenceTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

class HoldAndMoveInTest : public SequenceTest {
 protected:
  // The item at (-4, 0), the zone (3 x 3) at the origin, a step: the hold
  // step, then a probe that shows when the list went on.
  void Build(std::function<void(HoldAndMoveIn*)> setup = {}) {
    item = MakeDraggable("Salt", {-4, 0, -1}, [](DraggableItem* i) { i->forceInScreen = false; });
    zone = MakeTarget("Pot", {0, 0, 0}, 3);
    GameObject* stage = Obj("Stage");
    step = Add<TweenStep>(stage, "Step");
    GameObject* go = Obj("Hold", step->gameObject());
    go->SetActive(false);
    hold = go->AddComponent<HoldAndMoveIn>();
    hold->m_Dragitem = item;
    hold->m_DragCollider = zone;
    onProgress = Add<ProbeAction>(go, "OnProgress");
    hold->m_ListTweenOnDoneProgress = {onProgress};
    if (setup) setup(hold);
    go->SetActive(true);
    hold->onDone = [this](InteractiveItem*) { ++ends; };
    next = Add<ProbeAction>(step->gameObject(), "Next");
    step->LoadListTween();
    step->StartSequence();
    Frames(2);
  }
  // Picks the item up and carries it to the zone's centre.
  void PickUpIntoZone(float dt = kFrame) {
    Press({-4, 0, 0});
    Frame(dt);
    for (int i = 1; i <= 10; ++i) {
      Move({-4 + 0.4f * static_cast<float>(i), 0, 0});
      Frame(dt);
    }
  }
  // Moves the held item back and forth across the zone's centre at `speed`
  // units per second for `seconds`, frame by frame.
  void Wiggle(double seconds, float speed = 3, float dt = kFrame) {
    double t = 0;
    while (t < seconds - 1e-9) {
      t += dt;
      float phase = std::fmod(static_cast<float>(t) * speed, 2.f);  // 0..2 units of path
      float x = phase < 1 ? phase - 0.5f : 1.5f - phase;
      Move({x, 0, 0});
      Frame(dt);
    }
  }
  float Progress() const { return hold->m_CookingProgress->GetProgress(); }

  DraggableItem* item = nullptr;
  engine::Collider2D* zone = nullptr;
  TweenStep* step = nullptr;
  HoldAndMoveIn* hold = nullptr;
  ProbeAction *onProgress = nullptr, *next = nullptr;
  int ends = 0;
};

TEST_F(HoldAndMoveInTest, MovingInTheZoneFillsTheProgressAndTheReleaseEnds) {
  Build();
  PickUpIntoZone();
  EXPECT_TRUE(hold->m_InDragZone);
  Wiggle(1.0);
  EXPECT_NEAR(hold->m_CurrentProgress, 1.0f, 0.05f);
  EXPECT_NEAR(Progress(), 0.5f, 0.03f);
  Wiggle(1.1);
  EXPECT_TRUE(hold->IsDone());
  EXPECT_FLOAT_EQ(Progress(), 1);
  EXPECT_EQ(onProgress->startFrame != -1, true) << "the done actions start when the progress completes";
  Frames(5);
  EXPECT_EQ(ends, 0) << "the step waits for the release";
  EXPECT_EQ(next->startFrame, -1);
  Release({0, 0, 0});
  Frames(2);
  EXPECT_EQ(ends, 1);
  EXPECT_NE(next->startFrame, -1) << "the list goes on";
}

TEST_F(HoldAndMoveInTest, HoldingStillAddsNothingAndAReleaseBeforeTheEndEndsNothing) {
  Build();
  PickUpIntoZone();
  Frames(3);
  float arrived = hold->m_CurrentProgress;  // the last moves of the way in
  EXPECT_LT(arrived, 0.1f);
  Seconds(1.0);  // held still in the zone
  EXPECT_FLOAT_EQ(hold->m_CurrentProgress, arrived);
  Wiggle(0.5);
  Release({0, 0, 0});
  Frames(3);
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(hold->IsDone());
  EXPECT_TRUE(hold->ACTIVE) << "the player can pick it up again";
}

TEST_F(HoldAndMoveInTest, TheTimeMovedAddsUpAcrossEntries) {
  Build();
  PickUpIntoZone();
  Wiggle(1.0);
  // Out of the zone and moving there: nothing counts.
  for (int i = 1; i <= 20; ++i) {
    Move({3 + 0.05f * static_cast<float>(i % 10), 3, 0});
    Frame();
  }
  EXPECT_FALSE(hold->m_InDragZone);
  float before = hold->m_CurrentProgress;
  Seconds(0.5);
  EXPECT_FLOAT_EQ(hold->m_CurrentProgress, before);
  Move({0, 0, 0});
  Frames(3);
  Wiggle(1.05);
  EXPECT_TRUE(hold->IsDone()) << before << " s, then one more second";
}

TEST_F(HoldAndMoveInTest, ExactlyTheThresholdSpeedCounts) {
  // One physics step per frame: the item moves exactly m_DragThreshold
  // units per second.
  for (float speed : {1.0f, 0.9f}) {
    SCOPED_TRACE(speed);
    Build();
    const float dt = engine::Time::fixedDeltaTime;
    hold->OnDragTriggerEnter(zone);
    for (int i = 1; i <= 25; ++i) {
      item->transform()->SetPosition({-1 + speed * dt * static_cast<float>(i), 0, -1});
      Frame(dt);
    }
    if (speed >= 1)
      EXPECT_NEAR(hold->m_CurrentProgress, 24 * dt, dt * 1.01f);
    else
      EXPECT_FLOAT_EQ(hold->m_CurrentProgress, 0);
    for (GameObject* go : {item->gameObject(), zone->gameObject(), step->gameObject()->transform()->parent()->gameObject()})
      engine::Object::DestroyImmediate(go);
  }
}

TEST_F(HoldAndMoveInTest, ForcedDoneEndsWhileTheItemIsHeld) {
  Build([](HoldAndMoveIn* h) {
    h->m_ForceDoneByProgress = true;
    h->m_ProgressTime = 1;
  });
  PickUpIntoZone();
  Wiggle(1.1);
  EXPECT_EQ(ends, 1);
  Frames(2);
  EXPECT_NE(next->startFrame, -1);
  Release({0, 0, 0});
  Frames(2);
  EXPECT_EQ(ends, 1) << "the release after the end does not end it again";
}

TEST_F(HoldAndMoveInTest, FindsOrAddsItsProgress) {
  // None assigned and none on the object: one is added.
  Build();
  ASSERT_TRUE(hold->m_CookingProgress);
  EXPECT_EQ(hold->m_CookingProgress->gameObject(), hold->gameObject());
  // One on the object is taken.
  GameObject* go = Obj("Hold2");
  go->SetActive(false);
  auto* own = go->AddComponent<CookingProgress>();
  auto* h = go->AddComponent<HoldAndMoveIn>();
  go->SetActive(true);
  EXPECT_EQ(h->m_CookingProgress.get(), own);
  EXPECT_EQ(go->GetComponents<CookingProgress>().size(), 1u);
}

TEST_F(HoldAndMoveInTest, TheTimeCountedDoesNotDependOnTheFrameRate) {
  for (float fps : {30.f, 60.f, 120.f}) {
    SCOPED_TRACE(fps);
    Build([](HoldAndMoveIn* h) { h->m_ProgressTime = 10; });
    PickUpIntoZone(1 / fps);
    float before = hold->m_CurrentProgress;
    Wiggle(1.5, 3, 1 / fps);
    EXPECT_NEAR(hold->m_CurrentProgress - before, 1.5f, 0.06f);
    Release({0, 0, 0});
    Frame(1 / fps);
    for (GameObject* g : {item->gameObject(), zone->gameObject(), step->gameObject()->transform()->parent()->gameObject()})
      engine::Object::DestroyImmediate(g);
  }
}

}  // namespace
