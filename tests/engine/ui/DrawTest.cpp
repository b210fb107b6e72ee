// Drawing: small golden images per feature (fill modes, text, masks, canvas
// group alpha), and the draw order of canvases.
#include "UiFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

// Renders small UI scenes on a 96x64 screen and compares single pixels, and for some features a
// whole golden image. SetUp makes the shared canvas, Box adds solid images to it or to a given
// parent, and Render returns the frame to probe. Pixel rows count from the bottom, like the boxes,
// so a probe can be worked out from a box's numbers. The last test goes through the render
// system's own frame instead, to see how canvases are ordered.
class DrawTest : public UiTest {
 protected:
  // The resolution is set before the canvas is made, so the canvas starts out at the size the
  // probes assume.
  void SetUp() override {
    UiTest::SetUp();
    Screen::SetResolution(96, 64);
    canvas = MakeCanvas();
  }
  // An image covering the screen box.
  Image* Box(Rect box, Color c, GameObject* parent = nullptr) {
    // Anchors and pivot all sit at the lower left, so the box's minimum is the offset from the
    // parent's lower-left corner. Under a parent the box is therefore relative: {-8, 8, 48, 16}
    // inside a parent at (56, 16) covers x 48 to 96 and y 24 to 40.
    GameObject* go = MakeRect("Box", parent ? parent : canvas, {0, 0}, {0, 0}, box.min(), box.size(), {0, 0});
    auto* img = go->AddComponent<Image>();
    img->color = c;
    return img;
  }
  GameObject* canvas = nullptr;
};

TEST_F(DrawTest, FillModes) {
  struct Fill {
    Rect box;
    FillMethod method;
    int origin;
    float amount;
    bool clockwise;
  } fills[] = {
      {{4, 36, 24, 24}, FillMethod::Horizontal, 0, 0.5f, true},
      {{36, 36, 24, 24}, FillMethod::Vertical, 1, 0.25f, true},
      {{68, 36, 24, 24}, FillMethod::Radial90, 0, 0.5f, true},
      {{4, 4, 24, 24}, FillMethod::Radial180, 0, 0.5f, false},
      {{36, 4, 24, 24}, FillMethod::Radial360, 2, 0.75f, true},
      {{68, 4, 24, 24}, FillMethod::Radial360, 0, 0.3f, false},
  };
  for (auto& f : fills) {
    // The grey box lies under the filled one, so pixels the fill leaves out show grey and not the
    // black background.
    Box(f.box, Color(0.25f, 0.25f, 0.25f, 1));
    Image* img = Box(f.box, Color(1, 0.6f, 0.1f, 1));
    img->type = ImageType::Filled;
    img->fillMethod = f.method;
    img->fillOrigin = f.origin;
    img->fillAmount = f.amount;
    img->fillClockwise = f.clockwise;
  }
  Texture2D frame = Render();
  // Horizontal from the left: the left half is filled, the right is not.
  ExpectNear(frame.GetPixel32(8, 48), Color(1, 0.6f, 0.1f, 1));
  // The box spans x 4 to 28, so half a fill ends at x 16; the probes at 8 and 24 lie on either
  // side.
  ExpectNear(frame.GetPixel32(24, 48), Color(0.25f, 0.25f, 0.25f, 1));
  // Vertical from the top, a quarter.
  ExpectNear(frame.GetPixel32(48, 58), Color(1, 0.6f, 0.1f, 1));
  // The box spans y 36 to 60 and its top quarter starts at 54, so 58 is filled and 50 is not.
  ExpectNear(frame.GetPixel32(48, 50), Color(0.25f, 0.25f, 0.25f, 1));
  // The radial fills are checked only by this image.
  ExpectGolden(frame, "fill");
}

TEST_F(DrawTest, TextAlignmentWrapAndColourTags) {
  Box({0, 0, 96, 64}, Color(0.1f, 0.1f, 0.3f, 1));
  // Stretched across the top: 96 - 4 = 92 wide, from y 42 to 62. The body below it reaches only up
  // to y 38, so the scan from row 40 sees no body text.
  GameObject* a = MakeRect("Title", canvas, {0, 1}, {1, 1}, {0, -2}, {-4, 20}, {0.5f, 1});
  auto* title = a->AddComponent<Text>();
  title->text = "Hi <color=#FF4040>UI</color>";
  title->fontSize = 16;
  title->alignment = TextAnchor::UpperCenter;
  GameObject* b = MakeRect("Body", canvas, {0, 0}, {1, 0}, {0, 2}, {-8, 36}, {0.5f, 0});
  auto* body = b->AddComponent<Text>();
  body->text = "wraps into two lines";
  body->fontSize = 12;
  body->alignment = TextAnchor::LowerLeft;
  body->color = Color(1, 1, 0.5f, 1);
  Texture2D frame = Render();

  // Some red (the tagged word) and some white pixels in the title band.
  int red = 0, white = 0;
  for (int y = 40; y < 64; ++y)
    for (int x = 0; x < 96; ++x) {
      Color32 p = frame.GetPixel32(x, y);
      // The tag's colour is (255, 64, 64). The high thresholds leave out glyph edges blended into
      // the dark background.
      if (p.r > 200 && p.g < 120) ++red;
      if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
    }
  EXPECT_GT(red, 10);
  EXPECT_GT(white, 10);
  // 88 is the body's width, 96 - 8.
  ASSERT_GE(body->LayoutLines(12, 88).size(), 2u);
  ExpectGolden(frame, "text");
}

TEST_F(DrawTest, MasksClipChildrenAndGroupAlphaFades) {
  GameObject* window = Box({16, 16, 32, 32}, Color(0.2f, 0.6f, 0.2f, 1))->gameObject();
  window->AddComponent<Mask>();
  // Covers x 16 to 64 on the screen, while the mask ends at x 48; the probe at 52 falls in the
  // part cut off.
  Box({0, 0, 48, 16}, Color(1, 1, 1, 1), window);  // sticks out to the right
  GameObject* hiddenFrame = Box({56, 16, 32, 32}, Color(1, 0, 0, 1))->gameObject();
  hiddenFrame->AddComponent<Mask>()->showMaskGraphic = false;
  // Covers y 24 to 40 of a frame that spans 16 to 48. The probe at (60, 40) is inside the frame
  // but just above this child, so it would be red if the mask's own graphic were drawn.
  Box({-8, 8, 48, 16}, Color(0.3f, 0.5f, 1, 1), hiddenFrame);
  GameObject* faded = Box({0, 52, 96, 12}, Color(1, 1, 1, 1))->gameObject();
  // White at alpha 0.5 over black gives about 128, although the image's own colour stays opaque.
  faded->AddComponent<CanvasGroup>()->alpha = 0.5f;

  Texture2D frame = Render();
  EXPECT_EQ(frame.GetPixel32(20, 20), Color32(255, 255, 255, 255));   // inside the mask
  EXPECT_EQ(frame.GetPixel32(52, 20), Color32(0, 0, 0, 255));         // clipped away
  EXPECT_EQ(frame.GetPixel32(60, 40), Color32(0, 0, 0, 255));         // hidden mask graphic
  ExpectNear(frame.GetPixel32(60, 28), Color(0.3f, 0.5f, 1, 1));
  EXPECT_NEAR(frame.GetPixel32(10, 58).r, 128, 2);                    // half alpha over black
  ExpectGolden(frame, "mask");
}

TEST_F(DrawTest, SlicedKeepsBordersAndTiledRepeatsAtSpriteSize) {
  // 12x12: a 4-pixel red frame around a green centre.
  auto framed = std::make_shared<Texture2D>(12, 12, Color32(255, 0, 0, 255));
  for (int y = 4; y < 8; ++y)
    for (int x = 4; x < 8; ++x) framed->SetPixel32(x, y, Color32(0, 255, 0, 255));
  Image* sliced = Box({0, 0, 40, 20}, Color::white());
  // At 100 pixels per unit a border pixel takes one canvas unit, so the centre spans x 4 to 36 and
  // y 4 to 16 of the 40x20 box.
  sliced->sprite = Sprite::Create(framed, {}, {0.5f, 0.5f}, 100, Vector4{4, 4, 4, 4});
  sliced->type = ImageType::Sliced;
  // 10x10: left half red, right half green.
  auto halves = std::make_shared<Texture2D>(10, 10, Color32(255, 0, 0, 255));
  for (int y = 0; y < 10; ++y)
    for (int x = 5; x < 10; ++x) halves->SetPixel32(x, y, Color32(0, 255, 0, 255));
  Image* tiled = Box({0, 40, 40, 10}, Color::white());
  tiled->sprite = Sprite::Create(halves);
  // The 40-unit width holds four 10-unit tiles. Red starts again at x 10, and x 37 is in the green
  // half of the fourth.
  tiled->type = ImageType::Tiled;

  Texture2D frame = Render();
  EXPECT_EQ(frame.GetPixel32(1, 1), Color32(255, 0, 0, 255));
  EXPECT_EQ(frame.GetPixel32(20, 1), Color32(255, 0, 0, 255));   // bottom edge keeps 4 px
  EXPECT_EQ(frame.GetPixel32(20, 5), Color32(0, 255, 0, 255));   // centre stretched
  EXPECT_EQ(frame.GetPixel32(38, 10), Color32(255, 0, 0, 255));  // right edge
  EXPECT_EQ(frame.GetPixel32(2, 45), Color32(255, 0, 0, 255));
  EXPECT_EQ(frame.GetPixel32(7, 45), Color32(0, 255, 0, 255));
  EXPECT_EQ(frame.GetPixel32(12, 45), Color32(255, 0, 0, 255));  // the second tile
  EXPECT_EQ(frame.GetPixel32(37, 45), Color32(0, 255, 0, 255));

  // At 200 pixels per unit the borders take half as many canvas units.
  sliced->sprite = Sprite::Create(framed, {}, {0.5f, 0.5f}, 200, Vector4{4, 4, 4, 4});
  // The bottom border is now 2 units high, so y 3 lies in the green centre; with the 4-unit border
  // it was red.
  EXPECT_EQ(Render().GetPixel32(20, 3), Color32(0, 255, 0, 255));
}

TEST_F(DrawTest, PreserveAspectCentresTheSpriteInItsRect) {
  auto tex = std::make_shared<Texture2D>(20, 10, Color32(0, 255, 0, 255));
  Image* img = Box({0, 0, 40, 40}, Color::white());
  img->sprite = Sprite::Create(tex);
  img->preserveAspect = true;
  // A 2:1 sprite in a 40x40 box is limited by the width: 40x20, with (40 - 20) / 2 = 10 left free
  // below and above. The probe at y 5 lies in the lower gap until the aspect is released.
  Rect r = img->AspectRect(Rect(0, 0, 40, 40));
  EXPECT_EQ(r, Rect(0, 10, 40, 20));
  Texture2D frame = Render();
  EXPECT_EQ(frame.GetPixel32(20, 20), Color32(0, 255, 0, 255));
  EXPECT_EQ(frame.GetPixel32(20, 5), Color32(0, 0, 0, 255));
  img->preserveAspect = false;
  EXPECT_EQ(Render().GetPixel32(20, 5), Color32(0, 255, 0, 255));
}

TEST_F(DrawTest, CanvasesDrawBySortingOrderAfterTheWorld) {
  GameObject* top = MakeCanvas(2, "Top");
  Box({0, 0, 96, 64}, Color(0, 0, 1, 1), top);
  Box({0, 0, 48, 64}, Color(1, 0, 0, 1));  // lower canvas: hidden under Top
  // Through the render system's frame: overlays after the world.
  auto& rs = world->GetSystem<RenderSystem>();
  // The surface is attached before the step, so that the step has a frame to leave in lastFrame.
  rs.AttachSurface();
  world->Step();
  const Texture2D& frame = rs.lastFrame();
  ASSERT_EQ(frame.width(), 96);
  EXPECT_EQ(frame.GetPixel32(10, 10), Color32(0, 0, 255, 255));
  // Moves the blue canvas below the default one. The red box covers only x 0 to 48, so blue must
  // still show at x 60.
  top->GetComponent<Canvas>()->sortingOrder = -1;
  world->Step();
  EXPECT_EQ(rs.lastFrame().GetPixel32(10, 10), Color32(255, 0, 0, 255));
  EXPECT_EQ(rs.lastFrame().GetPixel32(60, 10), Color32(0, 0, 255, 255));
}

}  // namespace
}  // namespace uitest
