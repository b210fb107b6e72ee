/*
 * Starts each test on a 200x100 screen with cleared input and normal time, and puts the shared
 * screen and time settings back afterwards. Trees grow from a canvas downwards through anchored
 * child rects. Pointer helpers inject one event and then step the world, so its effects can be
 * read as soon as the call returns. Rendering draws the interface alone into a texture, which a
 * test samples directly or compares with a stored image.
 */
#pragma once
// A headless world with a small screen, and helpers to build interface
// trees, press them through injected pointer input, and render them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/FileIO.h"
#include "engine/camera/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UISystem.h"
#include "support/TestWorld.h"

namespace uitest {

using namespace engine;

class UiTest : public testsupport::WorldTest {
 public:
  // Derived fixtures must call this before building anything, because the base setup and the
  // screen size come first.
  void SetUp() override {
    WorldTest::SetUp();
    Screen::Reset();
    Screen::SetResolution(200, 100);
    Input::ResetState();
    Time::timeScale = 1;
  }
  void TearDown() override {
    // Some tests stop time, and the scale is a static that would carry over into the next test.
    Time::timeScale = 1;
    Screen::Reset();
    WorldTest::TearDown();
  }

  // No scaler is added, so one canvas unit is one screen pixel.
  GameObject* MakeCanvas(int sortingOrder = 0, const std::string& name = "Canvas") {
    GameObject* go = GameObject::CreateUI(name);
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    go->AddComponent<GraphicRaycaster>();
    return go;
  }
  // A child rect with anchors, pivot, anchored position and size.
  GameObject* MakeRect(const std::string& name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                       Vector2 pos = {}, Vector2 size = {}, Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* go = GameObject::CreateUI(name, parent->transform());
    RectTransform* rt = go->rectTransform();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    // With both anchors on one point this is the size itself; with them apart it is added to the
    // span between them, so zero fills the span.
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
  }
  GameObject* Stretch(const std::string& name, GameObject* parent) {
    return MakeRect(name, parent, {0, 0}, {1, 1});
  }
  // The rect's bounds in screen pixels.
  static Rect ScreenRect(GameObject* go) {
    RectTransform* rt = go->rectTransform();
    return TransformedBounds(ScreenMatrix(*rt), rt->rect());
  }

  void Press(Vector2 p) {
    InputInjector::Press(p);
    world->Step();
  }
  void Move(Vector2 p) {
    InputInjector::Move(p);
    world->Step();
  }
  void Release(Vector2 p) {
    InputInjector::Release(p);
    world->Step();
  }
  // Takes two frames, one for the press and one for the release.
  void Click(Vector2 p) {
    Press(p);
    Release(p);
  }

  // Pixel colour within `tol` per channel.
  static void ExpectNear(Color32 got, Color want, int tol = 2) {
    Color32 w = Color32::From(want);
    EXPECT_NEAR(got.r, w.r, tol);
    EXPECT_NEAR(got.g, w.g, tol);
    EXPECT_NEAR(got.b, w.b, tol);
    EXPECT_NEAR(got.a, w.a, tol);
  }

  Texture2D Render(Color32 background = Color32(0, 0, 0, 255)) {
    Texture2D tex(Screen::width, Screen::height, background);
    RenderContext ctx(tex);
    UI().Draw(ctx);
    return tex;
  }

  // Compares with tests/engine/ui/golden/<name>.png; UI_GOLDEN_UPDATE=1
  // rewrites the file instead. Pixels may differ by a small amount.
  void ExpectGolden(const Texture2D& img, const std::string& name) {
    std::string file = std::string(GAME_TESTS_DIR) + "/engine/ui/golden/" + name + ".png";
    // In update mode the helper returns before comparing, so such a run checks nothing.
    if (const char* env = std::getenv("UI_GOLDEN_UPDATE"); env && std::string(env) == "1") {
      ASSERT_TRUE(img.WritePNG(file));
      return;
    }
    std::string bytes;
    ASSERT_TRUE(ReadFile(file, bytes)) << "missing golden image " << file << " (run with UI_GOLDEN_UPDATE=1)";
    Texture2D want;
    ASSERT_TRUE(want.LoadImage(bytes));
    // Equal sizes are required because the loop indexes both pixel arrays with the same i.
    ASSERT_EQ(want.width(), img.width());
    ASSERT_EQ(want.height(), img.height());
    int bad = 0;
    for (size_t i = 0; i < img.pixels().size(); ++i) {
      const Color32 a = img.pixels()[i], b = want.pixels()[i];
      // A pixel is judged by its worst channel.
      int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
      if (d > 24) ++bad;
    }
    // Half a percent may differ: 100 of the 20000 pixels of a full 200x100 frame.
    EXPECT_LE(bad, static_cast<int>(img.pixels().size() / 200)) << name << ": " << bad << " pixels differ";
  }
};

}  // namespace uitest
