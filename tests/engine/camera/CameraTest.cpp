/*
 * Checks the orthographic camera's conversions between world, screen and viewport, first against
 * points worked out by hand and then by round trips at several resolutions. The rest covers how
 * Camera::main chooses a camera and what Screen reports as its safe area. Screen is global state
 * that these tests change, so the fixture resets it before and after each one.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class CameraTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Screen::Reset();
  }
  void TearDown() override {
    Screen::Reset();
    WorldTest::TearDown();
  }
  // The default tag makes the new camera a candidate for Camera::main; pass another tag to get an
  // untagged fallback.
  Camera* MakeCamera(Vector3 pos, float size, const char* tag = "MainCamera") {
    GameObject* go = GameObject::Create("Cam");
    go->tag = tag;
    go->transform()->SetPosition(pos);
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = size;
    return cam;
  }
};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, KnownPointsOnAPortraitScreen) {
  Camera* cam = MakeCamera({1, 2, -10}, 5);
  // 1080x1920: half width is 5 * 0.5625.
  ExpectNear(cam->WorldToScreenPoint({1, 2, 0}), {540, 960, 10});
  // Screen z is the distance in front of the camera: 10 from a camera at -10 lands on world z 0,
  // while 0 stays in the camera's own plane. The origin is the bottom left corner.
  ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {1 - 2.8125f, 2 - 5, 0});
  ExpectNear(cam->ScreenToWorldPoint({1080, 1920, 0}), {1 + 2.8125f, 7, -10});
  ExpectNear(cam->WorldToViewportPoint({1 + 2.8125f, 2, 5}), {1, 0.5f, 15});
  ExpectNear(cam->ViewportToWorldPoint({0.5f, 1, 10}), {1, 7, 0});
  // The ray starts on the near plane, not at the camera's position.
  Ray r = cam->ScreenPointToRay({540, 960, 0});
  ExpectNear(r.origin, {1, 2, -10 + cam->nearClipPlane});
  ExpectNear(r.direction, {0, 0, 1});
}

struct RoundTripCase {
  int w, h;
  float size;
  Vector3 camPos;
  Vector3 world;
};

TEST_F(CameraTest, ConversionsRoundTrip) {
  const RoundTripCase cases[] = {
      {1080, 1920, 5, {0, 0, -10}, {1.25f, -3.5f, 0}},
      {1920, 1080, 6.68f, {3, -2, -10}, {-7, 4, 2}},
      {640, 1136, 0.5f, {0, 0, 0}, {0.1f, 0.2f, 0.3f}},
      {1080, 2400, 12, {-4, 8, -20}, {100, -50, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " size " << c.size);
    Screen::SetResolution(c.w, c.h);
    Camera* cam = MakeCamera(c.camPos, c.size);
    Vector3 s = cam->WorldToScreenPoint(c.world);
    ExpectNear(cam->ScreenToWorldPoint(s), c.world);
    Vector3 v = cam->WorldToViewportPoint(c.world);
    ExpectNear(cam->ViewportToWorldPoint(v), c.world);
    ExpectNear(cam->ScreenToViewportPoint(s), v);
    // Looser because pixel values grow large: the last case gives x = (100 + 4) * 100 + 540 =
    // 10940, where neighbouring floats are already about 0.001 apart.
    ExpectNear(cam->ViewportToScreenPoint(v), s, 1e-2f);
    Object::DestroyImmediate(cam->gameObject());
  }
}

TEST_F(CameraTest, ZeroHeightScreenGivesFiniteValues) {
  // Dividing width by height would be 0/0 here; the aspect must fall back to 1 to keep the
  // conversions finite.
  Screen::SetResolution(0, 0);
  Camera* cam = MakeCamera({0, 0, -10}, 5);
  EXPECT_EQ(cam->aspect(), 1.f);
  Vector3 w = cam->ScreenToWorldPoint({10, 10, 10});
  EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* plain = MakeCamera({0, 0, -10}, 5, "Untagged");
  EXPECT_EQ(Camera::main(), plain);
  Camera* tagged = MakeCamera({0, 0, -10}, 5);
  EXPECT_EQ(Camera::main(), tagged);
  // Disabling the component and deactivating its object are tried separately, and either one must
  // hand the role to the plain camera.
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), plain);
  tagged->SetEnabled(true);
  tagged->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), plain);
  Object::DestroyImmediate(plain->gameObject());
  // The tagged camera still exists, but its object is inactive, so there is none to return.
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, SafeAreaIsTheWholeScreenUnlessSet) {
  Screen::SetResolution(1080, 2400);
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2400));
  Screen::SetSafeArea({0, 100, 1080, 2200});
  EXPECT_EQ(Screen::safeArea(), Rect(0, 100, 1080, 2200));
  // Reset drops both the custom area and the resolution, so the area is again the full default
  // screen.
  Screen::Reset();
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 1920));
}

}  // namespace
