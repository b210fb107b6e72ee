// Keeping a dropped object on screen: which bounds stand for the object, and
// where the margins on each side send it (the draggable object's own tests
// cover the banner strip and the plain screen edges).
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "sequence/KeepOnScreen.h"
#include "support/SequenceTestKit.h"

using namespace game;
using engine::Vector3;

namespace {

class KeepOnScreenTest : public seqtest::SequenceTest {
 protected:
  // The view is 2 x kCameraSize high and 540 / 960 of that wide.
  static float ViewW() { return 2 * kCameraSize * 540.f / 960.f; }
  static float ViewH() { return 2 * kCameraSize; }
  // A world point at viewport (x, y).
  static Vector3 At(float x, float y) { return {(x - 0.5f) * ViewW(), (y - 0.5f) * ViewH(), 0}; }
};

TEST_F(KeepOnScreenTest, EachMarginKeepsTheObjectClearOfItsSide) {
  // A 1 x 1 object; its viewport half-sizes:
  const float halfW = 0.5f / ViewW(), halfH = 0.5f / ViewH();
  struct Case {
    const char* name;
    ScreenMargins margins;
    float x, y;          // the object's viewport centre when dropped
    float wantX, wantY;  // the lowest (or highest) allowed centre, before the push on; -1: unchanged
  } cases[] = {
      {"left", {0.2f, 0, 0, 0, 0}, 0.1f, 0.5f, 0.2f + halfW, -1},
      {"right", {0, 0.2f, 0, 0, 0}, 0.9f, 0.5f, 0.8f - halfW, -1},
      {"top", {0, 0, 0.3f, 0, 0}, 0.5f, 0.9f, -1, 0.7f - halfH},
      {"bottom, with the banner strip above it", {0, 0, 0, 0.1f, 96}, 0.5f, 0.05f, -1, 0.1f + 0.1f + halfH},
      {"a corner", {0.2f, 0, 0.3f, 0, 0}, 0.05f, 0.95f, 0.2f + halfW, 0.7f - halfH},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Bounds b(At(c.x, c.y), {1, 1, 0});
    // The object's pivot sits 0.25 off the bounds' centre: the move keeps it.
    Vector3 pos = b.center + Vector3{0.25f, -0.25f, -1};
    std::optional<Vector3> target = OnScreenTarget(*camera, b, pos, c.margins);
    ASSERT_TRUE(target.has_value());
    EXPECT_FLOAT_EQ(target->z, pos.z);
    Vector3 v = camera->WorldToViewportPoint(*target - Vector3{0.25f, -0.25f, 0});
    // Pushed on past the limit by the smaller half-size (the viewport one here).
    auto check = [](float got, float want, float start, float push) {
      if (want < 0) {
        EXPECT_NEAR(got, start, 1e-4f) << "this axis stays";
      } else if (want > start) {
        EXPECT_NEAR(got, want + push, 1e-3f);
      } else {
        EXPECT_NEAR(got, want - push, 1e-3f);
      }
    };
    check(v.x, c.wantX, c.x, halfW / ViewW());
    check(v.y, c.wantY, c.y, halfH / ViewH());
  }

  // Inside every margin: no move.
  engine::Bounds inside(At(0.5f, 0.5f), {1, 1, 0});
  EXPECT_FALSE(OnScreenTarget(*camera, inside, inside.center, {0.2f, 0.2f, 0.3f, 0.1f, 96}).has_value());
}

// Dropped below the bottom margin anywhere across the screen: only the
// height changes. The round trip through the viewport rounds the other axis,
// which must not be pushed on for it.
TEST_F(KeepOnScreenTest, AnAxisThatNeedsNoCorrectionStaysWhereItIs) {
  int rounded = 0;  // drops whose round trip moved x by a rounding error
  for (int i = 0; i < 41; ++i) {
    const float vx = 0.3f + 0.01f * static_cast<float>(i) + 0.0007f;
    engine::Bounds b(At(vx, 0.02f), {1, 1, 0});
    const Vector3 pos = b.center + Vector3{0.31f, 0.17f, 0};
    std::optional<Vector3> target = OnScreenTarget(*camera, b, pos, {0, 0, 0, 0.1f, 0});
    ASSERT_TRUE(target.has_value()) << vx;
    EXPECT_EQ(target->x, pos.x) << "dropped at viewport x " << vx;
    EXPECT_GT(target->y, pos.y) << vx;
    const Vector3 back = camera->ViewportToWorldPoint(camera->WorldToViewportPoint(b.center));
    rounded += back.x != b.center.x ? 1 : 0;
  }
  EXPECT_GT(rounded, 0) << "the drops must include some that the round trip rounds";
}

TEST_F(KeepOnScreenTest, TheRendererStandsForTheObjectUnlessTurnedOffOrMissing) {
  engine::GameObject* go = Obj("Sponge");
  go->transform()->SetPosition({1, 2, 0});
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->sprite = engine::Sprite::Placeholder("Sponge", 100, 100);
  auto* c = go->AddComponent<engine::BoxCollider2D>();
  c->size = {3, 3};

  std::optional<engine::Bounds> b = KeptBounds(true, r, c);
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(b->size(), r->bounds().size());
  EXPECT_NE(b->size(), c->bounds().size()) << "the two tell apart";

  b = KeptBounds(false, r, c);
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(b->size(), c->bounds().size()) << "the renderer turned off";

  b = KeptBounds(true, nullptr, c);
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(b->size(), c->bounds().size()) << "no renderer";

  EXPECT_FALSE(KeptBounds(true, nullptr, nullptr).has_value());
  EXPECT_FALSE(KeptBounds(false, r, nullptr).has_value()) << "a renderer turned off is not a fallback";
}

}  // namespace
