// Incremental loops of sequences, jumps, paths, punches and shakes, and the
// rule against endless loops inside a sequence.
#include <functional>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Shortcuts.h"

namespace tweentest {
namespace {

using engine::Transform;
using engine::Vector3;
using engine::tween::PathType;
using engine::tween::Sequence;
using namespace engine::tween;

void ExpectNear(Vector3 got, Vector3 want, const std::string& where, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps) << where;
  EXPECT_NEAR(got.y, want.y, eps) << where;
  EXPECT_NEAR(got.z, want.z, eps) << where;
}

class IncrementalTest : public TweenTest {
 protected:
  Tween Prop(float& v, float end, float duration) {
    return Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
  }
  Transform* Make(const char* name, Vector3 at = {}, Transform* parent = nullptr) {
    auto* go = world->CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(at);
    return go->transform();
  }
  float a = 0, b = 0;
};

// --- sequences

struct SeqCase {
  const char* name;
  // Builds the sequence's timeline on a and b; the test sets its loops.
  std::function<void(IncrementalTest&, Sequence&)> build;
  int loops;
  // (a, b) after every frame of 0.25 s; every fourth one is a loop boundary.
  std::vector<std::pair<float, float>> values;
};

class IncrementalSequenceTest : public IncrementalTest, public ::testing::WithParamInterface<SeqCase> {
 public:
  Tween A(float end, float duration) { return Prop(a, end, duration); }
  Tween B(float end, float duration) { return Prop(b, end, duration); }
};

TEST_P(IncrementalSequenceTest, EveryLoopAddsEachNestedTweensChange) {
  const SeqCase& c = GetParam();
  Sequence s = Tweens::Sequence();
  c.build(*this, s);
  s.SetLoops(c.loops, LoopType::Incremental);
  for (size_t i = 0; i < c.values.size(); ++i) {
    Frames(1);
    std::string at = std::string(c.name) + " at " + std::to_string((i + 1) * 0.25f) + " s";
    EXPECT_NEAR(a, c.values[i].first, 1e-4f) << at;
    EXPECT_NEAR(b, c.values[i].second, 1e-4f) << at;
  }
  EXPECT_FALSE(s.IsActive()) << c.name;
  EXPECT_EQ(log.Count(engine::LogType::Warning), 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, IncrementalSequenceTest,
    ::testing::Values(
        // A move of a, then one of b: a staircase. On a boundary b keeps the
        // value the last loop left it at.
        SeqCase{"a then b",
                [](IncrementalTest& t, Sequence& s) {
                  auto& p = static_cast<IncrementalSequenceTest&>(t);
                  s.Append(p.A(10, 0.5f)).Append(p.B(5, 0.5f));
                },
                3,
                {{5, 0}, {10, 0}, {10, 2.5f}, {10, 5},
                 {15, 5}, {20, 5}, {20, 7.5f}, {20, 10},
                 {25, 10}, {30, 10}, {30, 12.5f}, {30, 15}}},
        // A nested tween with two incremental loops of its own adds both.
        SeqCase{"nested incremental",
                [](IncrementalTest& t, Sequence& s) {
                  auto& p = static_cast<IncrementalSequenceTest&>(t);
                  s.Append(p.A(10, 0.5f).SetLoops(2, LoopType::Incremental)).Join(p.B(5, 1));
                },
                2,
                {{5, 1.25f}, {10, 2.5f}, {15, 3.75f}, {20, 5},
                 {25, 6.25f}, {30, 7.5f}, {35, 8.75f}, {40, 10}}},
        // There and back again: no change to add.
        SeqCase{"nested yoyo twice",
                [](IncrementalTest& t, Sequence& s) {
                  auto& p = static_cast<IncrementalSequenceTest&>(t);
                  s.Append(p.A(10, 0.5f).SetLoops(2, LoopType::Yoyo)).Join(p.B(5, 1));
                },
                2,
                {{5, 1.25f}, {10, 2.5f}, {5, 3.75f}, {0, 5},
                 {5, 6.25f}, {10, 7.5f}, {5, 8.75f}, {0, 10}}},
        // An inner sequence restarting twice moves on once per outer loop.
        SeqCase{"nested restarting sequence",
                [](IncrementalTest& t, Sequence& s) {
                  auto& p = static_cast<IncrementalSequenceTest&>(t);
                  Sequence inner = Tweens::Sequence();
                  inner.Append(p.A(10, 0.5f)).SetLoops(2);
                  s.Append(inner).Join(p.B(5, 1));
                },
                2,
                {{5, 1.25f}, {0, 2.5f}, {5, 3.75f}, {10, 5},
                 {15, 6.25f}, {10, 7.5f}, {15, 8.75f}, {20, 10}}},
        // Each tween of a chain on one property adds its own change only.
        SeqCase{"chain of one property",
                [](IncrementalTest& t, Sequence& s) {
                  auto& p = static_cast<IncrementalSequenceTest&>(t);
                  s.Append(p.A(10, 0.5f)).Append(p.A(4, 0.5f));
                },
                2,
                {{5, 0}, {10, 0}, {7, 0}, {10, 0},
                 {15, 0}, {4, 0}, {1, 0}, {-2, 0}}}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

TEST_F(IncrementalTest, GotoAndRestartOfAnIncrementalSequencePickTheRightLoop) {
  Sequence s = Tweens::Sequence();
  s.Append(Prop(a, 10, 0.5f)).Append(Prop(b, 5, 0.5f)).SetLoops(3, LoopType::Incremental);
  struct Step {
    float to;
    float a, b;
  };
  // Forwards across loops, back into the first loop, forwards again.
  const Step steps[] = {{2.25f, 25, 10}, {0.25f, 5, 0}, {0.75f, 10, 2.5f}, {1.75f, 20, 7.5f}, {1.f, 10, 5}};
  for (const Step& st : steps) {
    s.Goto(st.to);
    EXPECT_NEAR(a, st.a, 1e-4f) << "goto " << st.to;
    EXPECT_NEAR(b, st.b, 1e-4f) << "goto " << st.to;
  }
  s.Goto(2.5f, true);
  s.Restart();
  EXPECT_FLOAT_EQ(a, 0);
  EXPECT_FLOAT_EQ(b, 0);
  Frames(5);
  EXPECT_NEAR(a, 15, 1e-4f);
  EXPECT_NEAR(b, 5, 1e-4f);
  s.Complete();
  EXPECT_FLOAT_EQ(a, 30);
  EXPECT_FLOAT_EQ(b, 15);
}

// --- jumps and paths

struct ShapeCase {
  const char* name;
  std::function<Tween(Transform*)> make;
  Vector3 from;
  bool local;  // check the local position (the parent is at (10, 0, 0))
  int framesPerSample;
  // After every sample; loops end exactly on samples.
  std::vector<Vector3> values;
};

class IncrementalShapeTest : public IncrementalTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(IncrementalShapeTest, EveryLoopAddsTheEndOffset) {
  const ShapeCase& c = GetParam();
  Transform* parent = Make("Parent", {10, 0, 0});
  Transform* t = Make("Mover", c.from, parent);
  c.make(t).SetLoops(3, LoopType::Incremental);
  for (size_t i = 0; i < c.values.size(); ++i) {
    Frames(c.framesPerSample);
    ExpectNear(c.local ? t->localPosition() : t->position(), c.values[i],
               std::string(c.name) + " sample " + std::to_string(i + 1));
  }
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0) << c.name;
  EXPECT_EQ(log.Count(engine::LogType::Warning), 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, IncrementalShapeTest,
    ::testing::Values(
        // One arc of height 1 per loop, every 0.5 s: the top, then the
        // landing, which is the next loop's start.
        ShapeCase{"jump",
                  [](Transform* t) { return DOJump(t, {12, 0, 0}, 1, 1, 1).SetEase(Ease::Linear); },
                  {0, 0, 0}, false, 2,
                  {{11, 1, 0}, {12, 0, 0}, {13, 1, 0}, {14, 0, 0}, {15, 1, 0}, {16, 0, 0}}},
        ShapeCase{"local jump upwards",
                  [](Transform* t) { return DOLocalJump(t, {3, 3, 0}, 1, 1, 1).SetEase(Ease::Linear); },
                  {1, 2, 0}, true, 2,
                  {{2, 3.5f, 0}, {3, 3, 0}, {4, 4.5f, 0}, {5, 4, 0}, {6, 5.5f, 0}, {7, 5, 0}}},
        // Two jumps per loop of 1 s: the landings fall on the samples.
        ShapeCase{"double jump",
                  [](Transform* t) { return DOJump(t, {14, 0, 0}, 2, 2, 1).SetEase(Ease::Linear); },
                  {0, 0, 0}, false, 1,
                  {{11, 2, 0}, {12, 0, 0}, {13, 2, 0}, {14, 0, 0}, {15, 2, 0}, {16, 0, 0}, {17, 2, 0}, {18, 0, 0},
                   {19, 2, 0}, {20, 0, 0}, {21, 2, 0}, {22, 0, 0}}},
        ShapeCase{"linear path",
                  [](Transform* t) {
                    return DOPath(t, {{12, 0, 0}, {12, 2, 0}}, 1).SetEase(Ease::Linear);
                  },
                  {0, 0, 0}, false, 2,
                  {{12, 0, 0}, {12, 2, 0}, {14, 2, 0}, {14, 4, 0}, {16, 4, 0}, {16, 6, 0}}},
        // A closed path ends where it began: every loop replays it.
        ShapeCase{"closed path",
                  [](Transform* t) {
                    return DOPath(t, {{12, 0, 0}, {12, 2, 0}, {10, 2, 0}}, 1, PathType::Linear, 10, true)
                        .SetEase(Ease::Linear);
                  },
                  {0, 0, 0}, false, 2,
                  {{12, 2, 0}, {10, 0, 0}, {12, 2, 0}, {10, 0, 0}, {12, 2, 0}, {10, 0, 0}}},
        // Loops of 0.5 s: every sample is a boundary, where a curved path
        // stands exactly on its start plus whole end offsets.
        ShapeCase{"catmull-rom local path",
                  [](Transform* t) {
                    return DOLocalPath(t, {{2, 2, 0}, {4, 1, 0}}, 0.5f, PathType::CatmullRom);
                  },
                  {1, 0, 0}, true, 2,
                  {{4, 1, 0}, {7, 2, 0}, {10, 3, 0}}}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

// Punches and shakes return to their start, so their incremental loops are
// plain restarts, without a warning.
TEST_F(IncrementalTest, PunchAndShakeIncrementalLoopsReplayLikeRestarts) {
  using Maker = std::function<Tween(Transform*)>;
  const std::pair<const char*, Maker> makers[] = {
      {"punch", [](Transform* t) { return DOPunchPosition(t, {1, 0.5f, 0}, 0.5f, 4, 0.5f); }},
      {"shake", [](Transform* t) { return DOShakePosition(t, 0.5f, 1, 8); }},
      {"shake rotation", [](Transform* t) { return DOShakeRotation(t, 0.5f, 30, 8); }},
  };
  // Position plus Euler angles; the rotation starts at 90 degrees so that
  // the swings never wrap around 0.
  const Vector3 home{1, 2, 90};
  for (const auto& [name, make] : makers) {
    std::vector<Vector3> runs[2];
    const LoopType types[2] = {LoopType::Incremental, LoopType::Restart};
    for (int r = 0; r < 2; ++r) {
      engine::Random::InitState(7);  // same shake points for both runs
      Transform* t = Make("Shaken", {1, 2, 0});
      t->SetLocalEulerAngles({0, 0, 90});
      make(t).SetLoops(3, types[r]);
      for (int i = 0; i < 16; ++i) {
        world->Step(0.1f);
        runs[r].push_back(t->localPosition() + t->localEulerAngles());
      }
    }
    for (size_t i = 0; i < runs[0].size(); ++i)
      ExpectNear(runs[0][i], runs[1][i], std::string(name) + " frame " + std::to_string(i), 1e-3f);
    ExpectNear(runs[0][4], home, std::string(name) + " on the first boundary", 1e-3f);
    ExpectNear(runs[0].back(), home, std::string(name) + " at the end", 1e-3f);
    // The runs really moved.
    float moved = 0;
    for (const Vector3& v : runs[0]) moved = std::max(moved, Vector3::Distance(v, home));
    EXPECT_GT(moved, 0.05f) << name;
  }
  EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
}

// --- endless loops inside a sequence

struct EndlessCase {
  const char* name;
  std::function<Tween(Transform*, float&)> make;
  const char* names;  // what the warning must say
};

class NestedEndlessTest : public IncrementalTest, public ::testing::WithParamInterface<EndlessCase> {};

TEST_P(NestedEndlessTest, PlaysOnceWithAWarningNamingTheTween) {
  const EndlessCase& c = GetParam();
  Transform* t = Make("Cookie");
  Sequence s = Tweens::Sequence();
  s.Append(c.make(t, a)).AppendCallback([this] { b = 1; });
  EXPECT_EQ(log.Count(engine::LogType::Warning, "not allowed inside a sequence; it plays once"), 1) << c.name;
  EXPECT_EQ(log.Count(engine::LogType::Warning, c.names), 1) << c.name;
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f) << c.name;
  Frames(2);
  EXPECT_FLOAT_EQ(b, 1) << c.name;
  EXPECT_FALSE(s.IsActive()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Endless, NestedEndlessTest,
    ::testing::Values(
        EndlessCase{"string id and object target",
                    [](Transform* t, float&) { return DOMoveX(t, 1, 0.5f).SetLoops(-1).SetId("bob"); },
                    "tween id \"bob\" on \"Cookie\" (Transform)"},
        EndlessCase{"number id",
                    [](Transform*, float& v) {
                      return Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1, 0.5f)
                          .SetLoops(-1, LoopType::Yoyo)
                          .SetId(int64_t{42});
                    },
                    "tween id 42 has endless loops"},
        EndlessCase{"nothing to name it by",
                    [](Transform*, float& v) {
                      return Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1, 0.5f).SetLoops(-1);
                    },
                    "tween without id or target"},
        EndlessCase{"endless inner sequence",
                    [](Transform* t, float&) -> Tween {
                      Sequence inner = Tweens::Sequence();
                      inner.Append(DOMoveY(t, 1, 0.5f)).SetTarget(t).SetLoops(-1);
                      return inner;
                    },
                    "sequence on \"Cookie\" (Transform)"}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

TEST_F(IncrementalTest, EndlessLoopsSetAfterJoiningASequenceWarnToo) {
  Tween t = Prop(a, 1, 0.5f).SetId("late");
  Sequence s = Tweens::Sequence();
  s.Append(t);
  t.SetLoops(-1);
  EXPECT_EQ(log.Count(engine::LogType::Warning, "tween id \"late\" belongs to a sequence"), 1);
  Frames(2);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FALSE(s.IsActive());
}

}  // namespace
}  // namespace tweentest
