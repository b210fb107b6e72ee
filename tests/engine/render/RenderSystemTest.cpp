// The render system: what is drawn in which order, masks, material values,
// overlays, screen captures, and one golden image per drawing feature.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/FileIO.h"
#include "engine/camera/Screen.h"
#include "engine/render/ProceduralSprite.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Mask.h"

using namespace engine;

namespace {

// Builds small scenes of procedurally made sprites, draws them with the world's RenderSystem and
// checks the draw order, single pixels or a golden image. Shape makes a sprite, Put gives it a
// game object and renderer, and then Order reads the sorted list or Render draws the main camera
// into a new texture. Neither steps the world, so a field changed between two calls shows in the
// second one. The tests about overlays, scene loading and screenshot files go through
// world->Step() instead, because they check what a frame does. Sorting layers and the screen
// resolution are static state, so a test that sets them puts them back at its end.
class RenderSystemTest : public rendertest::RenderTest {
 protected:
  // 1 sprite pixel = 1 screen pixel with a 100 px tall target (50 px/unit).
  std::shared_ptr<Sprite> Shape(ShapeSpec::Shape shape, int w, int h, Color c, const std::string& label = {},
                                float outline = 0) {
    ShapeSpec s;
    s.shape = shape;
    s.width = w;
    s.height = h;
    s.color = c;
    s.label = label;
    s.outlineWidth = outline;
    s.outlineColor = Color(0.1f, 0.1f, 0.1f, 1);
    s.pixelsPerUnit = 50;
    s.radius = 8;
    return MakeProceduralSprite(s, label);
  }
  // Returns the renderer so a test can set one more field in the same statement, as with flipX or
  // sortingLayerName. The sprite may be null, and several renderers may share one.
  SpriteRenderer* Put(const std::string& name, std::shared_ptr<Sprite> sprite, Vector3 pos, int order = 0,
                      Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(pos);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = std::move(sprite);
    sr->sortingOrder = order;
    return sr;
  }
  Texture2D Render(int w = 100, int h = 100) {
    Texture2D t(w, h);
    world->GetSystem<RenderSystem>().RenderCamera(Camera::main(), t);
    return t;
  }
  std::vector<std::string> Order() {
    std::vector<std::string> names;
    // The size matters here as well as in Render: a square target with a half height of 1 unit
    // sees x from -1 to 1, and renderers outside that are left out of the list.
    for (Renderer* r : world->GetSystem<RenderSystem>().CollectSorted(Camera::main(), 100, 100))
      names.push_back(r->GetName());
    return names;
  }
  std::shared_ptr<Sprite> Square(Color c, int size = 20) { return Shape(ShapeSpec::Shape::Rect, size, size, c); }
};

TEST_F(RenderSystemTest, SortsByLayerThenOrderThenDistanceThenCreation) {
  // The place in this list decides the draw order, with earlier layers behind. That is why
  // bg-layer comes first in spite of its order 50, and front-layer last in spite of -5.
  SortingLayer::SetLayers({"Background", "Default", "Front"});
  auto sq = Square(Color::white());
  Put("front-layer", sq, {0, 0, 0}, -5)->sortingLayerName = "Front";
  Put("bg-layer", sq, {0, 0, 0}, 50)->sortingLayerName = "Background";
  Put("order2", sq, {0, 0, 0}, 2);
  // Among equal orders the farther sprite is drawn first: z = 3 comes before z = -1. The two at z
  // = 3 tie on everything, so the older one goes first.
  Put("order1-near", sq, {0, 0, -1}, 1);
  Put("order1-far", sq, {0, 0, 3}, 1);
  Put("order1-far-newer", sq, {0, 0, 3}, 1);
  EXPECT_EQ(Order(), (std::vector<std::string>{"bg-layer", "order1-far", "order1-far-newer", "order1-near", "order2",
                                               "front-layer"}));
  // The checks above are EXPECTs, which carry on after a failure, so this reset still runs and
  // later tests find the usual layer.
  SortingLayer::SetLayers({"Default"});
}

TEST_F(RenderSystemTest, SortingGroupSortsItsChildrenAsOneUnit) {
  auto sq = Square(Color::white());
  auto* group = GameObject::Create("Group");
  // The group competes with outsiders by its own order, 5, which lands between 4 and 6. The
  // children's 100 and -100 are compared just with each other; without the group they would end up
  // at the two ends of the list.
  group->AddComponent<SortingGroup>()->sortingOrder = 5;
  Put("inside-high", sq, {}, 100, group->transform());
  Put("inside-low", sq, {}, -100, group->transform());
  Put("outside-6", sq, {}, 6);
  Put("outside-4", sq, {}, 4);
  EXPECT_EQ(Order(), (std::vector<std::string>{"outside-4", "inside-low", "inside-high", "outside-6"}));
}

TEST_F(RenderSystemTest, SkipsInvisibleAndOffCameraRenderers) {
  auto sq = Square(Color::white());
  Put("seen", sq, {0, 0, 0});
  // Squares are 20 px, or 0.4 units, wide. This one spans x 4.8 to 5.2, well outside the view,
  // while the one at 1.1 spans 0.9 to 1.3 and still overlaps it.
  Put("far-right", sq, {5, 0, 0});
  Put("disabled", sq, {0, 0, 0})->SetEnabled(false);
  Put("inactive", sq, {0, 0, 0})->gameObject()->SetActive(false);
  // A missing sprite does not take a renderer off the list; being disabled, inactive or out of
  // view does. The three that remain tie on layer, order and distance, so they come out in
  // creation order.
  Put("no-sprite", nullptr, {0, 0, 0});
  Put("edge", sq, {1.1f, 0, 0});  // half of it inside the view's right edge at x = 1
  EXPECT_EQ(Order(), (std::vector<std::string>{"seen", "no-sprite", "edge"}));
}

TEST_F(RenderSystemTest, BoundsFollowTransformAndDrawMode) {
  auto* sr = Put("s", Square(Color::white(), 50), {1, 2, 3});  // 1 x 1 unit
  sr->transform()->SetLocalScale({2, 1, 1});
  Bounds b = sr->bounds();
  EXPECT_NEAR(b.center.x, 1, 1e-4);
  EXPECT_NEAR(b.size().x, 2, 1e-4);
  EXPECT_NEAR(b.size().y, 1, 1e-4);
  EXPECT_NEAR(b.center.z, 3, 1e-4);
  sr->drawMode = SpriteDrawMode::Sliced;
  // In sliced mode this size replaces the sprite's own 1 x 1 unit, and the transform's scale still
  // applies: 3 * 2 = 6 units wide.
  sr->size = {3, 0.5f};
  EXPECT_NEAR(sr->bounds().size().x, 6, 1e-4);
  // The bounds stay aligned to the world axes, so a quarter turn moves the 6 units from x to y.
  sr->transform()->SetLocalEulerAngles({0, 0, 90});
  EXPECT_NEAR(sr->bounds().size().y, 6, 1e-4);
}

TEST_F(RenderSystemTest, MaterialFillDrawsTheBottomPart) {
  auto* sr = Put("bar", Square(Color::red(), 40), {0, 0, 0});
  // The 40 px square covers y 30 to 70, so half a fill keeps y 30 to 50. The sample at 35 is drawn
  // and the one at 65 shows the dark background.
  sr->SetFloat("_FillAmount", 0.5f);
  sr->SetFloat("_SARM", 0.3f);
  EXPECT_FLOAT_EQ(sr->GetFloat("_SARM"), 0.3f);
  // Reading a value that was never set gives 0 instead of failing.
  EXPECT_FLOAT_EQ(sr->GetFloat("missing"), 0.f);
  Texture2D t = Render();
  EXPECT_EQ(t.GetPixel32(50, 35).r, 255);  // lower half of the square (y 30..70)
  EXPECT_LT(t.GetPixel32(50, 65).r, 100);  // upper half left out
}

TEST_F(RenderSystemTest, TweenedColourIsUsed) {
  auto* sr = Put("s", Square(Color::white(), 40), {0, 0, 0});
  // White times this colour is green at half alpha. Over a background near 26 that gives green
  // 127.5 + 13, about 140, and red 0 + 13, hence the limits below.
  sr->color = Color(0, 1, 0, 0.5f);
  Texture2D t = Render();
  Color32 p = t.GetPixel32(50, 50);
  EXPECT_LT(p.r, 30);
  EXPECT_NEAR(p.g, 140, 4);  // half green over the dark background
}

TEST_F(RenderSystemTest, OverlaysDrawAfterTheWorldByPriority) {
  Put("s", Square(Color::white(), 100), {0, 0, 0});
  auto& rs = world->GetSystem<RenderSystem>();
  std::vector<int> calls;
  rs.AddOverlay(10, [&](RenderContext& c) {
    calls.push_back(10);
    c.FillRect({0, 0, 10, 10}, Color::blue());
  });
  // Added second but run first, because a lower priority draws earlier. Both overlays fill the
  // same corner, so the blue of priority 10 ends up on top of this red.
  int h = rs.AddOverlay(-1, [&](RenderContext& c) {
    calls.push_back(-1);
    c.FillRect({0, 0, 10, 10}, Color::red());
  });
  Screen::SetResolution(100, 100);
  // With a surface attached, Step draws a frame and keeps it in lastFrame(), where the pixels are
  // read below.
  rs.AttachSurface();
  world->Step();
  EXPECT_EQ(calls, (std::vector<int>{-1, 10}));
  EXPECT_EQ(rs.lastFrame().GetPixel32(5, 5), Color32(0, 0, 255));
  EXPECT_EQ(rs.lastFrame().GetPixel32(50, 50), Color32(255, 255, 255));
  rs.RemoveOverlay(h);
  calls.clear();
  world->Step();
  EXPECT_EQ(calls, (std::vector<int>{10}));
  Screen::Reset();
}

TEST_F(RenderSystemTest, FirstSceneLoadedBeforeTheFirstFrameIsInThatFrame) {
  WriteAsset("Scenes/First.json", R"({"objects": [{"name": "Main Camera", "tag": "MainCamera",
    "transform": {"position": [0, 0, -10]},
    "components": [{"type": "Camera", "orthographicSize": 1, "backgroundColor": "#FF8000FF"}]}]})");
  Screen::SetResolution(40, 40);
  auto& rs = world->GetSystem<RenderSystem>();
  rs.AttachSurface();
  // Loaded after the surface is attached but before any Step. The scene has no sprites, so the
  // orange pixel can come only from its camera's background, and frame number 0 shows that no
  // empty frame went before.
  world->LoadSceneNow("First");
  world->Step();
  EXPECT_EQ(rs.lastFrameNumber(), 0);
  EXPECT_EQ(rs.lastFrame().GetPixel32(20, 20), Color32(255, 128, 0));
  Screen::Reset();
}

TEST_F(RenderSystemTest, ScreenCaptureWritesTheFrameAtTheEndOfTheFrame) {
  Put("s", Square(Color::red(), 30), {0, 0, 0});
  Screen::SetResolution(60, 100);
  // This only places a request. The file must not exist until Step reaches the end of the frame,
  // which the next two checks pin down.
  ScreenCapture::CaptureScreenshot("shots/frame.png");
  auto file = dataDir / "shots" / "frame.png";
  EXPECT_FALSE(std::filesystem::exists(file));
  world->Step();  // no surface attached: the capture renders on demand
  ASSERT_TRUE(std::filesystem::exists(file));
  std::string bytes;
  ASSERT_TRUE(ReadFile(file.string(), bytes));
  Texture2D png;
  ASSERT_TRUE(png.LoadImage(bytes));
  EXPECT_EQ(png.width(), 60);
  EXPECT_EQ(png.height(), 100);
  EXPECT_EQ(png.GetPixel32(30, 50), Color32(255, 0, 0));
  // Returns the picture at once, without another Step. Nothing in the scene has changed and PNG is
  // lossless, so it must equal the decoded file pixel for pixel.
  auto tex = ScreenCapture::CaptureScreenshotAsTexture();
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->pixels(), png.pixels());
  Screen::Reset();
}

TEST_F(RenderSystemTest, CameraRendersIntoATextureOfAnySize) {
  Put("s", Square(Color::red(), 50), {0, 0, 0});  // 1 unit: half the view's height
  // The height sets the scale: 200 px over 2 units is 100 px per unit, so the square is 100 px
  // tall. At 40 px wide the view spans just 0.4 units, and the square fills it from side to side.
  auto rt = ScreenCapture::RenderCameraToTexture(nullptr, 40, 200);
  ASSERT_TRUE(rt);
  EXPECT_EQ(rt->GetPixel32(20, 100), Color32(255, 0, 0));
  EXPECT_EQ(rt->GetPixel32(20, 45).r, 26);  // background below the square (y 50..150)
}

// ---- golden images ----

TEST_F(RenderSystemTest, GoldenSorting) {
  SortingLayer::SetLayers({"Default", "Top"});
  // The 40 px squares are placed 15 px apart on both axes so that they overlap; without overlap
  // the picture would not show the order. From back to front it is the group, red, green, blue.
  auto red = Shape(ShapeSpec::Shape::RoundedRect, 40, 40, Color(0.9f, 0.2f, 0.2f, 1), "1", 2);
  auto green = Shape(ShapeSpec::Shape::RoundedRect, 40, 40, Color(0.2f, 0.8f, 0.3f, 1), "2", 2);
  auto blue = Shape(ShapeSpec::Shape::RoundedRect, 40, 40, Color(0.2f, 0.4f, 0.9f, 1), "3", 2);
  Put("top-layer", blue, {0.3f, -0.3f, 0}, -10)->sortingLayerName = "Top";
  Put("order-1", green, {0, 0, 0}, 1);
  Put("order-0", red, {-0.3f, 0.3f, 0}, 0);
  // A sorting group under everything else despite its children's high order.
  auto* g = GameObject::Create("Group");
  g->AddComponent<SortingGroup>()->sortingOrder = -1;
  Put("grouped", Shape(ShapeSpec::Shape::Circle, 50, 50, Color(1, 0.85f, 0.2f, 1), "G", 2), {-0.45f, -0.45f, 0},
      99, g->transform());
  EXPECT_TRUE(rendertest::MatchesGolden(Render(), "sorting"));
  SortingLayer::SetLayers({"Default"});
}

TEST_F(RenderSystemTest, GoldenMask) {
  auto stripes = std::make_shared<Texture2D>(80, 80);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x)
      stripes->SetPixel32(x, y, (x / 8) % 2 ? Color32{240, 200, 60} : Color32{60, 120, 220});
  // At 50 px per unit the 80 px texture is drawn 1:1, so a screen pixel maps straight to a texture
  // pixel. The inside sprite is centred on x = 25 and starts at (-15, 10), so screen (30, 50) is
  // texture (45, 40). The outside one starts at (35, 10), so (88, 88) is (53, 78).
  auto striped = Sprite::Create(stripes, {}, {0.5f, 0.5f}, 50);
  auto* inside = Put("inside", striped, {-0.5f, 0, 0});
  inside->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  auto* outside = Put("outside", striped, {0.5f, 0, 0}, 1);
  outside->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
  auto* m = GameObject::Create("Mask");
  auto* mask = m->AddComponent<SpriteMask>();
  mask->sprite = Shape(ShapeSpec::Shape::Circle, 60, 60, Color::white());
  Texture2D t = Render();
  // Inside: stripes only in the circle; outside: a round hole.
  EXPECT_EQ(t.GetPixel32(30, 50).a, 255);
  EXPECT_EQ(t.GetPixel32(30, 50), inside->sprite->texture->GetPixel32(45, 40));
  // This point lies on the inside sprite but about 54 px from the centre of a circle of radius 30.
  // The outside sprite starts at x = 35, so nothing else can cover it.
  EXPECT_EQ(t.GetPixel32(12, 88).r, 26) << "the inside sprite is cut outside the circle";
  EXPECT_EQ(t.GetPixel32(88, 88), outside->sprite->texture->GetPixel32(53, 78));
  EXPECT_TRUE(rendertest::MatchesGolden(t, "mask"));
}

TEST_F(RenderSystemTest, MaskCustomRangeLimitsWhichRenderersItCuts) {
  // 100 px fills the whole target, so any part the mask lets through shows up red.
  auto sq = Square(Color::red(), 100);
  auto* a = Put("a", sq, {0, 0, 0}, 5);
  a->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  auto* mask = GameObject::Create("Mask")->AddComponent<SpriteMask>();
  mask->sprite = Square(Color::white(), 20);
  mask->isCustomRangeActive = true;
  mask->backSortingOrder = 0;
  mask->frontSortingOrder = 4;  // order 5 is outside the range: no mask applies
  Texture2D t = Render();
  EXPECT_EQ(t.GetPixel32(5, 5).r, 26) << "a masked renderer with no mask in range shows nowhere";
  // The front end of the range is inclusive: at 5 the mask applies to order 5. It opens x and y
  // from 40 to 60, so the centre turns red and the corner stays background.
  mask->frontSortingOrder = 5;
  t = Render();
  EXPECT_EQ(t.GetPixel32(50, 50).r, 255);
  EXPECT_EQ(t.GetPixel32(5, 5).r, 26);
}

TEST_F(RenderSystemTest, GoldenSlicedAndTiled) {
  ShapeSpec s;
  s.shape = ShapeSpec::Shape::RoundedRect;
  s.width = s.height = 24;
  s.radius = 8;
  s.color = Color(0.95f, 0.75f, 0.3f, 1);
  s.outlineWidth = 3;
  s.outlineColor = Color(0.45f, 0.25f, 0.1f, 1);
  // The border must hold the whole 8 px corner radius and the 3 px outline, so that slicing leaves
  // them unstretched. That leaves 24 - 20 = 4 px in the middle to stretch.
  s.border = {10, 10, 10, 10};
  s.pixelsPerUnit = 50;
  auto panel = MakeProceduralSprite(s);
  auto* sliced = Put("sliced", panel, {-0.45f, 0.45f, 0});
  sliced->drawMode = SpriteDrawMode::Sliced;
  sliced->size = {1.0f, 0.8f};
  auto* simple = Put("simple-stretched", panel, {-0.45f, -0.5f, 0});
  // The panel is 24 / 50 = 0.48 units wide, so this scale brings it to 1.0 x 0.8, the size of the
  // sliced one. Side by side, the corners and outline are distorted here and keep their thickness
  // there.
  simple->transform()->SetLocalScale({1.0f / 0.48f, 0.8f / 0.48f, 1});
  auto* tiled = Put("tiled", Shape(ShapeSpec::Shape::Star, 16, 16, Color(0.9f, 0.3f, 0.5f, 1)), {0.5f, 0, 0});
  tiled->drawMode = SpriteDrawMode::Tiled;
  // A star tile is 0.32 units, so the area holds 2.5 columns and 5.625 rows. The picture therefore
  // also covers tiles that do not fit whole.
  tiled->size = {0.8f, 1.8f};
  EXPECT_TRUE(rendertest::MatchesGolden(Render(), "sliced_tiled"));
}

TEST_F(RenderSystemTest, GoldenFlip) {
  // The letter F looks different under either flip, which makes a mirrored sprite easy to tell
  // from the plain one.
  auto f = Shape(ShapeSpec::Shape::Triangle, 36, 36, Color(0.3f, 0.8f, 0.9f, 1), "F", 2);
  Put("plain", f, {-0.5f, 0.5f, 0});
  Put("flipX", f, {0.5f, 0.5f, 0})->flipX = true;
  Put("flipY", f, {-0.5f, -0.5f, 0})->flipY = true;
  auto* both = Put("rotated", f, {0.5f, -0.5f, 0});
  both->transform()->SetLocalEulerAngles({0, 0, 30});
  EXPECT_TRUE(rendertest::MatchesGolden(Render(), "flip"));
}

TEST_F(RenderSystemTest, GoldenLine) {
  auto* go = GameObject::Create("Line");
  auto* lr = go->AddComponent<LineRenderer>();
  lr->positions = {{-0.8f, -0.8f, 0}, {-0.2f, 0.6f, 0}, {0.3f, -0.4f, 0}, {0.8f, 0.7f, 0}};
  // In pixels the line widens from 2 to 10 along its length, while its colour runs from red to
  // blue.
  lr->startWidth = 0.04f;
  lr->endWidth = 0.2f;
  lr->startColor = Color(1, 0.3f, 0.2f, 1);
  lr->endColor = Color(0.2f, 0.6f, 1, 1);
  auto* go2 = GameObject::Create("Loop");
  go2->transform()->SetPosition({0.4f, 0.4f, 0});
  auto* loop = go2->AddComponent<LineRenderer>();
  // The points now count from the object's position, so (-0.2, -0.2) lands at (0.2, 0.2) in the
  // world, pixel (60, 60). The loop flag joins the third point back to the first.
  loop->useWorldSpace = false;
  loop->loop = true;
  loop->positions = {{-0.2f, -0.2f, 0}, {0.2f, -0.2f, 0}, {0, 0.2f, 0}};
  loop->startWidth = loop->endWidth = 0.05f;
  loop->startColor = loop->endColor = Color::white();
  Texture2D t = Render();
  EXPECT_GT(t.GetPixel32(10, 10).r, 200) << "the line starts at the bottom-left";
  EXPECT_TRUE(rendertest::MatchesGolden(t, "line"));
}

TEST_F(RenderSystemTest, GoldenProceduralShapes) {
  using S = ShapeSpec::Shape;
  struct Cell {
    S shape;
    const char* label;
    Color color;
  };
  const Cell cells[] = {
      {S::Rect, "rect", Color(0.9f, 0.9f, 0.9f, 1)},     {S::RoundedRect, "round", Color(0.95f, 0.6f, 0.2f, 1)},
      {S::Circle, "O", Color(0.3f, 0.7f, 0.3f, 1)},      {S::Ellipse, "ell", Color(0.6f, 0.3f, 0.8f, 1)},
      {S::Triangle, "tri", Color(0.2f, 0.5f, 0.9f, 1)},  {S::Diamond, "D", Color(0.9f, 0.8f, 0.2f, 1)},
      {S::Star, "", Color(1, 0.85f, 0.1f, 1)},           {S::Heart, "", Color(0.9f, 0.2f, 0.35f, 1)},
      {S::Capsule, "cap", Color(0.2f, 0.7f, 0.7f, 1)},
  };
  // The bound is written out, so it has to change together with the number of cells.
  for (int i = 0; i < 9; ++i) {
    // With equal sides an ellipse or a capsule would look like the circle, so these two get 60 x
    // 36.
    int w = cells[i].shape == S::Ellipse || cells[i].shape == S::Capsule ? 60 : 56;
    int h = cells[i].shape == S::Ellipse || cells[i].shape == S::Capsule ? 36 : 56;
    // Integer division gives the row, counted from the top, and the remainder gives the column: i
    // = 5 is row 1, column 2, at (1.3, 0). The step of 1.3 units is 65 px, which leaves 5 px
    // between the widest shapes.
    Put(cells[i].label, Shape(cells[i].shape, w, h, cells[i].color, cells[i].label, 2),
        {-1.3f + (i % 3) * 1.3f, 1.3f - (i / 3) * 1.3f, 0});
  }
  // Doubling the view along with the target keeps 50 px per unit, so the shapes are still drawn at
  // their own pixel size.
  camera->orthographicSize = 2;  // 200 px over 4 units
  EXPECT_TRUE(rendertest::MatchesGolden(Render(200, 200), "shapes"));
}

}  // namespace
