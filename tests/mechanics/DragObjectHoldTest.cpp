// Hold on a target and touch every target, played through injected pointer
// input: hold time over several holds, the progress scale, the release that
// completes, the forced release, early handling before the step starts, the
// cooldown between targets, replaced subscribers, and the shrinking sprite.
#include "engine/audio/AudioClip.h"
#include "engine/core/Serialize.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanics/CutSpriteByDragProgress.h"
#include "mechanics/DragCollider.h"
#include "mechanics/DragColliderTarget.h"
#include "mechanics/DragObjectHold.h"
#include "mechanics/DragStepTestKit.h"
#include "foundation/sound/SoundManager.h"

using namespace game;
using namespace dragtest;

namespace {

// Fixture for the hold step. The item starts at x = -2 and the target lies at x = 2, so a glide
// between these points carries the object from clear of the target onto it.
class DragObjectHoldTest : public DragStepTest {
 protected:
  // Creates the item and the target before the step that refers to them. setup runs after the
  // default fields are assigned, so a test can override them; with startNow false the test itself
  // calls EndBefore() to let the list reach the step.
  DragObjectHold* Build(std::function<void(DragObjectHold*)> setup = {}, bool startNow = true) {
    item = MakeItem<DraggableItem>("Can", {-2, 0, -1});
    target = MakeTarget("Plant", {2, 0, 0});
    return hold = StepUnderTest<DragObjectHold>(
               [&](DragObjectHold* h) {
                 h->m_DragItem = item;
                 h->m_Target = target;
                 // Each call is appended, so comparing the list with a single true checks the
                 // value and the number of calls together.
                 h->OnDone = [this](bool v) { onDoneValues.push_back(v); };
                 if (setup) setup(h);
               },
               startNow);
  }
  DraggableItem* item = nullptr;
  engine::Collider2D* target = nullptr;
  DragObjectHold* hold = nullptr;
  std::vector<bool> onDoneValues;
};

TEST_F(DragObjectHoldTest, HoldTimeAddsUpAndTheNextReleaseCompletes) {
  Build();
  PressAndGlide({-2, 0, 0}, {{2, 0, 0}});
  Seconds(2);
  LetGo({2, 0, 0});
  EXPECT_NEAR(hold->curTime, 2, 0.1f);
  EXPECT_FALSE(ListWentOn()) << "half the time";
  PressAndGlide({2, 0, 0}, {{2.1f, 0, 0}});
  // The time from the first hold is kept: 2 s + 1.3 s = 3.3 s, below 3.6 s. The next 0.4 s brings
  // about 3.7 s, where GetProgress() is already 1 while GetRealProgress() is still short of it.
  Seconds(1.3);
  EXPECT_LT(hold->GetProgress(), 1) << "below 3.6 s of hold";
  Seconds(0.4);
  EXPECT_FLOAT_EQ(hold->GetProgress(), 1) << "from 3.6 s on";
  EXPECT_LT(hold->GetRealProgress(), 1);
  Seconds(1);
  // Another second takes the total to about 4.7 s, beyond the full time, yet the object is still
  // held and the list must not move on.
  EXPECT_GE(hold->curTime, hold->totalTime);
  EXPECT_FALSE(ListWentOn()) << "holding longer does not end the step";
  // Off the target before letting go: where the release happens does not matter.
  PressAndGlide({2.1f, 0, 0}, {{-2, 3, 0}});
  EXPECT_FALSE(ListWentOn());
  LetGo({-2, 3, 0});
  EXPECT_TRUE(ListWentOn()) << "ends at once";
  EXPECT_EQ(onDoneValues, std::vector<bool>{true});
  EXPECT_FALSE(hold->gameObject()->activeSelf()) << "the step's object is switched off";
  EXPECT_EQ(reports, 1);
}

TEST_F(DragObjectHoldTest, WithReleaseOnDoneTheObjectIsLetGoWhenTheTimeIsReached) {
  Build([](DragObjectHold* h) {
    h->m_ReleaseOnDone = true;
    h->totalTime = 1;
  });
  PressAndGlide({-2, 0, 0}, {{2, 0, 0}});
  // At 0.8 s the object is still short of the 1 s set above; the next 0.3 s crosses it. No LetGo
  // follows, so the end of the drag can come from the step alone.
  Seconds(0.8);
  EXPECT_TRUE(item->IS_DRAGGING);
  Seconds(0.3);
  EXPECT_FALSE(item->IS_DRAGGING) << "released by force";
  EXPECT_TRUE(ListWentOn());
  // The margin allows for the last step overshooting 1 s a little. It also shows that the clock
  // stopped there, although the test ran on for longer.
  EXPECT_NEAR(hold->curTime, 1, 0.03f) << "at the first physics step at or after the time";
}

TEST_F(DragObjectHoldTest, AHoldBeforeTheStartCountsButALetGoStopsTheClock) {
  Build({}, false);
  EXPECT_TRUE(item->ACTIVE) << "draggable before the step list reaches the step";
  PressAndGlide({-2, 0, 0}, {{2, 0, 0}});
  Seconds(1);
  LetGo({2, 0, 0});
  // Remembered so that the wait below can be compared exactly. Those 4 s would fill the whole hold
  // if the clock kept running on a released object.
  float held = hold->curTime;
  EXPECT_NEAR(held, 1, 0.1f) << "the time held counts";
  Seconds(4);
  EXPECT_FLOAT_EQ(hold->curTime, held) << "lying on the target is not holding it";
  EndBefore();
  // The tap adds a frame or so to the second already held, far from the full time, so this release
  // must leave the step open.
  Press({2, 0, 0});
  Frame();
  LetGo({2, 0, 0});
  EXPECT_FALSE(ListWentOn()) << "one tap does not finish the hold";
}

TEST_F(DragObjectHoldTest, TheFirstHoldActionsRunOnceAndTheLoopFollowsTheTarget) {
  seqtest::ProbeAction* first = nullptr;
  GameObject* h = Holder("FirstHold", &first);
  // A silent clip long enough to be heard looping for the whole test.
  auto clip = engine::AudioClip::Create("hold_loop", 30 * 8000, 1, 8000);
  Build([&](DragObjectHold* d) {
    d->m_TweenOnFirstHold = {first};
    d->m_Audio = clip;
  });
  // Loop sources of the sound manager playing the step's clip.
  auto looping = [&] {
    // Counting by clip leaves out loops that play other sounds. Without a sound manager the count
    // is 0, which makes the check for 1 below fail instead of crash.
    int n = 0;
    if (auto* sm = game::SoundManager::Instance())
      for (auto& src : sm->loopAudioSources)
        if (src && src->clip == clip && src->isPlaying()) ++n;
    return n;
  };
  Press({-2, 0, 0});  // picked up off the target: no loop yet
  Frame();
  Frames(3);
  EXPECT_EQ(looping(), 0);
  PressAndGlide({-2, 0, 0}, {{2, 0, 0}});
  EXPECT_EQ(looping(), 1) << "entering while dragged starts it";
  PressAndGlide({2, 0, 0}, {{2, 3, 0}});
  EXPECT_EQ(looping(), 0) << "leaving stops it";
  LetGo({2, 3, 0});
  // A second entry onto the target. It may start the loop again, but the first-hold actions must
  // not play a second time, which the count at the end checks.
  PressAndGlide({2, 3, 0}, {{2, 0, 0}});
  LetGo({2, 0, 0});
  Frames(2);
  EXPECT_EQ(first->plays, 1) << "started once";
  engine::Object::DestroyImmediate(h);
}

// Touch every target.
class DragColliderTest : public DragStepTest {
 protected:
  // Puts the brush below target A and the two targets 4 units apart, with the cooldown chosen by
  // the test.
  DragCollider* Build(float cooldown) {
    item = MakeItem<DraggableItem>("Brush", {-2, -3, -1});
    a = MakeSlot<DragColliderTarget>("A", {-2, 0, 0});
    b = MakeSlot<DragColliderTarget>("B", {2, 0, 0});
    // These three subscribers are added before the step is built. If the step merely added its own
    // callbacks, others would rise during the drags; it staying 0 shows that they were replaced.
    item->m_OnStartDrag.Add([this](DraggableItem*) { ++others; });
    item->m_OnEndDrag.Add([this](DraggableItem*) { ++others; });
    item->m_OnTriggerEnter.Add([this](engine::Collider2D*) { ++others; });
    return step = StepUnderTest<DragCollider>([&](DragCollider* d) {
             d->m_DragItem = item;
             d->m_ListTarget = {a, b};
             d->m_CooldownAfterTriggerCollider = cooldown;
           });
  }
  DraggableItem* item = nullptr;
  DragColliderTarget *a = nullptr, *b = nullptr;
  DragCollider* step = nullptr;
  int others = 0;
};

// Both cases use a cooldown of 1 s and differ in the wait on A: 0.2 s leaves the glide to B inside
// it, 1.2 s lets it run out first.
TEST_F(DragColliderTest, ACooldownIgnoresTheNextTargetForItsLength) {
  struct Case {
    const char* name;
    double waitOnA;
    bool bActive;
  } cases[] = {{"B inside the cooldown", 0.2, false}, {"B after the cooldown", 1.2, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    reports = others = 0;
    Build(1);
    PressAndGlide({-2, -3, 0}, {{-2, 0, 0}});
    EXPECT_TRUE(a->IS_ACTIVE);
    Seconds(c.waitOnA);
    PressAndGlide({-2, 0, 0}, {{2, 0, 0}});
    // In the first case the brush now lies on B, but that touch fell inside the cooldown and was
    // dropped.
    EXPECT_EQ(b->IS_ACTIVE, c.bActive);
    LetGo({2, 0, 0});
    EXPECT_EQ(ListWentOn(), c.bActive) << "the release after the last target ends the step";
    if (!c.bActive) {
      // Lets the rest of the cooldown pass. The brush is already on B, so the next drag goes up to
      // y = 3 and back to produce a fresh entry.
      Seconds(1);
      PressAndGlide({2, 0, 0}, {{2, 3, 0}, {2, 0, 0}});
      EXPECT_TRUE(b->IS_ACTIVE) << "touched again after the cooldown";
      // Carries the brush away from both targets before the release, to show that the end does not
      // depend on where it is let go.
      PressAndGlide({2, 0, 0}, {{0, -3, 0}});
      LetGo({0, -3, 0});
      EXPECT_TRUE(ListWentOn()) << "wherever the object is released";
    }
    EXPECT_EQ(others, 0) << "the item's other subscribers were dropped";
    EXPECT_EQ(reports, 1);
    // The next case builds its own item, targets and list at the same positions; old colliders
    // left there could be touched by its drags.
    for (auto* go : {item->gameObject(), a->gameObject(), b->gameObject(), list->gameObject()})
      engine::Object::DestroyImmediate(go);
  }
}

TEST_F(DragColliderTest, AReleaseBeforeEveryTargetIsTouchedDoesNotEnd) {
  // With no cooldown, B may be touched straight after A, so the result rests on the touches and
  // releases alone.
  Build(0);
  PressAndGlide({-2, -3, 0}, {{-2, 0, 0}});
  LetGo({-2, 0, 0});
  EXPECT_FALSE(ListWentOn());
  EXPECT_FALSE(step->m_TaskDone);
  // A was touched in the first drag, so reaching B completes the set across two drags. The path
  // then goes back to A, and m_TaskDone has to survive leaving B.
  PressAndGlide({-2, 0, 0}, {{2, 0, 0}, {-2, 0, 0}});
  EXPECT_TRUE(step->m_TaskDone) << "leaving a target does not undo it";
  LetGo({-2, 0, 0});
  EXPECT_TRUE(ListWentOn());
  EXPECT_FALSE(item->ACTIVE);
  // The item was switched off at the end, so pressing and releasing at its position must not reach
  // the step again.
  Press({-2, 0, 0});
  Frame();
  LetGo({-2, 0, 0});
  EXPECT_EQ(reports, 1) << "a later release ends nothing again";
}

TEST_F(DragObjectHoldTest, TheSpriteShrinksAFixedAmountEveryFrameOnceTheHoldBegan) {
  Build();
  auto* r = Obj("Bar")->AddComponent<engine::SpriteRenderer>();
  r->drawMode = engine::SpriteDrawMode::Sliced;
  // With a cut of 0.01 per frame, a width of 0.05 is used up after about 5 frames; the 10 frames
  // run below leave room to see whether the shrinking stops.
  r->size = {0.05f, 1};
  auto* cut = r->gameObject()->AddComponent<CutSpriteByDragProgress>();
  cut->sprite = r;
  cut->dragHold = hold;
  cut->cutAmount = {0.01f, 0};
  // Five frames would be enough to use up the width, so an unchanged size proves that nothing is
  // cut before the first hold.
  Frames(5);
  EXPECT_FLOAT_EQ(r->size.x, 0.05f) << "no hold yet";
  PressAndGlide({-2, 0, 0}, {{2, 0, 0}});
  LetGo({2, 0, 0});  // the hold pauses; the shrink goes on
  Frames(10);
  EXPECT_LE(r->size.x, 0);
  // Rounding can leave a tiny positive width after five cuts, and one more cut then goes below 0.
  // The result may therefore be negative, but by less than one cut of 0.01.
  EXPECT_GT(r->size.x, -0.01f) << "stops once the side reaches 0";
  EXPECT_FLOAT_EQ(r->size.y, 1);
}

}  // namespace
