// The tween system's per-frame pass: every value a setter receives across
// loop ends, what setters and callbacks do to their own and to other tweens
// within one frame, calls made between frames, and the pass's own storage
// (packing after many kills, setters with state, a world that goes first).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace tweentest {
namespace {

using namespace engine;

// 0 -> 8 over 1 s, linear, frames of 0.3125 s (exact in binary, below the
// longest frame): the fourth frame ends the first loop on the way to 1.25 s.
constexpr float kLoopDt = 0.3125f;

struct LoopEndCase {
  const char* name;
  LoopType type;
  bool stepCallback;  // an OnStepComplete and an OnComplete are set
  std::vector<float> sets;  // every value the setter received, in order
};

class LoopEndJournalTest : public TweenTest, public ::testing::WithParamInterface<LoopEndCase> {};

TEST_P(LoopEndJournalTest, EveryLoopEndShowsTheEndThenTheNextLoop) {
  const LoopEndCase& c = GetParam();
  std::vector<float> sets;
  int steps = 0, completes = 0, kills = 0, updates = 0;
  Tween t = Tweens::To<float>([] { return 0.f; }, [&sets](float v) { sets.push_back(v); }, 8, 1)
                .SetEase(Ease::Linear)
                .SetLoops(2, c.type)
                .OnUpdate([&] { ++updates; })
                .OnKill([&] { ++kills; });
  if (c.stepCallback) t.OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
  Frames(5, kLoopDt);
  EXPECT_EQ(t.CompletedLoops(), 1) << c.name;
  EXPECT_FLOAT_EQ(t.Elapsed(), 1.5625f) << c.name;
  EXPECT_FLOAT_EQ(t.Elapsed(false), 0.5625f) << c.name;
  Frames(2, kLoopDt);
  ASSERT_EQ(sets.size(), c.sets.size()) << c.name;
  for (size_t i = 0; i < sets.size(); ++i) EXPECT_NEAR(sets[i], c.sets[i], 1e-5f) << c.name << " set " << i;
  EXPECT_EQ(updates, 7) << c.name;
  EXPECT_EQ(kills, 1) << c.name;
  EXPECT_FALSE(t.IsActive()) << c.name;
  EXPECT_EQ(steps, c.stepCallback ? 2 : 0) << c.name;
  EXPECT_EQ(completes, c.stepCallback ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    LoopEnds, LoopEndJournalTest,
    ::testing::Values(
        LoopEndCase{"restart", LoopType::Restart, false, {2.5f, 5, 7.5f, 8, 2, 4.5f, 7, 8}},
        LoopEndCase{"restart, step callback", LoopType::Restart, true, {2.5f, 5, 7.5f, 8, 2, 4.5f, 7, 8}},
        LoopEndCase{"yoyo", LoopType::Yoyo, false, {2.5f, 5, 7.5f, 8, 6, 3.5f, 1, 0}},
        LoopEndCase{"yoyo, step callback", LoopType::Yoyo, true, {2.5f, 5, 7.5f, 8, 6, 3.5f, 1, 0}},
        LoopEndCase{"incremental", LoopType::Incremental, false, {2.5f, 5, 7.5f, 8, 10, 12.5f, 15, 16}},
        LoopEndCase{"incremental, step callback", LoopType::Incremental, true,
                    {2.5f, 5, 7.5f, 8, 10, 12.5f, 15, 16}}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

// A setter that calls its own tween when it receives the loop's end value.
struct OwnCallCase {
  const char* name;
  std::function<void(Tween&)> call;
  std::vector<float> sets;  // after five frames
  float elapsed;
  int updates;
  bool active;
};

class LoopEndOwnCallTest : public TweenTest, public ::testing::WithParamInterface<OwnCallCase> {};

TEST_P(LoopEndOwnCallTest, TheFrameEndsAsTheCallLeavesIt) {
  const OwnCallCase& c = GetParam();
  std::vector<float> sets;
  int updates = 0, kills = 0;
  Tween t;
  t = Tweens::To<float>([] { return 0.f; },
                        [&](float v) {
                          sets.push_back(v);
                          if (v == 8) c.call(t);
                        },
                        8, 1)
          .SetEase(Ease::Linear)
          .SetLoops(-1)
          .OnUpdate([&] { ++updates; })
          .OnKill([&] { ++kills; });
  Frames(5, kLoopDt);
  ASSERT_EQ(sets.size(), c.sets.size()) << c.name;
  for (size_t i = 0; i < sets.size(); ++i) EXPECT_NEAR(sets[i], c.sets[i], 1e-5f) << c.name << " set " << i;
  EXPECT_EQ(t.CompletedLoops(), 1) << c.name;
  EXPECT_FLOAT_EQ(t.Elapsed(), c.elapsed) << c.name;
  EXPECT_EQ(updates, c.updates) << c.name;
  EXPECT_EQ(t.IsActive(), c.active) << c.name;
  EXPECT_EQ(kills, c.active ? 0 : 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    OwnCalls, LoopEndOwnCallTest,
    ::testing::Values(
        // Killed at the end: the loop counts, nothing more is set.
        OwnCallCase{"kill", [](Tween& t) { t.Kill(); }, {2.5f, 5, 7.5f, 8}, 1, 3, false},
        // Paused at the end: the frame still reaches the next loop.
        OwnCallCase{"pause", [](Tween& t) { t.Pause(); }, {2.5f, 5, 7.5f, 8, 2}, 1.25f, 4, true},
        // Reading the clock changes nothing.
        OwnCallCase{"elapsed", [](Tween& t) { (void)t.Elapsed(); }, {2.5f, 5, 7.5f, 8, 2, 4.5f}, 1.5625f, 5,
                    true}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

// Three tweens that journal their sets; b's target is an object.
class SameFrameTest : public TweenTest {
 protected:
  Tween Make(const std::string& name, const Object* target = nullptr) {
    Tween t = Tweens::To<float>([] { return 0.f; },
                                [this, name](float) {
                                  journal.push_back(name);
                                  auto it = onSet.find(name);
                                  if (it != onSet.end() && it->second) {
                                    auto fn = std::move(it->second);
                                    onSet.erase(it);
                                    fn();
                                  }
                                },
                                1, 10)
                  .OnKill([this, name] { journal.push_back(name + " killed"); });
    if (target) t.SetTarget(target);
    return t;
  }
  std::vector<std::string> journal;
  // One-shot actions run by a tween's setter.
  std::map<std::string, std::function<void()>> onSet;
};

TEST_F(SameFrameTest, KillsShowAtTheVictimsTurn) {
  Tween a = Make("a"), b = Make("b"), c = Make("c");
  Frames(1);
  // a kills c before c's turn: c is not set.
  journal.clear();
  onSet["a"] = [&] { c.Kill(); };
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "c killed", "b"}));
  // d kills a after a's turn: a was set.
  Tween d = Make("d");
  Frames(1);
  journal.clear();
  onSet["d"] = [&] { a.Kill(); };
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "d", "a killed"}));
  EXPECT_EQ(Tweens::TotalActiveTweens(), 2);
}

TEST_F(SameFrameTest, ATargetDestroyedBeforeItsTweensTurnIsNotWritten) {
  GameObject* go = world->CreateGameObject("Target");
  Tween a = Make("a"), b = Make("b", go), c = Make("c");
  Frames(1);
  journal.clear();
  onSet["a"] = [&] { Object::DestroyImmediate(go); };
  Frames(1);
  // b dies quietly at its turn, in this frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b killed", "c"}));
  EXPECT_FALSE(b.IsActive());
  EXPECT_EQ(Tweens::TotalActiveTweens(), 2);
}

TEST_F(SameFrameTest, TweensMadeBySettersStartNextFrameAfterTheOthers) {
  // A setter that captures only the fixture: the pass keeps a copy of it,
  // and the storage moves while it runs.
  Tweens::To<float>([] { return 0.f; },
                    [this](float) {
                      journal.push_back("g");
                      auto it = onSet.find("g");
                      if (it == onSet.end()) return;
                      auto fn = std::move(it->second);
                      onSet.erase(it);
                      fn();
                      journal.push_back("g again");
                    },
                    1, 10);
  Tween b = Make("b");
  Frames(1);
  std::vector<Tween> made;
  onSet["g"] = [&] {
    for (int i = 0; i < 200; ++i) made.push_back(Make("n" + std::to_string(i)));
  };
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"g", "g again", "b"}));
  journal.clear();
  Frames(1);
  ASSERT_EQ(journal.size(), 202u);
  EXPECT_EQ(journal[0], "g");
  EXPECT_EQ(journal[1], "b");
  for (int i = 0; i < 200; ++i) EXPECT_EQ(journal[2 + i], "n" + std::to_string(i));
}

TEST_F(SameFrameTest, AfterManyKillsTheSurvivorsKeepTheirOrderAndHandles) {
  std::vector<Tween> all;
  std::vector<GameObject*> targets;
  for (int i = 0; i < 40; ++i) {
    targets.push_back(world->CreateGameObject("T" + std::to_string(i)));
    all.push_back(Make(std::to_string(i), targets.back()));
  }
  Frames(1);
  all[36].Goto(5, true);  // a clock of its own
  for (int i = 0; i < 40; ++i)
    if (i % 4 != 0) all[i].Kill();
  Frames(1);  // the killed tweens leave
  journal.clear();
  all[8].Kill();
  EXPECT_EQ(Tweens::Kill(targets[20]), 1);
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"8 killed", "20 killed", "0", "4", "12", "16", "24", "28", "32", "36"}));
  EXPECT_EQ(Tweens::TotalActiveTweens(), 8);
  EXPECT_TRUE(all[36].IsActive());
  EXPECT_FLOAT_EQ(all[36].Elapsed(), 5.5f);
  EXPECT_FLOAT_EQ(all[32].Elapsed(), 0.75f);
}

// A call made between frames on a playing tween (0 -> 10 over 2 s, linear,
// at 0.5 s), then one more frame.
struct BetweenCase {
  const char* name;
  std::function<void(Tween&, GameObject*)> call;
  float value;
  bool active;
};

class BetweenFramesTest : public TweenTest, public ::testing::WithParamInterface<BetweenCase> {};

TEST_P(BetweenFramesTest, TheNextFrameFollowsTheCall) {
  const BetweenCase& c = GetParam();
  GameObject* go = world->CreateGameObject("Target");
  Tween t = FloatTween(10, 2);
  Frames(2);
  ASSERT_FLOAT_EQ(value, 2.5f);
  c.call(t, go);
  Frames(1);
  EXPECT_NEAR(value, c.value, 1e-5f) << c.name;
  EXPECT_EQ(t.IsActive(), c.active) << c.name;
  Time::timeScale = 1;
}

INSTANTIATE_TEST_SUITE_P(
    Calls, BetweenFramesTest,
    ::testing::Values(
        BetweenCase{"nothing", [](Tween&, GameObject*) {}, 3.75f, true},
        BetweenCase{"new ease", [](Tween& t, GameObject*) { t.SetEase(Ease::InQuad); }, 1.40625f, true},
        BetweenCase{"paused", [](Tween& t, GameObject*) { t.Pause(); }, 2.5f, true},
        BetweenCase{"goto", [](Tween& t, GameObject*) { t.Goto(1, true); }, 6.25f, true},
        BetweenCase{"scaled clock stopped",
                    [](Tween&, GameObject*) { Time::timeScale = 0; }, 2.5f, true},
        BetweenCase{"unscaled while stopped",
                    [](Tween& t, GameObject*) {
                      t.SetUpdate(true);
                      Time::timeScale = 0;
                    },
                    3.75f, true},
        BetweenCase{"target set and destroyed",
                    [](Tween& t, GameObject* go) {
                      t.SetTarget(go);
                      Object::DestroyImmediate(go);
                    },
                    2.5f, false},
        BetweenCase{"three loops, the second going back",
                    [](Tween& t, GameObject*) { t.SetLoops(3, LoopType::Yoyo); }, 3.75f, true}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

// Written by a small setter with state of its own.
int g_counted = 0;

TEST_F(TweenTest, SettersWithStateOrManyCapturesAreCalledThemselves) {
  // A mutable setter counts its own calls: a copy would start again.
  g_counted = 0;
  Tweens::To<float>([] { return 0.f; }, [n = 0](float) mutable { g_counted = ++n; }, 1, 10);
  // A setter too large to keep beside the tween's clock.
  float a = 0, b = 0, c = 0;
  Tweens::To<float>([] { return 0.f; },
                    [&a, &b, &c](float v) {
                      a = v;
                      b = 2 * v;
                      c = 3 * v;
                    },
                    10, 10)
      .SetEase(Ease::Linear);
  Frames(5);
  EXPECT_EQ(g_counted, 5);
  EXPECT_FLOAT_EQ(a, 1.25f);
  EXPECT_FLOAT_EQ(b, 2.5f);
  EXPECT_FLOAT_EQ(c, 3.75f);
}

TEST_F(TweenTest, HandlesOutliveTheirWorld) {
  int kills = 0;
  Tween t = FloatTween(10, 2).OnKill([&] { ++kills; });
  Frames(3);
  world.reset();
  EXPECT_TRUE(t.IsActive());
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.75f);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(kills, 1);
}

// Tweens of many kinds in a row (eases, value types, clocks, callbacks, a
// paused one): each setter still runs at its own turn, and a standing clock
// holds only the tweens that run on it.
TEST_F(TweenTest, TweensOfManyKindsKeepTheirTurnsAndClocks) {
  std::vector<std::string> journal;
  std::map<std::string, float> last;
  auto make = [&](const std::string& name, Ease ease) {
    return Tweens::To<float>([] { return 0.f; },
                             [&journal, &last, name](float v) {
                               journal.push_back(name);
                               last[name] = v;
                             },
                             4, 4)
        .SetEase(ease);
  };
  make("a", Ease::Linear);
  make("b", Ease::InQuad);
  make("c", Ease::Linear);
  Vector2 d;
  Tweens::To<Vector2>([] { return Vector2{}; },
                      [&](Vector2 v) {
                        journal.push_back("d");
                        d = v;
                      },
                      Vector2{4, 8}, 4)
      .SetEase(Ease::Linear);
  make("e", Ease::Linear).SetUpdate(true);
  make("f", Ease::Linear).OnUpdate([&] { journal.push_back("f update"); });
  make("g", Ease::Linear).Pause();
  make("h", Ease::Linear);
  const std::vector<std::string> all{"a", "b", "c", "d", "e", "f", "f update", "h"};
  Frames(2);
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, all);
  EXPECT_FLOAT_EQ(last["a"], 0.75f);
  EXPECT_FLOAT_EQ(last["b"], 0.140625f);
  EXPECT_FLOAT_EQ(d.x, 0.75f);
  EXPECT_FLOAT_EQ(d.y, 1.5f);
  EXPECT_FLOAT_EQ(last["e"], 0.75f);
  EXPECT_FLOAT_EQ(last["h"], 0.75f);
  // A paused game: only the unscaled tween moves.
  Time::timeScale = 0;
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, std::vector<std::string>{"e"});
  EXPECT_FLOAT_EQ(last["e"], 1.f);
  EXPECT_FLOAT_EQ(last["a"], 0.75f);
  Time::timeScale = 1;
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, all);
  EXPECT_FLOAT_EQ(last["a"], 1.f);
  EXPECT_FLOAT_EQ(last["c"], 1.f);
  EXPECT_FLOAT_EQ(last["e"], 1.25f);
  EXPECT_FLOAT_EQ(last["h"], 1.f);
  EXPECT_EQ(last.count("g"), 0u);
}

// What setters and OnUpdate callbacks read of clocks within a frame: a tween
// before them has had the frame, one after them not yet, and their own
// tween has it once its setter returns.
TEST_F(TweenTest, ClocksReadWithinAFrameShowWhoHasHadIt) {
  std::map<std::string, std::vector<float>> reads;
  Tween a, b, c, d;
  auto make = [&](std::function<void()> read) {
    return Tweens::To<float>([] { return 0.f; }, [read](float) { read(); }, 10, 10).SetEase(Ease::Linear);
  };
  a = make([&] { reads["a reads b"].push_back(b.Elapsed()); });
  b = make([&] { reads["b reads b"].push_back(b.Elapsed()); })
          .OnUpdate([&] { reads["b's update reads b"].push_back(b.Elapsed()); });
  c = make([&] { reads["c reads a"].push_back(a.Elapsed()); });
  // Read from their own setters only, so that the pass holds them between
  // frames: d in a run with e, e alone at the end.
  Tween e;
  auto own = [&](Tween& self, const std::string& name) {
    return Tweens::To<float>([] { return 0.f; }, [&self, &reads, name](float) { reads[name].push_back(self.Elapsed()); },
                             10, 10)
        .SetEase(Ease::Linear);
  };
  d = own(d, "d reads d");
  e = own(e, "e reads e");
  Frames(4);
  const std::vector<float> before{0, 0.25f, 0.5f, 0.75f}, after{0.25f, 0.5f, 0.75f, 1};
  EXPECT_EQ(reads["a reads b"], before);
  EXPECT_EQ(reads["b reads b"], before);
  EXPECT_EQ(reads["b's update reads b"], after);
  EXPECT_EQ(reads["c reads a"], after);
  EXPECT_EQ(reads["d reads d"], before);
  EXPECT_EQ(reads["e reads e"], before);
  EXPECT_FLOAT_EQ(a.Elapsed(), 1);
  EXPECT_FLOAT_EQ(d.Elapsed(), 1);
  EXPECT_FLOAT_EQ(e.Elapsed(), 1);
}

// A setter that reads its own clock once, when it receives `trigger`
// (0 -> 8 over 1 s, linear, endless, frames of kLoopDt): inside a loop it
// reads where the frame began; at a loop's end the end value shows where
// the frame began too, and the next loop's start shows the loop's end.
struct OwnReadCase {
  const char* name;
  float trigger;
  float read;
};

class OwnClockReadTest : public TweenTest, public ::testing::WithParamInterface<OwnReadCase> {};

TEST_P(OwnClockReadTest, TheSetterSeesItsTweenWhereTheFrameHasIt) {
  const OwnReadCase& c = GetParam();
  std::vector<float> sets, reads;
  Tween t;
  t = Tweens::To<float>([] { return 0.f; },
                        [&](float v) {
                          sets.push_back(v);
                          if (v == c.trigger) reads.push_back(t.Elapsed());
                        },
                        8, 1)
          .SetEase(Ease::Linear)
          .SetLoops(-1);
  Frames(5, kLoopDt);
  ASSERT_EQ(reads.size(), 1u) << c.name;
  EXPECT_FLOAT_EQ(reads[0], c.read) << c.name;
  const std::vector<float> expected{2.5f, 5, 7.5f, 8, 2, 4.5f};
  ASSERT_EQ(sets.size(), expected.size()) << c.name;
  for (size_t i = 0; i < sets.size(); ++i) EXPECT_NEAR(sets[i], expected[i], 1e-5f) << c.name << " set " << i;
  EXPECT_EQ(t.CompletedLoops(), 1) << c.name;
  EXPECT_FLOAT_EQ(t.Elapsed(), 1.5625f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Reads, OwnClockReadTest,
                         ::testing::Values(OwnReadCase{"inside the loop", 5, 0.3125f},
                                           OwnReadCase{"the loop's end value", 8, 0.9375f},
                                           OwnReadCase{"the next loop's start value", 2, 1}),
                         [](const auto& info) { return std::string("case") + std::to_string(info.index); });

// The batched pass and the tween's own path agree to the bit, however long
// the tween clock has run: like tweens at 60 fps, across loop ends both
// ways; two batched in a row, one handed back to its own path every frame,
// and one batched alone (its setter is of another kind).
TEST_F(TweenTest, BatchedFramesMatchTheTweensOwnPathToTheBit) {
  constexpr float kFrame = 1.f / 60.f;
  Tweens::To<float>([] { return 0.f; }, [](float) {}, 1, 1).SetLoops(-1);
  Frames(1000, kFrame);
  std::vector<float> first, second, own, alone;
  auto make = [](std::vector<float>& out) {
    return Tweens::To<float>([] { return 0.f; }, [&out](float v) { out.push_back(v); }, 1, 0.7f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
  };
  Tween a = make(first), b = make(second), c = make(own);
  Tween d = Tweens::To<float>([] { return 0.f; }, [&alone](float v) { alone.push_back(v); }, 1, 0.7f)
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo);
  for (int i = 0; i < 200; ++i) {
    Frames(1, kFrame);
    (void)c.Elapsed();
  }
  // A frame that ends a loop sets the end, then the next loop's value.
  ASSERT_EQ(own.size(), 204u);
  for (const auto* batched : {&first, &second, &alone}) {
    ASSERT_EQ(batched->size(), own.size());
    for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ((*batched)[i], own[i]) << "set " << i;
  }
  EXPECT_EQ(c.CompletedLoops(), 4);
  for (Tween* t : {&a, &b, &d}) {
    EXPECT_EQ(t->CompletedLoops(), c.CompletedLoops());
    EXPECT_EQ(t->Elapsed(), c.Elapsed());
  }
}

}  // namespace
}  // namespace tweentest
