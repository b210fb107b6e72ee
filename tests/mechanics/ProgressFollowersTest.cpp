// The hold-progress followers against a hold step of known time: the fade
// (falling, rising, offset, switching itself off), the move to z 0, the
// scale, the animation driven by the step's callbacks, the bar filled to
// the full time with its clock sound stopped, progress 0 left alone, and a
// bar outside a game scene.
#include "engine/audio/AudioClip.h"
#include "engine/core/Serialize.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Slider.h"
#include "mechanics/FadeSpriteByDragProgress.h"
#include "mechanics/HoldProgressSource.h"
#include "mechanics/MoveObjByClickHold.h"
#include "mechanics/MoveObjectByHoldProgress.h"
#include "mechanics/RoundProgressByDragProgress.h"
#include "sequence/PlayAudio.h"
#include "mechanics/RunAnimationByDragProgress.h"
#include "mechanics/ScaleObjectByDragProgress.h"
#include "sequence/ClickObject.h"
#include "TouchTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace followertest {

// A hold step whose held time the test sets.
class ProbeHold : public InteractiveItem, public HoldProgressSource {
  ENGINE_OBJECT(ProbeHold, InteractiveItem)
 public:
  // With totalTime at 4, GetProgress is full at 3.6 s and GetRealProgress at 4 s. percentProgress
  // holds the unclamped quotient of whichever getter ran last.
  float curTime = 0, totalTime = 4, percentProgress = 0;
  std::function<void()> enter, exit;
  // Divides by nine tenths of the total, so the hold counts as full early: 0.9 s gives 0.9 / 3.6 =
  // 0.25, and 4 s gives 1.11, which is returned as 1. totalTime must stay above 0, since it is the
  // divisor.
  float GetProgress() override {
    percentProgress = curTime / (0.9f * totalTime);
    return std::min(percentProgress, 1.f);
  }
  // Measures against the whole time, so 3.6 s gives only 0.9. Which of the two getters a follower
  // reads decides whether it finishes at 3.6 s or at 4 s.
  float GetRealProgress() override {
    percentProgress = curTime / totalTime;
    return std::min(percentProgress, 1.f);
  }
  bool IsHoldActive() const override { return ACTIVE; }
  // Keeps the pair instead of calling it, so that a test can play the pick-up and the release by
  // hand. A second registration replaces the first pair.
  void AssignHoldCallbacks(std::function<void()> e, std::function<void()> x) override {
    enter = std::move(e);
    exit = std::move(x);
  }
};

// A sound action whose start is counted instead of played.
class ProbeClock : public PlayAudio {
  ENGINE_OBJECT(ProbeClock, PlayAudio)
 public:
  int starts = 0;
  // Leaves out the base class's start, so no sound comes from here; a test that needs a running
  // loop starts it through the SoundManager itself.
  void StartTween() override { ++starts; }
  static void Reflect(engine::TypeBuilder<ProbeClock>&) {}
};

ENGINE_REGISTER_IN_PROGRAM(ProbeHold)
ENGINE_REGISTER_IN_PROGRAM(ProbeClock)

}  // namespace followertest

namespace {

using followertest::ProbeClock;
using followertest::ProbeHold;

class ProgressFollowersTest : public touchtest::TouchStepTest {
 protected:
  void SetUp() override {
    TouchStepTest::SetUp();
    hold = Obj("Hold")->AddComponent<ProbeHold>();
    // Running by default with curTime at 0; a test about a stopped step clears ACTIVE itself.
    hold->ACTIVE = true;
  }
  // A follower of type T on an inactive object, set up, then woken.
  template <typename T>
  T* Follower(std::function<void(T*)> setup) {
    GameObject* go = Obj(T::StaticType().name);
    // Switched off before the component is added, so that its wake-up code waits for
    // SetActive(true) and then finds the references that setup filled in.
    go->SetActive(false);
    T* f = go->template AddComponent<T>();
    setup(f);
    go->SetActive(true);
    return f;
  }
  engine::SpriteRenderer* Sprite(const std::string& name) {
    auto* r = Obj(name)->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite::Placeholder(name);
    return r;
  }
  ProbeHold* hold = nullptr;
};

// The alphas follow from GetProgress: 0.9 s is progress 0.25, so falling gives 1 - 0.25 = 0.75,
// rising gives 0.25, and offset 0.2 lifts that to 0.45. At 3.6 s progress is 1, and the follower
// must have switched its own object off.
TEST_F(ProgressFollowersTest, TheFadeTable) {
  struct Case {
    const char* name;
    bool restore;
    float offset, held, alpha;
    bool stillOn;
  } cases[] = {
      {"falling at 0.9 s of 4", false, 0, 0.9f, 0.75f, true},
      {"rising at 0.9 s of 4", true, 0, 0.9f, 0.25f, true},
      {"rising with offset 0.2", true, 0.2f, 0.9f, 0.45f, true},
      {"falling at 3.6 s: 90 % is full", false, 0, 3.6f, 0, false},
      {"rising at 3.6 s", true, 0, 3.6f, 1, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* a = Sprite("A");
    auto* b = Sprite("B");
    auto* f = Follower<FadeSpriteByDragProgress>([&](FadeSpriteByDragProgress* f) {
      f->sprite = a;
      f->m_ListSprite = {b};
      f->dragHold = hold;
      f->isRestore = c.restore;
      f->offset = c.offset;
    });
    // The rows share one hold, so curTime still has the previous row's value up to here; no frame
    // may run before it is set.
    hold->curTime = c.held;
    Frames(3);
    EXPECT_NEAR(a->color.a, c.alpha, 1e-4f);
    EXPECT_NEAR(b->color.a, c.alpha, 1e-4f);
    EXPECT_EQ(f->gameObject()->activeSelf(), c.stillOn);
    for (auto* go : {a->gameObject(), b->gameObject(), f->gameObject()}) engine::Object::DestroyImmediate(go);
  }
}

TEST_F(ProgressFollowersTest, TheMovesGoToZZeroAndOnlyWhileTheStepRuns) {
  GameObject* boat = Obj("Boat");
  boat->transform()->SetPosition({-2, 0, 3});
  GameObject* dock = Obj("Dock");
  dock->transform()->SetPosition({2, 4, 1});
  Follower<MoveObjectByHoldProgress>([&](MoveObjectByHoldProgress* f) {
    f->move_obj = boat;
    f->move_target = dock;
    f->dragHold = hold;
  });
  // 0.45f is exactly half of 0.9f and 4 cancels out, so the quotient is exactly 0.5 and the
  // positions below need no tolerance.
  hold->curTime = 0.45f * 4;  // progress 0.5
  // Stopped while progress is already 0.5, so that only IsHoldActive, and not a progress of 0, can
  // keep the boat in place.
  hold->ACTIVE = false;
  Frames(2);
  EXPECT_EQ(boat->transform()->position(), (Vector3{-2, 0, 3})) << "the step is not running";
  hold->ACTIVE = true;
  Frames(2);
  // Halfway from (-2, 0, 3) to (2, 4, 1) is (0, 2, 2); x and y show the lerp, while z must be 0
  // and not 2.
  EXPECT_EQ(boat->transform()->position(), (Vector3{0, 2, 0}));

  auto* tap = Obj("Tap")->AddComponent<ClickHold>();
  tap->m_TotalTime = 2;
  tap->ACTIVE = true;
  GameObject* roller = Obj("Roller");
  roller->transform()->SetPosition({0, 0, -2});
  auto* m = Follower<MoveObjByClickHold>([&](MoveObjByClickHold* f) {
    f->move_obj = roller;
    f->move_target = dock;
    f->clickHold = tap;
  });
  Frame();  // the hold step starts
  // 1 s of 2 gives progress 0.5 here, without the nine tenths of ProbeHold, which would put x at
  // 1.11 instead of 1.
  tap->m_CurTime = 1;
  Frames(2);
  EXPECT_EQ(roller->transform()->position(), (Vector3{1, 2, 0}));
  m->gameObject()->SetActive(false);
  m->gameObject()->SetActive(true);  // the start is taken again
  // At progress 1 the roller is at the dock's x and y whatever start was taken; z is 0 again, not
  // the dock's 1.
  tap->m_CurTime = 2;
  Frames(2);
  EXPECT_EQ(roller->transform()->position(), (Vector3{2, 4, 0}));
}

TEST_F(ProgressFollowersTest, TheScaleLerpsAndFlattensZ) {
  GameObject* balloon = Obj("Balloon");
  GameObject* twin = Obj("Twin");
  Follower<ScaleObjectByDragProgress>([&](ScaleObjectByDragProgress* f) {
    f->scale_obj = balloon;
    f->list_scale_obj = {twin};
    f->dragHold = hold;
    f->targetScale = {2, 2};
  });
  hold->ACTIVE = false;  // read without the running test
  hold->curTime = 0.5f * 0.9f * 4;
  Frames(2);
  // Progress 0.5 takes 1 to 1.5 on the way to 2. z must be 0 at once, where a lerp from 1 to 0
  // would give 0.5. Unlike the move, the scale follows although the step is not active.
  EXPECT_EQ(balloon->transform()->localScale(), (Vector3{1.5f, 1.5f, 0}));
  EXPECT_EQ(twin->transform()->localScale(), (Vector3{1.5f, 1.5f, 0}));
}

TEST_F(ProgressFollowersTest, ProgressZeroLeavesEveryTargetAlone) {
  auto* a = Sprite("A");
  GameObject* boat = Obj("Boat");
  boat->transform()->SetPosition({-2, 0, 3});
  GameObject* balloon = Obj("Balloon");
  Follower<FadeSpriteByDragProgress>([&](FadeSpriteByDragProgress* f) {
    f->sprite = a;
    f->dragHold = hold;
  });
  Follower<MoveObjectByHoldProgress>([&](MoveObjectByHoldProgress* f) {
    f->move_obj = boat;
    f->move_target = balloon;
    f->dragHold = hold;
  });
  Follower<ScaleObjectByDragProgress>([&](ScaleObjectByDragProgress* f) {
    f->scale_obj = balloon;
    f->dragHold = hold;
  });
  // The hold is active, so progress 0 alone must hold the followers back. The z values tell: any
  // write by the move or the scale would turn the boat's 3 and the balloon's 1 into 0.
  Frames(3);
  EXPECT_FLOAT_EQ(a->color.a, 1);
  EXPECT_EQ(boat->transform()->position(), (Vector3{-2, 0, 3}));
  EXPECT_EQ(balloon->transform()->localScale(), (Vector3{1, 1, 1}));
}

TEST_F(ProgressFollowersTest, TheAnimationPlaysOnlyBetweenPickUpAndRelease) {
  auto* skel = Obj("Painter")->AddComponent<engine::SkeletonAnimation>();
  Follower<RunAnimationByDragProgress>([&](RunAnimationByDragProgress* f) {
    f->m_DragHold = hold;
    f->m_Anim = skel;
    f->anim_name = "paint";
  });
  // No frame runs in this test, so the follower has to stop the animation and register its
  // callbacks while it wakes inside Follower.
  EXPECT_FLOAT_EQ(skel->timeScale, 0) << "stands at its first frame";
  // Fatal on purpose: calling an empty std::function below would throw.
  ASSERT_TRUE(hold->enter && hold->exit) << "the step's callbacks were taken";
  hold->enter();
  EXPECT_FLOAT_EQ(skel->timeScale, 1);
  hold->exit();
  EXPECT_FLOAT_EQ(skel->timeScale, 0);
}

TEST_F(ProgressFollowersTest, TheBarFillsToTheFullTimeAndStopsTheClock) {
  auto* slider = engine::GameObject::CreateUI("Bar")->AddComponent<engine::Slider>();
  auto* clock = Obj("Clock")->AddComponent<ProbeClock>();
  clock->m_Clips = {TestClip("clock_loop")};
  // The clock's loop, as its sound action would have started it.
  game::SoundManager::getInstance()->PlaySound(clock->m_Clips[0], true);
  auto* bar = Follower<RoundProgressByDragProgress>([&](RoundProgressByDragProgress* f) {
    f->Slider = slider;
    f->dragHold = hold;
    f->m_TweenSoundClock = clock;
  });
  EXPECT_EQ(clock->starts, 1);
  hold->curTime = 3.6f;
  Frames(3);
  // 3.6 / 4 = 0.9 shows that the bar reads GetRealProgress; GetProgress would already be 1 and
  // would have switched the bar off.
  EXPECT_NEAR(slider->value, 0.9f, 1e-4f) << "not full at 90 %";
  EXPECT_TRUE(bar->gameObject()->activeSelf());
  EXPECT_EQ(LoopsPlaying(clock->m_Clips[0]), 1);
  hold->curTime = 4;
  Frames(3);
  EXPECT_FLOAT_EQ(slider->value, 1);
  EXPECT_FALSE(bar->gameObject()->activeSelf());
  EXPECT_EQ(LoopsPlaying(clock->m_Clips[0]), 0) << "the clock's loop is stopped";
}

TEST_F(ProgressFollowersTest, TheBarOutsideAGameSceneSkipsTheScenesParts) {
  // A scene left over from another test would send the bar down the path with a scene, so its
  // absence is checked first.
  ASSERT_FALSE(SceneGame::instance);
  // The slider and the clock stay unset as well, so the bar must reach its end without them.
  auto* bar = Follower<RoundProgressByDragProgress>([&](RoundProgressByDragProgress* f) {
    f->dragHold = hold;
    f->m_UsingUI = true;
  });
  hold->curTime = 4;
  Frames(3);
  EXPECT_FALSE(bar->gameObject()->activeSelf()) << "full, and no crash on the way";
}

}  // namespace
