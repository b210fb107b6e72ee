// Where the batched pass keeps what a tween's kernel reads: a float whose
// ease reads no parameters in the tween's record, larger values and eases
// with parameters in a call block. Both forms side by side, eases that move
// a tween from one form to the other, setters that add tweens while the
// records move, and kinds that find no room in the kernel table.
#include <cstdlib>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace tweentest {
namespace {

using namespace engine;

constexpr float kFrame = 1.f / 60.f;

// An ease for the first 60 frames, then another set between frames.
struct PayloadCase {
  const char* name;
  LoopType type;
  Ease first;
  float firstOver, firstPeriod;
  Ease then;
  float thenOver, thenPeriod;
};

class PayloadFormTest : public TweenTest, public ::testing::WithParamInterface<PayloadCase> {};

TEST_P(PayloadFormTest, BothFormsSideBySideMatchTheTweensOwnPathToTheBit) {
  const PayloadCase& c = GetParam();
  std::vector<float> floats, floats2, ownFloats;
  std::vector<Vector2> vectors, ownVectors;
  auto number = [&c](std::vector<float>& out) {
    return Tweens::To<float>([] { return 0.25f; }, [&out](float v) { out.push_back(v); }, 3, 0.7f)
        .SetEase(c.first, c.firstOver, c.firstPeriod)
        .SetLoops(-1, c.type);
  };
  auto vector = [&c](std::vector<Vector2>& out) {
    return Tweens::To<Vector2>([] { return Vector2{0.25f, -1}; }, [&out](Vector2 v) { out.push_back(v); },
                               Vector2{3, 2}, 0.7f)
        .SetEase(c.first, c.firstOver, c.firstPeriod)
        .SetLoops(-1, c.type);
  };
  // Two floats of one kind in a row, then tweens of other kinds between
  // them and their twins, which take their own path every frame.
  std::vector<Tween> all{number(floats), number(floats2), vector(vectors), number(ownFloats), vector(ownVectors)};
  Tween& ownFloat = all[3];
  Tween& ownVector = all[4];
  for (int i = 0; i < 150; ++i) {
    if (i == 60)
      for (Tween& t : all) t.SetEase(c.then, c.thenOver, c.thenPeriod);
    Frames(1, kFrame);
    (void)ownFloat.Elapsed();
    (void)ownVector.Elapsed();
  }
  // 2.5 s of 0.7 s loops: three frames set a loop's end and the next value.
  ASSERT_EQ(ownFloats.size(), 153u) << c.name;
  ASSERT_EQ(floats.size(), ownFloats.size()) << c.name;
  ASSERT_EQ(floats2.size(), ownFloats.size()) << c.name;
  ASSERT_EQ(vectors.size(), ownVectors.size()) << c.name;
  for (size_t i = 0; i < ownFloats.size(); ++i) {
    EXPECT_EQ(floats[i], ownFloats[i]) << c.name << " set " << i;
    EXPECT_EQ(floats2[i], ownFloats[i]) << c.name << " set " << i;
  }
  for (size_t i = 0; i < ownVectors.size(); ++i) {
    EXPECT_EQ(vectors[i].x, ownVectors[i].x) << c.name << " set " << i;
    EXPECT_EQ(vectors[i].y, ownVectors[i].y) << c.name << " set " << i;
  }
  for (const Tween& t : all) EXPECT_EQ(t.CompletedLoops(), 3) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PayloadFormTest,
    ::testing::Values(
        PayloadCase{"in the record, then an overshoot", LoopType::Yoyo, Ease::Linear, 0, 0, Ease::OutBack, 2.5f, 0},
        PayloadCase{"an overshoot, then in the record", LoopType::Incremental, Ease::OutBack, 3, 0, Ease::InQuad, 0,
                    0},
        PayloadCase{"an ease function with both parameters, then in the record", LoopType::Restart,
                    Ease::InOutElastic, 1.3f, 0.2f, Ease::OutCubic, 0, 0},
        PayloadCase{"in the record, then an ease function", LoopType::Incremental, Ease::OutQuad, 0, 0, Ease::Flash,
                    3, 0.5f}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

// A float tween whose setter, kept in the record, adds tweens: on a plain
// frame, at a loop's end and on the next loop's value set in that frame,
// each time more than the arrays can hold.
class GrowingSetterTest : public TweenTest {
 protected:
  void Grow() {
    const int n = Tweens::TotalActiveTweens() + 1;
    for (int i = 0; i < n; ++i) made.push_back(Tweens::To<float>([] { return 0.f; }, [](float) {}, 1, 10));
  }
  std::vector<float> grower, twin;
  std::vector<Tween> made;
  int bursts = 0;
};

TEST_F(GrowingSetterTest, ItsValuesStayThoseOfItsTwin) {
  Tweens::To<float>([] { return 0.f; }, [this](float v) { twin.push_back(v); }, 2, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  Tweens::To<float>([] { return 0.f; },
                    [this](float v) {
                      if (v == 2.f) bursts = 2;  // the loop's end, then the next loop's value
                      if (grower.size() == 2 || bursts > 0) {
                        if (bursts > 0) --bursts;
                        Grow();
                      }
                      grower.push_back(v);  // read through the setter's capture, after the move
                    },
                    2, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  Frames(40, kFrame);
  // The loop ends in frame 30, which sets two values.
  ASSERT_EQ(twin.size(), 41u);
  EXPECT_EQ(twin[29], 2.f);
  EXPECT_EQ(grower, twin);
  EXPECT_GT(made.size(), 8u);
}

// The kernel table is process-wide and stays full once full: filled in a
// child process. A kind registered before keeps its batching; the kinds
// after it take their own path, with one error.
class FullKernelTableTest : public TweenTest {
 protected:
  bool FillThenAnimate() {
    FloatTween(8, 2);
    Frames(1);  // its kind is registered
    while (engine::tween::detail::HotKinds::Add(nullptr, nullptr) != 0) {
    }
    float a = 0, b = 0;
    Tweens::To<float>([] { return 0.f; }, [&a](float v) { a = v; }, 8, 1).SetEase(Ease::Linear);
    Tweens::To<Vector2>([] { return Vector2{}; }, [&b](Vector2 v) { b = v.y; }, Vector2{0, 8}, 1)
        .SetEase(Ease::InQuad);
    Frames(2);
    return value == 3 && a == 4 && b == 2 && log.Count(LogType::Error, "kinds of batched tween") == 1;
  }
};

TEST_F(FullKernelTableTest, LaterKindsTakeTheirOwnPath) {
  EXPECT_EXIT(std::exit(FillThenAnimate() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tweentest
