// Timing of single tweens across clocks, delays, zero length and eases.
#include <cmath>

#include "TweenTestSupport.h"
#include "engine/core/Time.h"

namespace tweentest {
namespace {

using engine::Time;

// Steps single tweens frame by frame and checks the value their setter writes, then evaluates ease
// functions at chosen points. The tween tests share the fixture's value: FloatTween's getter reads
// the start from it and its setter writes results back, so a test sets it before the tween starts
// and reads it after Frames. A frame lasts 0.25 s unless the test passes its own delta. The
// TweenEase tests need no world and call Evaluate with a time and a duration.
struct ClockCase {
  const char* name;
  bool ignoreTimeScale;
  float timeScale;
  float tweenTimeScale;
  int frames;
  float expected;
};

class TweenClockTest : public TweenTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TweenClockTest, AdvancesByItsClock) {
  const ClockCase& c = GetParam();
  Time::timeScale = c.timeScale;
  Tweens::SetTimeScale(c.tweenTimeScale);
  int starts = 0;
  // From 0 to 10 in 2 s, the tween gains 5 per second of its own clock. Both scales are already
  // set, so they hold from its first frame.
  FloatTween(10, 2).SetUpdate(c.ignoreTimeScale).OnStart([&] { ++starts; });
  Frames(c.frames);
  EXPECT_FLOAT_EQ(value, c.expected) << c.name;
  // A frozen tween has not even started (its start value is read later).
  EXPECT_EQ(starts, c.expected == 0 ? 0 : 1) << c.name;
}

// Four frames are 1 s. At time scale 0.5 a scaled tween sees 0.5 s and stands at 2.5; at tween
// time scale 2 an unscaled one sees 2 s and reaches 10. Twenty frames are 5 s, well past the
// duration, and the value must stay at 10.
INSTANTIATE_TEST_SUITE_P(
    Clocks, TweenClockTest,
    ::testing::Values(ClockCase{"scaled", false, 1, 1, 4, 5}, ClockCase{"scaled, time scale 0", false, 0, 1, 4, 0},
                      ClockCase{"unscaled, time scale 0", true, 0, 1, 4, 5},
                      ClockCase{"scaled, half speed", false, 0.5f, 1, 4, 2.5f},
                      ClockCase{"unscaled ignores half speed", true, 0.5f, 1, 4, 5},
                      ClockCase{"tween time scale applies to unscaled", true, 0, 2, 4, 10},
                      ClockCase{"tween time scale 0 freezes all", true, 1, 0, 4, 0},
                      ClockCase{"ends at its end value", false, 1, 1, 20, 10}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

TEST_F(TweenTest, PausedGameResumesScaledTweenWhereItStood) {
  FloatTween(10, 2);
  Frames(2);
  EXPECT_FLOAT_EQ(value, 2.5f);
  Time::timeScale = 0;
  // These 2.5 s exceed the 1.5 s the tween has left, so one that kept running would stand at 10.
  Frames(10);
  EXPECT_FLOAT_EQ(value, 2.5f);
  Time::timeScale = 1;
  Frames(2);
  EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenTest, CompletesOnTheFrameItsDurationIsReachedAtSixtyFps) {
  int completedAt = -1;
  FloatTween(1, 1).OnComplete([&] { completedAt = static_cast<int>(Time::frameCount); });
  // One frame more than needed: a completion delayed by rounding in the sum of sixty steps would
  // be recorded as 60 and not as a missing callback.
  Frames(61, 1.f / 60.f);
  EXPECT_EQ(completedAt, 59);  // the 60th frame (frame counts start at 0)
  EXPECT_FLOAT_EQ(value, 1);
}

TEST_F(TweenTest, FrameDeltasOfTwentyMillisecondsAddUpToTheDuration) {
  bool done = false;
  FloatTween(1, 1).OnComplete([&] { done = true; });
  // 49 steps make 0.98 s. 0.02 has no exact binary form, yet rounding must not cost a 51st frame.
  Frames(49, 0.02f);
  EXPECT_FALSE(done);
  Frames(1, 0.02f);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, ZeroLengthTweenAppliesOnTheNextUpdateNotAtCreation) {
  value = 3;
  int completes = 0;
  FloatTween(7, 0).OnComplete([&] { ++completes; });
  EXPECT_FLOAT_EQ(value, 3);
  EXPECT_EQ(completes, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(value, 7);
  EXPECT_EQ(completes, 1);
  // The finished tween leaves the active count within the update that completes it.
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValue) {
  Tween t = FloatTween(10, 1).SetDelay(0.5f);
  Frames(1);
  value = 2;  // changed during the delay: the tween starts from here
  Frames(1);
  EXPECT_FLOAT_EQ(value, 2);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0);
  Frames(2);
  EXPECT_FLOAT_EQ(value, 6);  // halfway from 2 to 10
}

TEST_F(TweenTest, DelayRemainderCarriesIntoTheTween) {
  FloatTween(10, 1).SetDelay(0.1f);
  Frames(1);  // 0.1 of delay, then 0.15 of tween
  // 10 * 0.15 = 1.5. If the rest of the frame were dropped with the delay, the value would still
  // be 0.
  EXPECT_NEAR(value, 1.5f, 1e-5f);
}

TEST_F(TweenTest, CallbacksOfAPlainTweenInOrder) {
  std::vector<std::string> seen;
  FloatTween(1, 0.5f)
      .OnStart([&] { seen.push_back("start"); })
      .OnPlay([&] { seen.push_back("play"); })
      .OnUpdate([&] { seen.push_back("update"); })
      .OnStepComplete([&] { seen.push_back("step"); })
      .OnComplete([&] { seen.push_back("complete"); })
      .OnKill([&] { seen.push_back("kill"); });
  // The first frame gives start, play and update. The second reaches 0.5 s: step and complete come
  // before that frame's update, and kill comes last. The third shows that nothing is called after
  // the kill.
  Frames(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"start", "play", "update", "step", "complete", "update", "kill"}));
}

struct EaseCase {
  Ease ease;
  float at;  // fraction of the duration
  float expected;
};

TEST(TweenEase, KnownValues) {
  using engine::tween::Evaluate;
  // The usual ease formulas give these numbers: OutQuad at 0.5 is 1 - 0.5^2 = 0.75, InExpo at 0.5
  // is 2^-5 = 0.03125, OutCirc at 0.4 is sqrt(1 - 0.6^2) = 0.8. Unset must match OutQuad.
  const EaseCase cases[] = {
      {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::Unset, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InSine, 0.5f, 1 - std::cos(0.7853982f)},
      {Ease::OutSine, 0.5f, std::sin(0.7853982f)},                        {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InCubic, 0.5f, 0.125f},    {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},  {Ease::InQuint, 0.5f, 0.03125f},  {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},  {Ease::InCirc, 0.6f, 0.2f},       {Ease::OutCirc, 0.4f, 0.8f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.5f, 0.5f},  {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
  };
  for (const EaseCase& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.at, 1), c.expected, 1e-4f) << static_cast<int>(c.ease) << " at " << c.at;
}

TEST(TweenEase, EveryEaseStartsAtZeroAndEndsAtOne) {
  using engine::tween::Evaluate;
  // Walks the enum by number and so depends on its declaration order. Flash is left out because an
  // even count of flashes ends at 0. A duration of 2 shows that time is taken relative to it.
  for (int e = static_cast<int>(Ease::Unset); e < static_cast<int>(Ease::Flash); ++e) {
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0, 2), 0, 1e-4f) << e;
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 2, 2), 1, 1e-4f) << e;
  }
}

TEST(TweenEase, BackOvershootsByItsParameterAndElasticOscillates) {
  using engine::tween::Evaluate;
  float maxBack = 0, maxStrongBack = 0, minElastic = 1, maxElastic = 0;
  for (int i = 0; i <= 100; ++i) {
    float t = i / 100.f;
    maxBack = std::max(maxBack, Evaluate(Ease::OutBack, t, 1));
    maxStrongBack = std::max(maxStrongBack, Evaluate(Ease::OutBack, t, 1, 4));
    float el = Evaluate(Ease::OutElastic, t, 1);
    // Skips the first climb from 0, which would put the minimum below 1 for any ease. A later
    // value below 1 means the curve swung back after its overshoot.
    if (t > 0.1f) minElastic = std::min(minElastic, el);
    maxElastic = std::max(maxElastic, el);
  }
  EXPECT_GT(maxBack, 1.05f);
  EXPECT_GT(maxStrongBack, maxBack);
  EXPECT_GT(maxElastic, 1.2f);
  EXPECT_LT(minElastic, 1.f);
}

TEST(TweenEase, FlashCountsAndCurves) {
  using engine::tween::Evaluate;
  // Three flashes: up, down, up; two end back at the start.
  EXPECT_NEAR(Evaluate(Ease::Flash, 1.f / 3, 1, 3), 1, 1e-4f);
  EXPECT_NEAR(Evaluate(Ease::Flash, 2.f / 3, 1, 3), 0, 1e-4f);
  EXPECT_NEAR(Evaluate(Ease::Flash, 1, 1, 3), 1, 1e-4f);
  EXPECT_NEAR(Evaluate(Ease::Flash, 1, 1, 2), 0, 1e-4f);
  // Positive power fades the flashes towards the end.
  EXPECT_LT(Evaluate(Ease::Flash, 1, 1, 3, 1), 0.5f);

  // Half the duration must land on the curve's middle, at 1 s of its 2 s, giving 0.5; reading the
  // curve at 0.5 s would give 0.25.
  engine::tween::TweenEase curve;
  curve.type = Ease::Curve;
  curve.curve = engine::AnimationCurve::Linear(0, 0, 2, 1);  // spans 2 s; used over [0, 1]
  EXPECT_NEAR(engine::tween::Evaluate(curve, 0.5f, 1), 0.5f, 1e-4f);
}

TEST_F(TweenTest, CurveEaseDrivesTheTween) {
  // The curve is already at 1 by half its length, so two frames of a 1 s tween give 10 where a
  // linear ease gives 5.
  engine::AnimationCurve steep({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}});
  FloatTween(10, 1).SetEase(steep);
  Frames(2);
  EXPECT_NEAR(value, 10, 1e-4f);
}

}  // namespace
}  // namespace tweentest
