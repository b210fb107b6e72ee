// Which interface graphic is under the pointer, and interface blocking of
// the world's colliders.
#include "UiFixture.h"
#include "engine/camera/Camera.h"
#include "engine/core/Serialize.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"

namespace uitest {

// Sits beside a collider in BlockingTest, so a count that stays put after a click means the
// interface took the press.
class MouseCounter : public Script {
  ENGINE_OBJECT(MouseCounter, Script)
 public:
  int downs = 0;
  void OnMouseDown() override { ++downs; }
};
ENGINE_REGISTER_IN_PROGRAM(MouseCounter)

namespace {

class RaycastTest : public UiTest {
 protected:
  Image* FullImage(GameObject* parent, const std::string& name) { return Stretch(name, parent)->AddComponent<Image>(); }
  // Takes the first hit as the topmost one and turns no hit at all into an empty name, so graphics
  // under test need names of their own.
  std::string TopName(Vector2 p) {
    auto hits = UI().Raycast(p);
    return hits.empty() ? "" : hits.front().gameObject->name();
  }
};

TEST_F(RaycastTest, TopmostIsHigherSortingOrderThenLaterDrawn) {
  GameObject* low = MakeCanvas(0, "Low");
  GameObject* high = MakeCanvas(5, "High");
  FullImage(high, "HighBack");
  FullImage(low, "LowBack");
  EXPECT_EQ(TopName({100, 50}), "HighBack");

  // The anchors span the left half of the 200-pixel screen, x 0 to 100. The probe at x 50 is
  // therefore inside Panel and the one at x 150 is outside it.
  GameObject* panel = MakeRect("Panel", high, {0, 0}, {0.5f, 1});
  panel->AddComponent<Image>();
  MakeRect("Child", panel, {0, 0}, {1, 1})->AddComponent<Image>();
  EXPECT_EQ(TopName({50, 50}), "Child");   // children draw after parents
  EXPECT_EQ(TopName({150, 50}), "HighBack");
  // Child moves back together with Panel, because the whole subtree is drawn before HighBack from
  // here on.
  panel->transform()->SetAsFirstSibling();  // now drawn before the backdrop
  EXPECT_EQ(TopName({50, 50}), "HighBack");

  // Canvas order outranks drawing order: at -1 everything in High falls below Low, which stays at
  // 0.
  high->GetComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(TopName({50, 50}), "LowBack");
}

TEST_F(RaycastTest, SkipsNonTargetsGroupsThatDoNotBlockAndMaskedParts) {
  GameObject* canvas = MakeCanvas();
  FullImage(canvas, "Back");
  GameObject* top = Stretch("Top", canvas);
  auto* img = top->AddComponent<Image>();
  EXPECT_EQ(TopName({10, 10}), "Top");
  img->raycastTarget = false;
  EXPECT_EQ(TopName({10, 10}), "Back");
  img->raycastTarget = true;
  auto* group = top->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(TopName({10, 10}), "Back");
  group->blocksRaycasts = true;
  group->alpha = 0;  // invisible but still blocking
  EXPECT_EQ(TopName({10, 10}), "Top");

  // A 40x40 window at the centre clips a child that is larger than it.
  GameObject* window = MakeRect("Window", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {40, 40});
  // The window covers x 80 to 120 and y 30 to 70, while Inner reaches over the full screen. At
  // (10, 10) Inner's own rect contains the point, but the mask rejects it and the hit falls to
  // Top.
  window->AddComponent<RectMask2D>();
  MakeRect("Inner", window, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200})->AddComponent<Image>();
  EXPECT_EQ(TopName({100, 50}), "Inner");
  EXPECT_EQ(TopName({10, 10}), "Top");
}

TEST_F(RaycastTest, CanvasWithoutRaycasterIsNotHitAndDisabledCanvasHidesItsTree) {
  GameObject* canvas = MakeCanvas();
  FullImage(canvas, "Back");
  canvas->GetComponent<GraphicRaycaster>()->SetEnabled(false);
  EXPECT_EQ(TopName({10, 10}), "");
  // The raycaster is switched back on first, so the second empty result can only come from the
  // disabled canvas.
  canvas->GetComponent<GraphicRaycaster>()->SetEnabled(true);
  canvas->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(TopName({10, 10}), "");
}

TEST_F(RaycastTest, NestedOverrideCanvasSortsByItsOwnOrder) {
  GameObject* a = MakeCanvas(0, "A");
  GameObject* b = MakeCanvas(3, "B");
  FullImage(b, "BBack");
  GameObject* nested = Stretch("Nested", a);
  auto* nc = nested->AddComponent<Canvas>();
  // With the override on, order 10 is compared with B's 3 directly. With it off, the 10 no longer
  // counts and the image sorts with A at 0.
  nc->overrideSorting = true;
  nc->sortingOrder = 10;
  FullImage(nested, "NestedImage");
  EXPECT_EQ(TopName({10, 10}), "NestedImage");
  nc->overrideSorting = false;  // part of A again, below B
  EXPECT_EQ(TopName({10, 10}), "BBack");
}

// A world box under the middle of the screen, seen by the main camera.
class BlockingTest : public UiTest {
 protected:
  // The camera at z -10 looks at the 2x2 box at the origin. At 10 pixels per unit the box covers x
  // 90 to 110 and y 40 to 60, so a click at (100, 50) lands on it.
  void SetUp() override {
    UiTest::SetUp();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    GameObject* box = GameObject::Create("Box");
    box->AddComponent<BoxCollider2D>()->size = {2, 2};
    counter = box->AddComponent<MouseCounter>();
    world->Step();
  }
  MouseCounter* counter = nullptr;
};

TEST_F(BlockingTest, FullScreenImageHidesColliderUnlessGroupLetsThrough) {
  // Proves that the box can be clicked at all; without this, the unchanged count under the blocker
  // would mean nothing.
  Click({100, 50});
  ASSERT_EQ(counter->downs, 1) << "the box is under the screen centre";

  GameObject* canvas = MakeCanvas();
  GameObject* blocker = Stretch("Blocker", canvas);
  auto* img = blocker->AddComponent<Image>();
  img->color = Color(0, 0, 0, 0.5f);
  Click({100, 50});
  EXPECT_EQ(counter->downs, 1);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());

  blocker->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Click({100, 50});
  EXPECT_EQ(counter->downs, 2);

  // Blocking is restored on the group, so only the image's own raycastTarget can let the third
  // click through.
  blocker->GetComponent<CanvasGroup>()->blocksRaycasts = true;
  img->raycastTarget = false;
  Click({100, 50});
  EXPECT_EQ(counter->downs, 3);
}

TEST_F(BlockingTest, WorldSpaceCanvasIsSeenThroughTheCamera) {
  // 10 pixels per world unit: a 100-pixel-high screen shows 10 units.
  GameObject* canvas = MakeCanvas(0, "WorldCanvas");
  canvas->GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  // Two units wide and centred at x 3, the canvas covers pixels 120 to 140 around 100 + 3 * 10 =
  // 130. That is why x 130 is hit and red, while x 100 and x 115 miss it.
  canvas->rectTransform()->SetSizeDelta({2, 2});
  canvas->transform()->SetPosition({3, 0, 0});
  Stretch("Panel", canvas)->AddComponent<Image>()->color = Color::red();
  auto hits = UI().Raycast({130, 50});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject->name(), "Panel");
  EXPECT_TRUE(UI().Raycast({100, 50}).empty());
  Texture2D frame = Render();
  EXPECT_EQ(frame.GetPixel32(130, 50), Color32(255, 0, 0, 255));
  EXPECT_EQ(frame.GetPixel32(115, 50), Color32(0, 0, 0, 255));

  // Destroyed at once, so both of the following renders run without a camera. Two renders but one
  // logged error show that the message is not repeated each frame.
  Object::DestroyImmediate(GameObject::Find("Main Camera"));
  Render();
  Render();
  EXPECT_EQ(log.Count(LogType::Error, "world-space canvas needs a camera"), 1);
}

}  // namespace
}  // namespace uitest
