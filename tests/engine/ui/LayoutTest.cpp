// Canvas fitting, the scaler, anchors, layout groups and fitters.
#include <cmath>
#include <functional>

#include "UiFixture.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/TextAnchor.h"

namespace uitest {
namespace {

// Builds small RectTransform trees, runs layout and compares the resulting rectangles with sizes
// worked out by hand. Most tests change components or the screen, call UpdateCanvases and read the
// result with ScreenRect in pixels; the layout group cases rebuild one group directly and read
// PlacementIn, in the parent's units. Values read before the update or rebuild would still be the
// old ones. Unless a test sets a resolution, the screen is 200x100 and one canvas unit is one
// pixel.
class LayoutTest : public UiTest {};

// One screen and scaler setting with the expected number of pixels per canvas unit. A match of 0
// follows the width ratio, 1 the height ratio, and values between blend the two as powers.
struct ScalerCase {
  Vector2 screen;
  ScaleMode mode;
  float match;
  float expectScale;
};

TEST_F(LayoutTest, CanvasScalerFactorAndCanvasSize) {
  // For 1536x2048 the width ratio is 1536 / 640 = 2.4 and the height ratio 2048 / 1136 = 1.803; a
  // match of 0.5 gives their geometric mean, about 2.08.
  const ScalerCase cases[] = {
      {{1080, 1920}, ScaleMode::ScaleWithScreenSize, 0, 1080.f / 640},
      {{1080, 1920}, ScaleMode::ScaleWithScreenSize, 1, 1920.f / 1136},
      {{1536, 2048}, ScaleMode::ScaleWithScreenSize, 1, 2048.f / 1136},
      {{1536, 2048}, ScaleMode::ScaleWithScreenSize, 0.5f, std::sqrt(1536.f / 640 * 2048.f / 1136)},
      {{1080, 2340}, ScaleMode::ConstantPixelSize, 0, 2},
  };
  GameObject* canvas = MakeCanvas();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {640, 1136};
  // Counts only in ConstantPixelSize mode, the last row; the other rows must come out the same in
  // spite of it.
  scaler->scaleFactor = 2;
  // A corner widget: anchored and pivoted at the top right.
  GameObject* corner = MakeRect("Corner", canvas, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {1, 1});
  // All rows reuse one canvas and scaler, so each also checks that nothing of the previous screen
  // or mode remains.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    Screen::SetResolution(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    scaler->uiScaleMode = c.mode;
    scaler->matchWidthOrHeight = c.match;
    UI().UpdateCanvases();
    auto* cv = canvas->GetComponent<Canvas>();
    EXPECT_NEAR(cv->scaleFactor(), c.expectScale, 1e-3f);
    Rect r = canvas->rectTransform()->rect();
    // The canvas rect is in canvas units. In the first row the scale is 1.6875, so 1080 pixels are
    // 640 units wide and 1920 pixels about 1137.8 units high.
    EXPECT_NEAR(r.width * c.expectScale, c.screen.x, 0.05f);
    EXPECT_NEAR(r.height * c.expectScale, c.screen.y, 0.05f);
    // The canvas covers the screen exactly.
    Rect sr = ScreenRect(canvas);
    EXPECT_NEAR(sr.x, 0, 0.05f);
    EXPECT_NEAR(sr.yMax(), c.screen.y, 0.05f);
    // With anchor and pivot in the same corner and no offset, the widget's right and top edges
    // must meet the screen's at any scale, while its 100 units grow to 168.75 pixels in the first
    // row.
    Rect cr = ScreenRect(corner);
    EXPECT_NEAR(cr.xMax(), c.screen.x, 0.05f);
    EXPECT_NEAR(cr.yMax(), c.screen.y, 0.05f);
    EXPECT_NEAR(cr.width, 100 * c.expectScale, 0.05f);
  }
}

TEST_F(LayoutTest, AnchorsFollowTheScreenSize) {
  GameObject* canvas = MakeCanvas();
  // Stretched along the bottom with 10-unit margins, 20 high.
  GameObject* bar = MakeRect("Bar", canvas, {0, 0}, {1, 0}, {0, 15}, {-20, 20});
  UI().UpdateCanvases();
  Rect r = ScreenRect(bar);
  EXPECT_NEAR(r.x, 10, 1e-3f);
  EXPECT_NEAR(r.width, 180, 1e-3f);
  EXPECT_NEAR(r.y, 5, 1e-3f);
  Screen::SetResolution(400, 100);
  UI().UpdateCanvases();
  EXPECT_NEAR(ScreenRect(bar).width, 380, 1e-3f);
}

// Offsets from the parent's top-left corner: left, top, width, height.
struct Placement {
  float left, top, width, height;
};

// Both rects are relative to their own pivots, and localPosition joins the two pivots. Example: a
// centred 300x100 parent has its left edge at -150 and its top at 50; a 50x90 child at (-115, 0)
// has its left edge at -140 and its top at 45, which gives left 10 and top 5. The parent must be a
// RectTransform, as the cast is unchecked, and rotation and scale are not taken into account.
Placement PlacementIn(GameObject* child) {
  RectTransform* rt = child->rectTransform();
  auto* parent = static_cast<RectTransform*>(rt->parent());
  Rect pr = parent->rect(), r = rt->rect();
  Vector3 lp = rt->localPosition();
  return {lp.x + r.x - pr.x, pr.yMax() - (lp.y + r.yMax()), r.width, r.height};
}

// One layout group to try: build adds the group and its children to an empty parent and appends
// the children to kids in the order of expect.
struct GroupCase {
  const char* name;
  std::function<void(GameObject* parent, std::vector<GameObject*>& kids, LayoutTest& t)> build;
  std::vector<Placement> expect;
};

TEST_F(LayoutTest, GroupsPlaceChildren) {
  auto horizontal = [](TextAnchor align, bool controlHeight, bool expandHeight) {
    // Captures by copy, because the returned builder is called long after horizontal's parameters
    // are gone.
    return [=](GameObject* parent, std::vector<GameObject*>& kids, LayoutTest& t) {
      auto* g = parent->AddComponent<HorizontalLayoutGroup>();
      // Left, right, top, bottom. Expanded children get 100 - 5 - 5 = 90 in height, and the first
      // starts at 10, the second at 10 + 50 + 5 = 65.
      g->padding = {10, 10, 5, 5};
      g->spacing = 5;
      // When centred, the row is 50 + 60 + 70 + 2 * 5 = 190 wide in 280 free units, so it starts
      // at 10 + 45 = 55. A height of 20 within 90 starts at 5 + 35 = 40.
      g->childAlignment = align;
      g->childForceExpandWidth = false;
      g->childForceExpandHeight = expandHeight;
      g->childControlHeight = controlHeight;
      float widths[] = {50, 60, 70};
      for (float w : widths) {
        // The width of 10 is replaced by the preferred one; the height of 20 survives only where
        // the group does not control it.
        GameObject* k = t.MakeRect("K", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 20});
        k->AddComponent<LayoutElement>()->preferredWidth = w;
        kids.push_back(k);
      }
    };
  };
  std::vector<GroupCase> cases = {
      {"horizontal, upper left, expanded height",
       horizontal(TextAnchor::UpperLeft, true, true),
       {{10, 5, 50, 90}, {65, 5, 60, 90}, {130, 5, 70, 90}}},
      {"horizontal, centred, own height",
       horizontal(TextAnchor::MiddleCenter, false, false),
       {{55, 40, 50, 20}, {110, 40, 60, 20}, {175, 40, 70, 20}}},
      {"vertical, expanded",
       [](GameObject* parent, std::vector<GameObject*>& kids, LayoutTest& t) {
         // Default settings expand the children: the preferred heights sum to 60, and the 40 left
         // of 100 are shared equally, 40 / 3 each.
         parent->AddComponent<VerticalLayoutGroup>();
         for (float h : {10.f, 20.f, 30.f}) {
           GameObject* k = t.MakeRect("K", parent, {0.5f, 0.5f}, {0.5f, 0.5f});
           k->AddComponent<LayoutElement>()->preferredHeight = h;
           kids.push_back(k);
         }
       },
       {{0, 0, 300, 10 + 40.f / 3}, {0, 10 + 40.f / 3, 300, 20 + 40.f / 3}, {0, 30 + 80.f / 3, 300, 30 + 40.f / 3}}},
      {"grid, three columns",
       [](GameObject* parent, std::vector<GameObject*>& kids, LayoutTest& t) {
         auto* g = parent->AddComponent<GridLayoutGroup>();
         // Columns start at 5, 55 and 105, a step of cell plus spacing. The fourth child wraps to
         // the second row, at 5 + 30 + 5 = 40 from the top.
         g->padding = {5, 0, 5, 0};
         g->cellSize = {40, 30};
         g->spacing = {10, 5};
         g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
         g->constraintCount = 3;
         for (int i = 0; i < 5; ++i) kids.push_back(t.MakeRect("K", parent, {0.5f, 0.5f}, {0.5f, 0.5f}));
       },
       {{5, 5, 40, 30}, {55, 5, 40, 30}, {105, 5, 40, 30}, {5, 40, 40, 30}, {55, 40, 40, 30}}},
      {"grid, centred, flexible columns",
       [](GameObject* parent, std::vector<GameObject*>& kids, LayoutTest& t) {
         auto* g = parent->AddComponent<GridLayoutGroup>();
         // Three 80-unit cells fit into 300, so four children need two rows. The 240x80 block is
         // centred as a whole, with margins of 30 and 10, and the lone fourth child stays in the
         // first column.
         g->cellSize = {80, 40};
         g->childAlignment = TextAnchor::MiddleCenter;
         for (int i = 0; i < 4; ++i) kids.push_back(t.MakeRect("K", parent, {0.5f, 0.5f}, {0.5f, 0.5f}));
       },
       {{30, 10, 80, 40}, {110, 10, 80, 40}, {190, 10, 80, 40}, {30, 50, 80, 40}}},
  };
  GameObject* canvas = MakeCanvas();
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* parent = MakeRect("Group", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 100});
    std::vector<GameObject*> kids;
    c.build(parent, kids, *this);
    // Lays out this one group at once, without a canvas update.
    LayoutRebuilder::ForceRebuildLayoutImmediate(parent->rectTransform());
    // Stops here on a mismatch, since the loop indexes expect by child.
    ASSERT_EQ(kids.size(), c.expect.size());
    for (size_t i = 0; i < kids.size(); ++i) {
      SCOPED_TRACE(i);
      Placement p = PlacementIn(kids[i]);
      EXPECT_NEAR(p.left, c.expect[i].left, 0.01f);
      EXPECT_NEAR(p.top, c.expect[i].top, 0.01f);
      EXPECT_NEAR(p.width, c.expect[i].width, 0.01f);
      EXPECT_NEAR(p.height, c.expect[i].height, 0.01f);
    }
    // Removes the group together with its children, so that the next case starts with an otherwise
    // empty canvas.
    Object::DestroyImmediate(parent);
  }
}

TEST_F(LayoutTest, InactiveAndIgnoredChildrenTakeNoSlot) {
  GameObject* canvas = MakeCanvas();
  GameObject* parent = MakeRect("Group", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 100});
  auto* g = parent->AddComponent<HorizontalLayoutGroup>();
  g->childForceExpandWidth = false;
  // The children keep their own width of 40. B must follow A directly at 40; each extra slot taken
  // by the two between them would push it 40 further.
  g->childControlWidth = false;
  GameObject* a = MakeRect("A", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {40, 10});
  GameObject* hidden = MakeRect("Hidden", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {40, 10});
  GameObject* ignored = MakeRect("Ignored", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {7, 7}, {40, 10});
  GameObject* b = MakeRect("B", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {40, 10});
  hidden->SetActive(false);
  ignored->AddComponent<LayoutElement>()->ignoreLayout = true;
  UI().UpdateCanvases();
  EXPECT_NEAR(PlacementIn(a).left, 0, 0.01f);
  EXPECT_NEAR(PlacementIn(b).left, 40, 0.01f);
  // An ignored child is not moved either: it keeps the position it was made with.
  EXPECT_EQ(ignored->rectTransform()->anchoredPosition(), (Vector2{7, 7}));
}

TEST_F(LayoutTest, ContentSizeFitterTakesTheGroupsPreferredSize) {
  GameObject* canvas = MakeCanvas();
  GameObject* content = MakeRect("Content", canvas, {0, 1}, {1, 1}, {}, {0, 0}, {0.5f, 1});
  auto* g = content->AddComponent<VerticalLayoutGroup>();
  g->spacing = 4;
  g->padding = {0, 0, 6, 6};
  // Only the height is fitted. The width stays with the stretched anchors and remains the canvas's
  // 200, while the height becomes 6 + 100 + 16 + 6 = 128.
  content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 5; ++i) {
    GameObject* row = MakeRect("Row", content, {0.5f, 0.5f}, {0.5f, 0.5f});
    row->AddComponent<LayoutElement>()->preferredHeight = 20;
  }
  UI().UpdateCanvases();
  EXPECT_NEAR(content->rectTransform()->rect().height, 6 + 5 * 20 + 4 * 4 + 6, 0.01f);
  EXPECT_NEAR(content->rectTransform()->rect().width, 200, 0.01f);
}

TEST_F(LayoutTest, AspectRatioFitterModes) {
  using M = AspectRatioFitter::AspectMode;
  // The parent is 200x100. At aspect 1, enveloping takes the larger side and gives 200x200,
  // fitting takes the smaller and gives 100x100. The last two modes ignore the parent and start
  // from the object's own 50x30: 50 / 2 = 25 and 30 * 2 = 60.
  struct Case {
    M mode;
    float aspect;
    Vector2 expect;
  } cases[] = {
      {M::EnvelopeParent, 1, {200, 200}},
      {M::FitInParent, 1, {100, 100}},
      {M::EnvelopeParent, 640.f / 1136, {200, 200 / (640.f / 1136)}},
      {M::WidthControlsHeight, 2, {50, 25}},
      {M::HeightControlsWidth, 2, {60, 30}},
  };
  GameObject* canvas = MakeCanvas();
  for (auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameObject* go = MakeRect("Fit", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {50, 30});
    auto* f = go->AddComponent<AspectRatioFitter>();
    f->aspectMode = c.mode;
    f->aspectRatio = c.aspect;
    UI().UpdateCanvases();
    Rect r = ScreenRect(go);
    EXPECT_NEAR(r.width, c.expect.x, 0.01f);
    EXPECT_NEAR(r.height, c.expect.y, 0.01f);
    // Only the two modes that follow the parent are checked for being centred in it.
    if (c.mode == M::EnvelopeParent || c.mode == M::FitInParent) {
      EXPECT_NEAR(r.center().x, 100, 0.01f);
    }
    Object::DestroyImmediate(go);
  }
}

TEST_F(LayoutTest, SafeAreaFitterCoversTheSafeRectAndFollowsChanges) {
  Screen::SetResolution(1080, 1920);
  GameObject* canvas = MakeCanvas();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {640, 1136};
  GameObject* panel = Stretch("Safe", canvas);
  panel->AddComponent<SafeAreaFitter>();
  UI().UpdateCanvases();
  Rect r = ScreenRect(panel);
  EXPECT_NEAR(r.x, 0, 0.05f);
  EXPECT_NEAR(r.height, 1920, 0.05f);
  // Leaves 60 pixels at the bottom and 1920 - 1840 = 80 at the top. The fitter picks this up in
  // the next canvas update.
  Screen::SetSafeArea(Rect(0, 60, 1080, 1780));
  UI().UpdateCanvases();
  r = ScreenRect(panel);
  EXPECT_NEAR(r.y, 60, 0.05f);
  EXPECT_NEAR(r.yMax(), 1840, 0.05f);
  // The inset is kept as a fraction of the screen, 60 / 1920 = 0.03125, so the canvas scale does
  // not enter into it.
  EXPECT_NEAR(panel->rectTransform()->anchorMin.y, 60.f / 1920, 1e-5f);
}

}  // namespace
}  // namespace uitest
