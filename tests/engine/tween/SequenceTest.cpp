// Sequences: placement (append, join, insert, prepend, intervals), callback
// frames, loops, nesting, kills and bad builds.
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Shortcuts.h"

namespace tweentest {
namespace {

using engine::tween::Sequence;

// Checks how a sequence lays tweens, intervals and callbacks on one timeline and plays them back.
// Tests build a sequence from Prop tweens on the floats a, b and c and from Mark callbacks,
// advance the world with Frames, then compare the floats and the recorded marks. A frame lasts
// 0.25 s, so n frames put an undelayed timeline at n * 0.25 s. Marks carry the frame number, which
// is 0 during the first frame and already one higher once Frames has returned.
class SequenceTest : public TweenTest {
 protected:
  // The lambdas hold v by reference, so it must outlive the tween. Linear ease makes the value at
  // any time a plain fraction of the way to end.
  Tween Prop(float& v, float end, float duration) {
    return Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
  }
  // Records "name@frame" for callbacks.
  Tween::Callback Mark(const std::string& name) {
    // The name is copied because the callback runs after the argument is gone; the frame number is
    // read when it fires.
    return [this, name] { marks.push_back(name + "@" + std::to_string(engine::Time::frameCount)); };
  }
  float a = 0, b = 0, c = 0;
  std::vector<std::string> marks;
};

TEST_F(SequenceTest, AppendJoinInsertPlaceTweensOnTheTimeline) {
  Sequence s = Tweens::Sequence();
  s.Append(Prop(a, 10, 1))    // 0..1
      .Join(Prop(b, 10, 0.5f))  // 0..0.5
      .Append(Prop(c, 10, 1))   // 1..2
      .Insert(0.5f, Prop(b, 20, 0.5f));  // 0.5..1, from b's value then
  EXPECT_FLOAT_EQ(s.Duration(), 2);
  struct Sample {
    int frames;
    float a, b, c;
  };
  // The third sample, at 0.75 s, has b at 15 because the inserted tween starts from the 10 that
  // the joined one left. The fifth, at 1.5 s, has c halfway through 1..2.
  const Sample samples[] = {{1, 2.5f, 5, 0}, {1, 5, 10, 0}, {1, 7.5f, 15, 0}, {1, 10, 20, 0}, {2, 10, 20, 5}, {2, 10, 20, 10}};
  int frame = 0;
  for (const Sample& x : samples) {
    Frames(x.frames);
    frame += x.frames;
    EXPECT_FLOAT_EQ(a, x.a) << "frame " << frame;
    EXPECT_FLOAT_EQ(b, x.b) << "frame " << frame;
    EXPECT_FLOAT_EQ(c, x.c) << "frame " << frame;
  }
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ConsecutiveMovesOfOnePropertyChainTheirStartValues) {
  Sequence s = Tweens::Sequence();
  // The second tween reads its start value when its turn comes. Read at build time it would be 0,
  // giving 2 instead of 7 at 0.75 s.
  s.Append(Prop(a, 10, 0.5f)).Append(Prop(a, 4, 0.5f));
  Frames(1);
  EXPECT_FLOAT_EQ(a, 5);
  Frames(2);
  EXPECT_FLOAT_EQ(a, 7);  // halfway from 10 to 4
  Frames(1);
  EXPECT_FLOAT_EQ(a, 4);
}

TEST_F(SequenceTest, OneLargeFrameAppliesEveryTweenInOrder) {
  Sequence s = Tweens::Sequence();
  s.Append(Prop(a, 10, 0.1f)).Append(Prop(a, 4, 0.1f)).AppendCallback(Mark("end"));
  Frames(1);
  EXPECT_FLOAT_EQ(a, 4);
  EXPECT_EQ(marks, std::vector<std::string>{"end@0"});
}

TEST_F(SequenceTest, CallbacksFireOnTheFrameTheirTimeIsReached) {
  Sequence s = Tweens::Sequence();
  s.AppendCallback(Mark("first"))
      .Append(Prop(a, 1, 0.5f))
      .AppendCallback(Mark("after-a"))
      .AppendInterval(0.5f)
      .AppendCallback(Mark("after-interval"))
      .InsertCallback(0.3f, Mark("inserted"))
      .OnComplete(Mark("complete"));
  // The callback at 0.3 s waits for the frame that reaches 0.5 s. Two frames run past the end at 1
  // s, so a repeated callback would show.
  Frames(6);
  // Frames advance the timeline to 0.25, 0.5, 0.75, 1.0 ...
  EXPECT_EQ(marks, (std::vector<std::string>{"first@0", "inserted@1", "after-a@1", "after-interval@3", "complete@3"}));
}

TEST_F(SequenceTest, JoinCallbackRunsWithTheLastAddedTween) {
  Sequence s = Tweens::Sequence();
  // The callback takes the start time of the tween, 0.5 s, not its end at 1 s, which three frames
  // do not reach.
  s.AppendInterval(0.5f).Append(Prop(a, 1, 0.5f)).JoinCallback(Mark("joined"));
  Frames(3);
  EXPECT_EQ(marks, std::vector<std::string>{"joined@1"});
}

TEST_F(SequenceTest, PrependAndPrependIntervalMoveEverythingLater) {
  Sequence s = Tweens::Sequence();
  // Prepend puts b at 0..0.5 and moves a to 0.5..1. The interval then moves both, to 0.5..1 and
  // 1..1.5.
  s.Append(Prop(a, 10, 0.5f)).Prepend(Prop(b, 10, 0.5f)).PrependInterval(0.5f);
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
  Frames(2);
  EXPECT_FLOAT_EQ(b, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(b, 5);
  EXPECT_FLOAT_EQ(a, 0);
  Frames(2);
  EXPECT_FLOAT_EQ(b, 10);
  EXPECT_FLOAT_EQ(a, 5);
}

TEST_F(SequenceTest, NestedTweenDelayAndEaseApplyInsideTheSequence) {
  Sequence s = Tweens::Sequence();
  // The delay counts towards the duration. At 0.5 s the tween is halfway, and InQuad gives 0.5 *
  // 0.5 * 10 = 2.5.
  s.Append(Prop(a, 10, 0.5f).SetDelay(0.25f).SetEase(Ease::InQuad));
  EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
  Frames(1);
  EXPECT_FLOAT_EQ(a, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(a, 2.5f);  // InQuad at half
}

TEST_F(SequenceTest, NestedTweenCallbacksFire) {
  Sequence s = Tweens::Sequence();
  // Each of the two 0.25 s loops ends with a step mark, while start and done come once, done after
  // the last step.
  s.Append(Prop(a, 1, 0.25f).OnStart(Mark("start")).OnComplete(Mark("done")).SetLoops(2).OnStepComplete(Mark("step")))
      .Append(Prop(b, 1, 0.5f));
  Frames(3);
  EXPECT_EQ(marks, (std::vector<std::string>{"start@0", "step@0", "step@1", "done@1"}));
}

struct SeqLoopCase {
  const char* name;
  LoopType type;
  std::vector<float> a;       // after each frame of 0.25 s
  std::vector<std::string> marks;
};

class SequenceLoopTest : public SequenceTest, public ::testing::WithParamInterface<SeqLoopCase> {};

TEST_P(SequenceLoopTest, LoopsReplayTheTimelineAndItsCallbacks) {
  const SeqLoopCase& c = GetParam();
  Sequence s = Tweens::Sequence();
  // A boundary between restart loops belongs to the next loop: at 0.5 s a is back at 0, with end
  // and begin both marked in frame 1. Yoyo turns round there, so end fires once and begin fires
  // again when the way back reaches time 0.
  s.AppendCallback(Mark("begin")).Append(Prop(a, 10, 0.5f)).AppendCallback(Mark("end")).SetLoops(2, c.type);
  for (size_t i = 0; i < c.a.size(); ++i) {
    Frames(1);
    EXPECT_FLOAT_EQ(a, c.a[i]) << c.name << " frame " << i;
  }
  EXPECT_EQ(marks, c.marks) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Loops, SequenceLoopTest,
    ::testing::Values(SeqLoopCase{"restart", LoopType::Restart, {5, 0, 5, 10, 10},
                                  {"begin@0", "end@1", "begin@1", "end@3"}},
                      SeqLoopCase{"yoyo", LoopType::Yoyo, {5, 10, 5, 0, 0},
                                  {"begin@0", "end@1", "begin@3"}}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

TEST_F(SequenceTest, YoyoPlaysChainedTweensOfOnePropertyBackwards) {
  Sequence s = Tweens::Sequence();
  // On the way back each tween must return to the start value it read on the way out: 4 to 10,
  // then 10 to 0.
  s.Append(Prop(a, 10, 0.5f)).Append(Prop(a, 4, 0.5f)).SetLoops(2, LoopType::Yoyo);
  const float expected[] = {5, 10, 7, 4, 7, 10, 5, 0};
  for (float e : expected) {
    Frames(1);
    EXPECT_FLOAT_EQ(a, e) << "after " << engine::Time::frameCount << " frames";
  }
}

TEST_F(SequenceTest, EndlessSequenceOfMovesWithDelaysKeepsRestarting) {
  auto* go = world->CreateGameObject("Food");
  auto* t = go->transform();
  Sequence s = Tweens::Sequence();
  s.Append(engine::tween::DOLocalMoveY(t, 1, 0.5f).SetEase(Ease::Linear))
      .Append(engine::tween::DOLocalMoveY(t, 0, 0.5f).SetEase(Ease::Linear))
      .SetDelay(0.5f)
      .SetLoops(-1);
  // The delay runs once, before the first loop. Ten frames, 2.5 s, thus put the timeline at 2 s
  // with two loops done; a delay in every loop would leave only one done.
  Frames(2);
  EXPECT_FLOAT_EQ(t->localPosition().y, 0);
  Frames(2);
  EXPECT_FLOAT_EQ(t->localPosition().y, 1);
  Frames(6);  // at 2 s: the start of the third loop
  EXPECT_NEAR(t->localPosition().y, 0, 1e-6f);
  EXPECT_EQ(s.CompletedLoops(), 2);
  // Killed where it stands (mid-rise), it stays there.
  Frames(1);
  s.Kill();
  Frames(4);
  EXPECT_FLOAT_EQ(t->localPosition().y, 0.5f);
}

TEST_F(SequenceTest, SequencesNest) {
  Sequence inner = Tweens::Sequence();
  inner.Append(Prop(b, 10, 0.5f)).AppendCallback(Mark("inner-end"));
  Sequence outer = Tweens::Sequence();
  outer.Append(Prop(a, 10, 0.5f)).Append(inner).AppendCallback(Mark("outer-end"));
  EXPECT_FLOAT_EQ(outer.Duration(), 1);
  Frames(3);
  EXPECT_FLOAT_EQ(a, 10);
  EXPECT_FLOAT_EQ(b, 5);
  Frames(1);
  EXPECT_FLOAT_EQ(b, 10);
  EXPECT_EQ(marks, (std::vector<std::string>{"inner-end@3", "outer-end@3"}));
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(SequenceTest, LoopsOfANestedSequenceReplayItsCallbacks) {
  Sequence inner = Tweens::Sequence();
  inner.AppendCallback(Mark("in")).Append(Prop(b, 10, 0.25f)).SetLoops(2);
  Sequence outer = Tweens::Sequence();
  outer.Append(inner).AppendCallback(Mark("out"));
  EXPECT_FLOAT_EQ(outer.Duration(), 0.5f);
  Frames(1);  // on the boundary: the second loop has begun
  EXPECT_FLOAT_EQ(b, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(b, 10);
  // The boundary at 0.25 s ends the first inner loop and begins the second, so the mark comes
  // twice in frame 0.
  EXPECT_EQ(marks, (std::vector<std::string>{"in@0", "in@0", "out@1"}));
}

TEST_F(SequenceTest, EmptySequenceCompletesOnTheNextUpdate) {
  Tweens::Sequence().OnComplete(Mark("done"));
  EXPECT_TRUE(marks.empty());
  Frames(1);
  EXPECT_EQ(marks, std::vector<std::string>{"done@0"});
}

TEST_F(SequenceTest, UnscaledSequenceRunsWhileThePausedGameFreezesScaledOnes) {
  engine::Time::timeScale = 0;
  Sequence popup = Tweens::Sequence();
  // SetUpdate(true) puts popup on unscaled time, so its 0.5 s pass in two frames although
  // timeScale is 0.
  popup.Append(Prop(a, 1.2f, 0.25f)).Append(Prop(a, 1, 0.25f)).SetUpdate(true).SetId(int64_t{7});
  Sequence game = Tweens::Sequence();
  game.Append(Prop(b, 1, 0.25f));
  Frames(2);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 0);
  EXPECT_FALSE(popup.IsActive());
  EXPECT_TRUE(game.IsPlaying());
}

struct SeqKillCase {
  const char* name;
  bool complete;
  float a, b;
  std::vector<std::string> marks;
};

class SequenceKillTest : public SequenceTest, public ::testing::WithParamInterface<SeqKillCase> {};

TEST_P(SequenceKillTest, KillWithAndWithoutCompleting) {
  const SeqKillCase& c = GetParam();
  Sequence s = Tweens::Sequence();
  // The id sits on the sequence alone, so the kill counts 1 whatever is nested in it. The marks
  // read frame 1 because the kill comes after frame 0 has finished.
  s.Append(Prop(a, 10, 0.5f)).AppendCallback(Mark("cb")).Append(Prop(b, 10, 0.5f)).OnComplete(Mark("complete"))
      .OnKill(Mark("kill")).SetId("popup");
  Frames(1);
  EXPECT_EQ(Tweens::KillById("popup", c.complete), 1);
  EXPECT_FLOAT_EQ(a, c.a) << c.name;
  EXPECT_FLOAT_EQ(b, c.b) << c.name;
  EXPECT_EQ(marks, c.marks) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Kill, SequenceKillTest,
                         ::testing::Values(SeqKillCase{"where it stands", false, 5, 0, {"kill@1"}},
                                           // Completing skips inner callbacks but fires OnComplete.
                                           SeqKillCase{"completing", true, 10, 10, {"complete@1", "kill@1"}}));

TEST_F(SequenceTest, CompleteWithCallbacksFiresInnerCallbacks) {
  Sequence s = Tweens::Sequence();
  s.Append(Prop(a, 10, 0.5f)).AppendCallback(Mark("cb"));
  // Passing true asks for the inner callbacks too. No frame has run yet, so the mark reads 0.
  s.Complete(true);
  EXPECT_EQ(marks, std::vector<std::string>{"cb@0"});
  EXPECT_FLOAT_EQ(a, 10);
}

TEST_F(SequenceTest, DestroyedTargetOfANestedTweenKillsTheSequenceQuietly) {
  auto* go = world->CreateGameObject("Topping");
  Sequence s = Tweens::Sequence();
  s.Append(engine::tween::DOMoveX(go->transform(), 5, 1)).AppendCallback(Mark("end")).OnKill(Mark("kill")).SetLoops(-1);
  Frames(1);
  engine::Object::Destroy(go);
  // Without the kill, the last of these frames would reach 1 s and record the end mark, and the
  // endless loops would keep the sequence active.
  Frames(3);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(marks, std::vector<std::string>{"kill@2"});
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(SequenceTest, AnyDestroyedTargetDeepInsideKillsTheSequence) {
  auto* first = world->CreateGameObject("First");
  auto* deep = world->CreateGameObject("Deep");
  Sequence inner = Tweens::Sequence();
  inner.AppendInterval(0.5f).Append(engine::tween::DOMoveY(deep->transform(), 1, 1));
  Sequence s = Tweens::Sequence();
  s.Append(engine::tween::DOMoveX(first->transform(), 1, 1)).Join(inner).SetLoops(-1);
  Frames(1);
  world->DestroyImmediate(deep);  // its tween has not even started
  // This frame only just reaches 0.5 s, where the inner move would start. Targets count at every
  // nesting depth, started or not.
  Frames(1);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(SequenceTest, TargetDestroyedImmediatelyByAnInnerCallbackIsNotTouched) {
  auto* go = world->CreateGameObject("Cake");
  auto* t = go->transform();
  Sequence s = Tweens::Sequence();
  // The callback and the move both sit at time 0, callback first, so the target dies in the very
  // update that would start the move. The sequence must notice this between the two, hence the
  // kill in frame 0.
  s.AppendCallback([&] { world->DestroyImmediate(go); }).Join(engine::tween::DOMoveX(t, 5, 1)).OnKill(Mark("kill"));
  Frames(2);  // under the address sanitizer a touch of the dead transform fails here
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(marks, std::vector<std::string>{"kill@0"});
}

TEST_F(SequenceTest, BadBuildsLogAnErrorAndChangeNothing) {
  Tween started = Prop(a, 1, 1);
  Frames(1);
  Sequence s = Tweens::Sequence();
  s.Append(started);
  EXPECT_EQ(log.Count(engine::LogType::Error, "already started"), 1);
  Tween t = Prop(b, 1, 1);
  s.Append(t);
  Sequence other = Tweens::Sequence();
  other.Append(t);
  EXPECT_EQ(log.Count(engine::LogType::Error, "already belongs to a sequence"), 1);
  t.Kill();
  EXPECT_EQ(log.Count(engine::LogType::Error, "belongs to a sequence; control the sequence"), 1);
  Frames(1);
  s.AppendInterval(1);
  EXPECT_EQ(log.Count(engine::LogType::Error, "the sequence has already started"), 1);
  // Only t counts: the started tween or the late interval would each have added 1.
  EXPECT_FLOAT_EQ(s.Duration(), 1);
}

}  // namespace
}  // namespace tweentest
