// The shortcuts: transforms, rect transforms, renderers and cameras.
#include <cmath>

#include "TweenTestSupport.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Shortcuts.Camera.h"
#include "engine/tween/Shortcuts.Render.h"
#include "engine/tween/Shortcuts.h"

namespace tweentest {
namespace {

using engine::Color;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using namespace engine::tween;

// Checks that each shortcut drives the right property of its target, in the right space and from
// the right start. Tests create objects, start shortcut tweens on them, step the world and compare
// the property at times where the expected value is easy to work out. Frames advances 0.25 s at a
// time, while the punch and shake tests step the world in finer slices to see the swings. Where an
// exact value is worked out for a point midway, the ease is linear, so that the fraction of time
// is also the fraction of the way.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class ShortcutTest : public TweenTest {
 protected:
  // The position is local: under a parent at (10, 0, 0), an object made at (1, 2, 3) stands at
  // (11, 2, 3) in the world.
  Transform* Make(const char* name, Vector3 at = {}, Transform* parent = nullptr) {
    auto* go = world->CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(at);
    return go->transform();
  }
};

TEST_F(ShortcutTest, MoveIsWorldAndLocalMoveIsLocal) {
  Transform* parent = Make("Parent", {10, 0, 0});
  Transform* child = Make("Child", {}, parent);
  // The child starts at world (10, 0, 0), so halfway is world (11, 1, 0), or local (1, 1, 0).
  // Taken as a local end, the same target would give local (6, 1, 0).
  DOMove(child, {12, 2, 0}, 1).SetEase(Ease::Linear);
  Frames(2);
  ExpectNear(child->position(), {11, 1, 0});
  ExpectNear(child->localPosition(), {1, 1, 0});
  Transform* other = Make("Other", {}, parent);
  DOLocalMove(other, {2, 2, 0}, 1).SetEase(Ease::Linear);
  Frames(2);
  ExpectNear(other->localPosition(), {1, 1, 0});
  ExpectNear(other->position(), {11, 1, 0});
}

TEST_F(ShortcutTest, SingleAxisMovesLeaveTheOtherAxesAlone) {
  struct Case {
    Tween (*fn)(Transform*, float, float, bool);
    bool local;
    Vector3 expected;  // from (1, 2, 3) with parent at (10, 0, 0), end 5
  };
  const Case cases[] = {
      {DOMoveX, false, {5, 2, 3}},      {DOMoveY, false, {11, 5, 3}},      {DOMoveZ, false, {11, 2, 5}},
      {DOLocalMoveX, true, {5, 2, 3}},  {DOLocalMoveY, true, {1, 5, 3}},   {DOLocalMoveZ, true, {1, 2, 5}},
  };
  Transform* parent = Make("Parent", {10, 0, 0});
  for (const Case& c : cases) {
    // Each case gets a fresh object, since a finished move leaves the last one displaced. An x
    // that is not moved must read 11 in the world but 1 locally.
    Transform* t = Make("Item", {1, 2, 3}, parent);
    c.fn(t, 5, 0.5f, false);
    Frames(2);
    ExpectNear(c.local ? t->localPosition() : t->position(), c.expected);
  }
}

TEST_F(ShortcutTest, SnappingRoundsToWholeUnits) {
  Transform* t = Make("Snap");
  // Halfway is 1.3, which rounds to 1. The end value is rounded too, so 2.6 leaves the object at
  // 3.
  DOMove(t, {2.6f, 0, 0}, 1, true).SetEase(Ease::Linear);
  Frames(2);
  EXPECT_FLOAT_EQ(t->position().x, 1);
  Frames(2);
  EXPECT_FLOAT_EQ(t->position().x, 3);
}

struct RotateCase {
  const char* name;
  float fromZ, toZ;
  RotateMode mode;
  LoopType loopType;
  int frames;     // of 0.25 s; the tween lasts 2 s
  float expectZ;  // modulo 360
};

class RotateTest : public ShortcutTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateTest, EulerRotationModes) {
  const RotateCase& c = GetParam();
  Transform* t = Make("Dial");
  t->SetEulerAngles({0, 0, c.fromZ});
  DORotate(t, {0, 0, c.toZ}, 2, c.mode).SetEase(Ease::Linear).SetLoops(-1, c.loopType);
  Frames(c.frames);
  // Brings the angle into 0..360 even when negative: -90 becomes 270. DeltaAngle then compares
  // around the circle, so 359.999 matches 0.
  float z = std::fmod(std::fmod(t->eulerAngles().z, 360.f) + 360.f, 360.f);
  EXPECT_NEAR(std::fabs(engine::Mathf::DeltaAngle(z, c.expectZ)), 0, 1e-2f) << c.name;
}

// After 1 s of 2 s the short way from 350 to 10 has covered 10 of its 20 degrees and stands at
// 360, which is 0; the long way would stand at 180. The incremental case runs for 3.5 s, which is
// 1.75 turns or 630 degrees, and that is 270.
INSTANTIATE_TEST_SUITE_P(
    Rotations, RotateTest,
    ::testing::Values(RotateCase{"fast takes the short way", 350, 10, RotateMode::Fast, LoopType::Restart, 4, 0},
                      RotateCase{"fast full turn is no turn", 0, 360, RotateMode::Fast, LoopType::Restart, 4, 0},
                      RotateCase{"beyond 360 turns fully", 0, 360, RotateMode::FastBeyond360, LoopType::Restart, 4, 180},
                      RotateCase{"incremental keeps spinning", 0, 360, RotateMode::FastBeyond360,
                                 LoopType::Incremental, 14, 270}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

TEST_F(ShortcutTest, LocalRotateAndScale) {
  Transform* parent = Make("Parent");
  parent->SetEulerAngles({0, 0, 90});
  Transform* t = Make("Child", {}, parent);
  DOLocalRotate(t, {0, 0, 30}, 0.5f);
  DOScale(t, 2.f, 0.5f);
  Frames(2);
  EXPECT_NEAR(t->localEulerAngles().z, 30, 1e-3f);
  EXPECT_NEAR(t->eulerAngles().z, 120, 1e-3f);
  ExpectNear(t->localScale(), {2, 2, 2});
  DOScaleY(t, 5, 0.25f);
  Frames(1);
  ExpectNear(t->localScale(), {2, 5, 2});
}

TEST_F(ShortcutTest, PunchSwingsAndReturnsToItsStart) {
  Transform* t = Make("Button", {1, 1, 0});
  DOPunchScale(t, {0.5f, 0.5f, 0}, 1, 4, 0);
  Make("Dummy");
  Transform* p = Make("Punched", {0, 0, 0});
  DOPunchPosition(p, {1, 0, 0}, 1, 4, 0.5f);
  float maxX = 0, minX = 0;
  for (int i = 0; i < 40; ++i) {
    // Forty steps of 0.025 s cover the 1 s punch and are fine enough to catch the peaks on both
    // sides.
    world->Step(0.025f);
    maxX = std::max(maxX, p->localPosition().x);
    minX = std::min(minX, p->localPosition().x);
    EXPECT_GE(t->localScale().x, 1 - 1e-5f);  // elasticity 0: never below the start
  }
  EXPECT_GT(maxX, 0.5f);
  EXPECT_LE(maxX, 1.f);
  EXPECT_LT(minX, -0.05f);  // elasticity 0.5 swings back past the start
  ExpectNear(p->localPosition(), {0, 0, 0});
  ExpectNear(t->localScale(), {1, 1, 1});
}

TEST_F(ShortcutTest, ShakeIsBoundedRepeatableAndEndsAtItsStart) {
  // The seed is set before the tween is made, so that it decides the shake. The 25 steps of 0.02 s
  // cover the whole 0.5 s, and every point must stay within the strength, 0.1, of the start and
  // keep z at 0.
  auto run = [&](uint32_t seed) {
    engine::Random::InitState(seed);
    Transform* t = Make("Shaken", {2, 3, 0});
    DOShakePosition(t, 0.5f, 0.1f, 10, 90);
    std::vector<Vector3> path;
    for (int i = 0; i < 25; ++i) {
      world->Step(0.02f);
      path.push_back(t->localPosition());
      EXPECT_LE((t->localPosition() - Vector3{2, 3, 0}).magnitude(), 0.1f + 1e-5f);
      EXPECT_FLOAT_EQ(t->localPosition().z, 0);
    }
    ExpectNear(t->localPosition(), {2, 3, 0});
    return path;
  };
  auto a = run(7), b = run(7), c = run(8);
  // A tolerance of 0 demands identical paths from equal seeds.
  for (size_t i = 0; i < a.size(); ++i) ExpectNear(a[i], b[i], 0);
  float diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff += (a[i] - c[i]).magnitude();
  EXPECT_GT(diff, 0.01f);
}

TEST_F(ShortcutTest, JumpArcs) {
  Transform* one = Make("One");
  // Within a jump the height is 4 * h * p * (1 - p): at p = 0.25 that is 4 * 3 * 0.25 * 0.75 =
  // 2.25. With two jumps each takes 0.5 s, so the first frame shows a top and the second a
  // landing.
  DOJump(one, {4, 0, 0}, 3, 1, 1).SetEase(Ease::Linear);
  Transform* two = Make("Two");
  DOJump(two, {4, 0, 0}, 3, 2, 1).SetEase(Ease::Linear);
  Frames(1);
  ExpectNear(one->position(), {1, 2.25f, 0});
  ExpectNear(two->position(), {1, 3, 0});
  Frames(1);
  ExpectNear(one->position(), {2, 3, 0});
  ExpectNear(two->position(), {2, 0, 0});
  Frames(2);
  ExpectNear(one->position(), {4, 0, 0});
  ExpectNear(two->position(), {4, 0, 0});
}

struct PathCase {
  const char* name;
  PathType type;
  bool closed;
  // The object's own position is the first point of the path and is not listed here.
  std::vector<Vector3> way;
  std::vector<Vector3> at;  // after every 0.25 of the 1 s tween
  float eps;
};

class PathTest : public ShortcutTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathTest, FollowsThePathAtConstantSpeed) {
  const PathCase& c = GetParam();
  Transform* t = Make("Walker");
  DOPath(t, c.way, 1, c.type, 10, c.closed).SetEase(Ease::Linear);
  for (size_t i = 0; i < c.at.size(); ++i) {
    Frames(1);
    SCOPED_TRACE(std::string(c.name) + " sample " + std::to_string(i));
    ExpectNear(t->position(), c.at[i], c.eps);
  }
}

// The open path is 2 long, so each quarter covers 0.5. Closing the other adds a leg back to the
// start, which makes it 8 long with 2 per quarter.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathTest,
    ::testing::Values(PathCase{"linear", PathType::Linear, false, {{1, 0, 0}, {1, 1, 0}},
                               {{0.5f, 0, 0}, {1, 0, 0}, {1, 0.5f, 0}, {1, 1, 0}}, 1e-4f},
                      PathCase{"linear closed", PathType::Linear, true, {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}},
                               {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}, 1e-4f}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

TEST_F(ShortcutTest, CatmullRomPathIsASmoothCurveThroughTheWaypoints) {
  Transform* t = Make("Curve");
  // With the start at the origin the three points are symmetric about x = 1. At constant speed the
  // samples at 0.25 s and 0.75 s must therefore mirror each other.
  DOPath(t, {{1, 1, 0}, {2, 0, 0}}, 1, PathType::CatmullRom, 10).SetEase(Ease::Linear);
  Frames(1);
  Vector3 quarter = t->position();
  EXPECT_GT(quarter.y, quarter.x + 0.05f);  // bows out above the chord to (1, 1)
  Frames(1);
  ExpectNear(t->position(), {1, 1, 0}, 1e-3f);  // symmetric: halfway is the middle point
  Frames(1);
  Vector3 third = t->position();
  ExpectNear(third, {2 - quarter.x, quarter.y, 0}, 1e-3f);  // mirrored
  Frames(1);
  ExpectNear(t->position(), {2, 0, 0});
}

TEST_F(ShortcutTest, PathBackAndForthForever) {
  Transform* t = Make("Slider");
  DOPath(t, {{1, 0, 0}, {1, 1, 0}}, 0.5f, PathType::Linear, 10).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  Frames(2);
  ExpectNear(t->position(), {1, 1, 0});
  Frames(1);
  ExpectNear(t->position(), {1, 0, 0});
  Frames(5);  // 2 s: four legs done, the fifth starts at the start
  ExpectNear(t->position(), {0, 0, 0});
  EXPECT_EQ(DOKill(t), 1);
  // Left alive, the tween would be back at (1, 0, 0) after this frame.
  Frames(1);
  ExpectNear(t->position(), {0, 0, 0});
}

TEST_F(ShortcutTest, RectTransformAnchoredPositionAndSizeDelta) {
  auto* go = world->CreateGameObject("Panel", nullptr, true);
  auto* rt = go->rectTransform();
  rt->SetSizeDelta({100, 100});
  DOAnchorPos(rt, {40, 20}, 0.5f).SetEase(Ease::Linear);
  DOSizeDelta(rt, {200, 50}, 0.5f).SetEase(Ease::Linear);
  Frames(1);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 20);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 10);
  EXPECT_FLOAT_EQ(rt->sizeDelta().x, 150);
  EXPECT_FLOAT_EQ(rt->sizeDelta().y, 75);
  // This runs beside the unfinished DOAnchorPos, which brings y to 20 in the same frame. The tween
  // made later writes last, so y ends at 0; it changes y alone, so x still arrives at 40.
  DOAnchorPosY(rt, 0, 0.25f);
  Frames(1);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 40);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 0);
}

TEST_F(ShortcutTest, SpriteAndLineColours) {
  auto* go = world->CreateGameObject("Sprite");
  auto* sr = go->AddComponent<engine::SpriteRenderer>();
  sr->color = Color(1, 0, 0, 1);
  DOFade(sr, 0, 0.5f).SetEase(Ease::Linear);
  auto* lineGo = world->CreateGameObject("Line");
  auto* line = lineGo->AddComponent<engine::LineRenderer>();
  line->startColor = Color(1, 0, 0, 1);
  line->endColor = Color(0, 0, 1, 0.5f);
  DOFade(line, 0, 0.5f).SetEase(Ease::Linear);
  Frames(1);
  EXPECT_FLOAT_EQ(sr->color.a, 0.5f);
  EXPECT_FLOAT_EQ(sr->color.r, 1);
  EXPECT_FLOAT_EQ(line->startColor.a, 0.5f);
  EXPECT_FLOAT_EQ(line->endColor.a, 0.25f);
  EXPECT_FLOAT_EQ(line->endColor.b, 1);  // a fade keeps the colour
  // Finishes both fades, so the colour tweens start from alpha 0 and stand at 0.5 halfway. It also
  // leaves one live tween per target for the Kill counts.
  Frames(1);
  DOColor(sr, Color(0, 1, 0, 1), 0.5f).SetEase(Ease::Linear);
  DOColor(line, Color(0, 0, 0, 1), Color(1, 1, 1, 1), 0.5f).SetEase(Ease::Linear);
  Frames(1);
  EXPECT_EQ(sr->color, Color(0.5f, 0.5f, 0, 0.5f));
  EXPECT_EQ(line->startColor, Color(0.5f, 0, 0, 0.5f));
  EXPECT_EQ(line->endColor, Color(0.5f, 0.5f, 1, 0.5f));
  EXPECT_EQ(Tweens::Kill(sr), 1);
  // One tween drives both ends of the line, so the count is 1 and not 2.
  EXPECT_EQ(Tweens::Kill(line), 1);
}

TEST_F(ShortcutTest, SlicedSpriteSize) {
  auto* sr = world->CreateGameObject("Slice")->AddComponent<engine::SpriteRenderer>();
  sr->drawMode = engine::SpriteDrawMode::Sliced;
  sr->size = {2, 1};
  DOSize(sr, {4, 3}, 0.5f).SetEase(Ease::Linear);
  Frames(1);
  EXPECT_FLOAT_EQ(sr->size.x, 3);
  EXPECT_FLOAT_EQ(sr->size.y, 2);
}

TEST_F(ShortcutTest, CameraSizeKilledByCameraTarget) {
  auto* cam = world->CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
  cam->orthographicSize = 5;
  DOOrthoSize(cam, 7, 1).SetEase(Ease::Linear);
  // At 4 s long, this move is still running at the last check, 1 s in.
  DOMove(cam->transform(), {3, 0, -10}, 4);
  Frames(2);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 6);
  EXPECT_EQ(Tweens::Kill(cam), 1);  // the move targets the transform, not the camera
  Frames(2);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 6);
  EXPECT_TRUE(Tweens::IsTweening(cam->transform()));
}

TEST_F(ShortcutTest, NullTargetsLogAnErrorAndMakeNoTween) {
  Tween t = DOMove(nullptr, {1, 1, 0}, 1);
  // The cast picks the sprite overload, as a bare nullptr would fit the line renderer's as well.
  Tween f = DOFade(static_cast<engine::SpriteRenderer*>(nullptr), 0, 1);
  Tween p = DOPath(Make("Walker"), {}, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(f.IsActive());
  EXPECT_FALSE(p.IsActive());
  EXPECT_EQ(log.Count(engine::LogType::Error, "DOMove"), 1);
  EXPECT_EQ(log.Count(engine::LogType::Error, "DOFade"), 1);
  EXPECT_EQ(log.Count(engine::LogType::Error, "no waypoints"), 1);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(ShortcutTest, GenericVectorAndColourTweensTakeTheirKindFromTheEndValue) {
  Vector2 follow{0, 0};
  Color tint = Color::white();
  // Without a template argument the end value decides the type, so it is written as a Vector2 and
  // not as a bare brace list.
  Tweens::To([&] { return follow; }, [&](Vector2 v) { follow = v; }, Vector2{2, 4}, 0.5f).SetEase(Ease::Linear);
  Tweens::To([&] { return tint; }, [&](Color c) { tint = c; }, Color(0, 0, 0, 0), 0.5f).SetEase(Ease::Linear);
  Frames(1);
  EXPECT_EQ(follow, Vector2(1, 2));
  EXPECT_EQ(tint, Color(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST_F(ShortcutTest, RelativeAndFromOnShortcuts) {
  Transform* t = Make("Item", {1, 1, 0});
  DOMove(t, {2, 0, 0}, 0.5f).SetRelative();
  Frames(2);
  ExpectNear(t->position(), {3, 1, 0});
  // From swaps the ends: the scale jumps to 0 at once, before any frame, then plays back to the 1
  // it had.
  DOScale(t, 0.f, 0.5f).From();
  ExpectNear(t->localScale(), {0, 0, 0});
  Frames(2);
  ExpectNear(t->localScale(), {1, 1, 1});
}

}  // namespace
}  // namespace tweentest
