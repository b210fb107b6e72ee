// Loops, control calls and kills of single tweens.
#include "TweenTestSupport.h"
#include "engine/core/GameObject.h"

namespace tweentest {
namespace {

// Drives single tweens through loops, control calls, kills, relative and from settings, and the
// loss of their target. Most tests start a linear tween on the fixture's shared value, advance
// frames of 0.25 s and compare the value with the one worked out for that time. Callback counters
// show that steps, completions and kills fire the right number of times. Two tables feed the
// parameterised tests, one for loop types and one for kills.
struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  // Values after 2, 4, 6, ... frames of 0.25 s (every 0.5 s) of a linear
  // 0 -> 10 tween of 1 s.
  std::vector<float> values;
  int stepCompletes;  // after the last sample
};

class TweenLoopTableTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTableTest, ValuesAtAndBetweenLoopBoundaries) {
  const LoopCase& c = GetParam();
  int steps = 0;
  FloatTween(10, 1).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
  // Samples fall at 0.5 s, 1 s and so on, so every second one is on a loop boundary. The finite
  // cases take a seventh sample at 3.5 s, after the end at 3 s, to show that the final value
  // stays.
  for (size_t i = 0; i < c.values.size(); ++i) {
    Frames(2);
    EXPECT_NEAR(value, c.values[i], 1e-4f) << c.name << " at " << (i + 1) * 0.5f << " s";
  }
  EXPECT_EQ(steps, c.stepCompletes) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoopTableTest,
    ::testing::Values(
        // On a boundary a restart shows the next loop's start; the last
        // loop ends on its end value.
        LoopCase{"restart", LoopType::Restart, 3, {5, 0, 5, 0, 5, 10, 10}, 3},
        LoopCase{"yoyo", LoopType::Yoyo, 3, {5, 10, 5, 0, 5, 10, 10}, 3},
        LoopCase{"incremental", LoopType::Incremental, 3, {5, 10, 15, 20, 25, 30, 30}, 3},
        LoopCase{"endless yoyo", LoopType::Yoyo, -1, {5, 10, 5, 0, 5, 10, 5, 0}, 4},
        LoopCase{"endless incremental", LoopType::Incremental, -1, {5, 10, 15, 20, 25, 30, 35}, 3}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

TEST_F(TweenTest, LargeFrameCrossingSeveralLoopsFiresEveryStep) {
  int steps = 0;
  FloatTween(10, 0.1f).SetLoops(5, LoopType::Incremental).OnStepComplete([&] { ++steps; });
  Frames(1);  // 0.25 s: two loops done, halfway through the third
  EXPECT_EQ(steps, 2);
  // Incremental adds the full 10 for each finished loop: 2 * 10 + 5 = 25.
  EXPECT_NEAR(value, 25, 1e-3f);
}

TEST_F(TweenTest, CompleteOnEndlessLoopsEndsTheCurrentLoop) {
  bool completed = false;
  Tween t = FloatTween(10, 1).SetLoops(-1, LoopType::Incremental).OnComplete([&] { completed = true; });
  Frames(6);  // 1.5 s: in the second loop
  // Endless loops have no final end to jump to, so completion goes to the end of the running
  // second loop, 10 + 10 = 20.
  t.Complete();
  EXPECT_FLOAT_EQ(value, 20);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, DurationAndElapsed) {
  Tween t = FloatTween(10, 1).SetLoops(3);
  EXPECT_FLOAT_EQ(t.Duration(), 3);
  EXPECT_FLOAT_EQ(t.Duration(false), 1);
  // 1.25 s in all is one finished loop plus 0.25 s; passing false leaves the finished loops out.
  Frames(5);
  EXPECT_FLOAT_EQ(t.Elapsed(), 1.25f);
  EXPECT_FLOAT_EQ(t.Elapsed(false), 0.25f);
  EXPECT_EQ(t.CompletedLoops(), 1);
  EXPECT_TRUE(std::isinf(FloatTween(1, 1).SetLoops(-1).Duration()));
}

// --- kill and control

struct KillCase {
  const char* name;
  bool complete;
  // Value right after the kill at 0.5 s: 5 if left where it stands, 10 if completed first.
  float value;
  int completes;
};

class TweenKillTest : public TweenTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(TweenKillTest, KillWithAndWithoutCompleting) {
  const KillCase& c = GetParam();
  int completes = 0, kills = 0;
  Tween t = FloatTween(10, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  Frames(2);
  t.Kill(c.complete);
  EXPECT_FLOAT_EQ(value, c.value) << c.name;
  EXPECT_EQ(completes, c.completes) << c.name;
  EXPECT_EQ(kills, 1) << c.name;
  EXPECT_FALSE(t.IsActive());
  Frames(4);  // a killed tween never moves again
  EXPECT_FLOAT_EQ(value, c.value) << c.name;
  t.Kill(c.complete);  // a second kill is harmless
  EXPECT_EQ(kills, 1);
}

INSTANTIATE_TEST_SUITE_P(Kill, TweenKillTest,
                         ::testing::Values(KillCase{"where it stands", false, 5, 0},
                                           KillCase{"completing", true, 10, 1}));

TEST_F(TweenTest, KillByTargetAndIdCountsTopLevelTweens) {
  // The two ints serve as distinct addresses to match targets by.
  int a = 0, b = 0;
  FloatTween(1, 1).SetTarget(&a);
  FloatTween(1, 1).SetTarget(&a).SetId("pop");
  FloatTween(1, 1).SetTarget(&b).SetId(int64_t{42});
  FloatTween(1, 1).SetId(int64_t{42});
  EXPECT_EQ(Tweens::TotalActiveTweens(), 4);
  EXPECT_TRUE(Tweens::IsTweening(&a));
  EXPECT_EQ(Tweens::Kill(&a), 2);
  EXPECT_FALSE(Tweens::IsTweening(&a));
  EXPECT_EQ(Tweens::Kill(&a), 0);
  // The tween with this id already died with target a, so nothing is left to count.
  EXPECT_EQ(Tweens::KillById("pop"), 0);
  // Matches both tweens that share the number, whether or not a target was set.
  EXPECT_EQ(Tweens::KillById(int64_t{42}), 2);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, KillAllWithCompletionFiresEveryOnComplete) {
  int completes = 0;
  for (int i = 0; i < 3; ++i) FloatTween(10, 1).OnComplete([&] { ++completes; });
  Frames(1);
  EXPECT_EQ(Tweens::KillAll(true), 3);
  EXPECT_EQ(completes, 3);
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, KillFromItsOwnCallbackStopsIt) {
  Tween t;
  int updates = 0;
  t = FloatTween(10, 1).OnUpdate([&] {
    // The second update comes at 0.5 s, so the value stays at 5 through the four frames that
    // remain.
    if (++updates == 2) t.Kill();
  });
  Frames(6);
  EXPECT_EQ(updates, 2);
  EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenTest, PausePlayAndTogglePause) {
  int plays = 0;
  Tween t = FloatTween(10, 1).OnPlay([&] { ++plays; });
  Frames(1);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  Frames(2);
  EXPECT_FLOAT_EQ(value, 2.5f);
  t.TogglePause();
  EXPECT_TRUE(t.IsPlaying());
  Frames(1);
  EXPECT_FLOAT_EQ(value, 5);
  // OnPlay fires on the first start and again when the pause is lifted.
  EXPECT_EQ(plays, 2);
  // A null target matches nothing, even though a tween is still live here.
  EXPECT_EQ(Tweens::Pause(nullptr), 0);
}

TEST_F(TweenTest, RestartRewindAndGoto) {
  Tween t = FloatTween(10, 1).SetDelay(0.5f);
  Frames(4);  // 0.5 delay + 0.5
  EXPECT_FLOAT_EQ(value, 5);
  t.Rewind();
  EXPECT_FLOAT_EQ(value, 0);
  Frames(2);
  EXPECT_FLOAT_EQ(value, 0);  // rewound tweens are paused
  // Restart plays the delay again: two frames use up its 0.5 s, and the third moves the value to
  // 2.5.
  t.Restart();
  Frames(2);  // waits the delay again
  EXPECT_FLOAT_EQ(value, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(value, 2.5f);
  // Passing false skips the delay, so the very next frame already gives 2.5.
  t.Restart(false);
  Frames(1);
  EXPECT_FLOAT_EQ(value, 2.5f);
  // The position does not count the delay: 0.75 s of a 1 s tween is 7.5. Goto leaves the tween
  // paused unless its second argument is true.
  t.Goto(0.75f);
  EXPECT_FLOAT_EQ(value, 7.5f);
  EXPECT_FALSE(t.IsPlaying());
  t.Goto(0.25f, true);
  EXPECT_FLOAT_EQ(value, 2.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenTest, WithoutAutoKillACompletedTweenCanRestart) {
  int completes = 0;
  Tween t = FloatTween(10, 0.5f).SetAutoKill(false).OnComplete([&] { ++completes; });
  // One frame more than the 0.5 s needs: the finished tween stays alive but does not complete a
  // second time.
  Frames(3);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
  t.Restart();
  EXPECT_FLOAT_EQ(value, 0);
  Frames(2);
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(completes, 2);
  // With auto kill off, completing does not remove the tween, so it has to be killed by hand.
  t.Kill();
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, GotoTheEndCompletesAndKills) {
  int completes = 0;
  Tween t = FloatTween(10, 1).OnComplete([&] { ++completes; });
  // A position past the 1 s duration stops at the end value, 10, and completes without a frame
  // being run.
  t.Goto(5);
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
}

// --- relative and from

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  value = 3;
  FloatTween(5, 1).SetRelative();
  Frames(4);
  EXPECT_FLOAT_EQ(value, 8);
}

TEST_F(TweenTest, FromJumpsAtOnceAndPlaysBackToTheCurrentValue) {
  value = 3;
  // The given value becomes the start and is written at once; the current value, 3, becomes the
  // end. Halfway is (10 + 3) / 2 = 6.5.
  FloatTween(10, 1).From();
  EXPECT_FLOAT_EQ(value, 10);
  Frames(2);
  EXPECT_FLOAT_EQ(value, 6.5f);
  Frames(2);
  EXPECT_FLOAT_EQ(value, 3);
}

TEST_F(TweenTest, RelativeFromStartsAtAnOffset) {
  value = 3;
  // The start is the current value plus the offset, 3 + 2 = 5, and the tween runs back to 3.
  FloatTween(2, 1).From(true);
  EXPECT_FLOAT_EQ(value, 5);
  Frames(4);
  EXPECT_FLOAT_EQ(value, 3);
}

TEST_F(TweenTest, SettingsThatNeedAnUnstartedTweenLogAnError) {
  Tween t = FloatTween(10, 1);
  Frames(1);
  // After its first frame a tween refuses both settings: each logs one error, and the run to 10
  // goes on unchanged.
  t.SetRelative();
  t.From();
  EXPECT_EQ(log.Count(engine::LogType::Error, "already started"), 2);
  Frames(3);
  EXPECT_FLOAT_EQ(value, 10);
}

TEST_F(TweenTest, EmptyHandleDoesNothing) {
  Tween t;
  t.Kill();
  t.Play();
  // Setters on an empty handle can still be chained and log nothing.
  t.SetEase(Ease::InQuad).SetLoops(3);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(t);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

// --- destroyed targets

TEST_F(TweenTest, DestroyedTargetKillsTheTweenQuietly) {
  auto* go = world->CreateGameObject("Floating");
  engine::Transform* tr = go->transform();
  int kills = 0, updates = 0;
  // Getter and setter hold a raw pointer to the transform; SetTarget below is what ties the tween
  // to its life, so they are not called once it is gone.
  Tweens::To<float>([tr] { return tr->localPosition().y; },
                    [tr](float y) { tr->SetLocalPosition({0, y, 0}); }, 1, 1)
      .SetTarget(tr)
      .SetLoops(-1, LoopType::Yoyo)
      .OnKill([&] { ++kills; })
      .OnUpdate([&] { ++updates; });
  Frames(2);
  // Destroy takes effect later in the next frame, after the tween has moved, which gives the third
  // update; the frame after that finds the target gone.
  engine::Object::Destroy(go);
  Frames(3);
  EXPECT_EQ(updates, 3);  // the frame of the Destroy still updated
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
  EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
}

TEST_F(TweenTest, TargetDestroyedBeforeTheFirstUpdate) {
  auto* go = world->CreateGameObject("Gone");
  int starts = 0;
  FloatTween(1, 1).SetTarget(go).OnStart([&] { ++starts; });
  // Destroyed before any frame has run, so the tween is dropped without firing OnStart.
  world->DestroyImmediate(go);
  Frames(2);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

}  // namespace
}  // namespace tweentest
