// Opens the real SDL window (under Xvfb in CI), shows a few frames of a small
// scene and compares what the window shows with a golden image.
#include <gtest/gtest.h>

#include "engine/camera/Screen.h"
#include "engine/render/ProceduralSprite.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/window/Window.h"
#include "engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

class WindowSmoke : public rendertest::RenderTest {
 protected:
  void TearDown() override {
    Screen::Reset();
    RenderTest::TearDown();
  }
};

TEST_F(WindowSmoke, ShowsTheRenderedFrame) {
  Screen::SetResolution(120, 200);
  camera->orthographicSize = 2;  // 50 px per unit
  ShapeSpec s;
  s.shape = ShapeSpec::Shape::RoundedRect;
  s.width = 100;
  s.height = 44;
  s.color = Color(0.95f, 0.6f, 0.2f, 1);
  s.outlineWidth = 3;
  s.label = "Play";
  s.pixelsPerUnit = 50;
  auto* button = GameObject::Create("Button");
  button->transform()->SetPosition({0, -1, 0});
  button->AddComponent<SpriteRenderer>()->sprite = MakeProceduralSprite(s);
  s.shape = ShapeSpec::Shape::Star;
  s.width = s.height = 60;
  s.color = Color(1, 0.85f, 0.1f, 1);
  s.label.clear();
  auto* star = GameObject::Create("Star");
  star->transform()->SetPosition({0, 0.8f, 0});
  star->AddComponent<SpriteRenderer>()->sprite = MakeProceduralSprite(s);

  GameWindow window;
  ASSERT_TRUE(window.Open(120, 200, "window smoke test")) << "needs a display (run under xvfb-run)";
  auto& rs = world->GetSystem<RenderSystem>();
  rs.AttachSurface();
  for (int i = 0; i < 5; ++i) {
    window.PumpEvents();
    world->Step();
    star->transform()->SetLocalEulerAngles({0, 0, 10.f * (i + 1)});
    window.Present(rs.lastFrame());
  }
  Texture2D shown;
  ASSERT_TRUE(window.ReadFrame(shown));
  EXPECT_EQ(shown.width(), 120);
  EXPECT_TRUE(rendertest::MatchesGolden(shown, "engine/window/golden/window", 8, 0.01));

  // The window's top-left pixel is the screen's top row (y up).
  Vector2 p;
  ASSERT_TRUE(window.WindowToScreen(0, 0, p));
  EXPECT_NEAR(p.y, 200, 1.5f);
  EXPECT_FALSE(Application::isQuitting());
  window.Close();
}

}  // namespace
