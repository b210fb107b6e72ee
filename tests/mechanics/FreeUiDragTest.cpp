// The free drags, played through injected pointer input: the drop onto the
// one named drop area, the magnet pull of a world object and of an
// interface element, and the hint line laid through an object's children.
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "foundation/utils/SceneEffects.h"
#include "mechanics/DragAndDrop.h"
#include "mechanics/DragAndDrop2.h"
#include "mechanics/DragAndDropWithPivot.h"
#include "mechanics/DragStepTestKit.h"
#include "mechanics/LineRendererSmoother.h"

using namespace game;
using namespace dragtest;

namespace {

// Pieces from Draggable carry the drag component under test and are moved by injected presses,
// moves and releases; the final position, compared by Near to within 0.001, tells whether a drop
// snapped or was pulled. World objects take world points, while the interface element is driven
// straight through InputInjector in screen pixels. The hint line tests inject nothing and look at
// the line and its scrolling texture after the object is switched on.
class FreeUiDragTest : public DragStepTest {
 protected:
  // A 1 x 1 object with a collider at `pos` carrying T.
  template <typename T>
  T* Draggable(Vector3 pos) {
    GameObject* go = Obj("Piece");
    go->transform()->SetPosition(pos);
    go->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
    return go->AddComponent<T>();
  }
  // A 1.5 x 1.5 area with a collider.
  static GameObject* Area(const std::string& name, const std::string& tag, Vector3 pos) {
    GameObject* go = Obj(name);
    go->tag = tag;
    go->transform()->SetPosition(pos);
    go->AddComponent<engine::BoxCollider2D>()->size = {1.5f, 1.5f};
    return go;
  }
  static void Near(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_NEAR(got.z, want.z, 1e-3);
  }
};

TEST_F(FreeUiDragTest, ADropSnapsOnlyOntoTheNamedDropArea) {
  struct Case {
    const char* name;
    const char* areaName;
    const char* areaTag;
    bool snaps;
  } cases[] = {
      {"the drop area", "Rubbon_Yellow", "DropArea", true},
      {"a drop area of another name", "Rubbon_Blue", "DropArea", false},
      {"the name on an untagged object", "Rubbon_Yellow", "Untagged", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* area = Area(c.areaName, c.areaTag, {2, 2, 0.5f});
    auto* piece = Draggable<DragAndDrop>({-2, -2, 0});
    Frame();
    // Grabbed off centre: the piece keeps its offset from the pointer.
    Drag({-1.8f, -2.2f, 0}, {2.2f, 1.8f, 0});
    // Both outcomes share x and y, since the grab offset turns the pointer's 2.2, 1.8 into 2, 2 as
    // well. Depth alone tells them apart: a snap takes the area's 0.5 less 0.01, a miss keeps the
    // piece's own 0.
    Vector3 want = c.snaps ? Vector3{2, 2, 0.49f} : Vector3{2, 2, 0};
    Near(piece->transform()->position(), want);
    EXPECT_TRUE(piece->collider->enabled()) << "the collider is back on after the drop";
    // The next case drops its piece at the same spot, where this area would still catch it.
    engine::Object::DestroyImmediate(area);
    engine::Object::DestroyImmediate(piece->gameObject());
  }
}

TEST_F(FreeUiDragTest, OnlyTheAreaUnderThePointerCatchesTheDrop) {
  // An area lying between the screen centre and the drop point does not
  // catch a drop beside it.
  Area("Rubbon_Yellow", "DropArea", {1, 1, 0});
  auto* piece = Draggable<DragAndDrop>({-2, -3, 0});
  Frame();
  // The area covers 0.25 to 1.75 on both axes, so the line from the centre crosses it but the drop
  // at 2.5, 2.5 lies outside.
  Drag({-2, -3, 0}, {2.5f, 2.5f, 0});
  Near(piece->transform()->position(), {2.5f, 2.5f, 0});
}

TEST_F(FreeUiDragTest, AReleaseInsideTheMagnetRadiusIsPulledToTheEnd) {
  struct Case {
    const char* name;
    // The two distances close in on the limit from both sides: a release 59 away is pulled, one
    // exactly 60 away is not.
    float distance;
    bool pulled;
  } cases[] = {{"59 units away", 59, true}, {"60 units away", 60, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* end = Obj("End");
    end->transform()->SetPosition({c.distance, 0, 0});
    auto* piece = Draggable<DragAndDrop2>({0, 0, 0});
    piece->endPosition = end;
    Frame();
    Press({0, 0, 0});
    Frame();
    Release({0, 0, 0});
    Frame();
    // The first position is read after the release frame, so the difference covers exactly one
    // frame of pull.
    float afterRelease = piece->transform()->position().x;
    Frame();
    float step = piece->transform()->position().x - afterRelease;
    EXPECT_NEAR(step, c.pulled ? 2.f : 0.f, 1e-4) << "100 x the 0.02 s fixed step per frame";
    if (c.pulled) {
      // 59 units at 2 a frame take 30 frames, the last one covering the odd unit.
      Frames(40);
      Near(piece->transform()->position(), {c.distance, 0, 0});
    }
    engine::Object::DestroyImmediate(end);
    engine::Object::DestroyImmediate(piece->gameObject());
  }
}

TEST_F(FreeUiDragTest, APullTakesDepthTowardsZeroAndEndsWhenXAndYMatch) {
  GameObject* end = Obj("End");
  end->transform()->SetPosition({1, 0, 0});
  auto* piece = Draggable<DragAndDrop2>({0, 0, 0});
  piece->endPosition = end;
  piece->step = 25;  // 0.5 units a frame
  Frame();
  Press({0, 0, 0});
  Frame();
  piece->transform()->SetPosition({0, 0, 3});  // the pull starts from depth 3
  Release({0, 0, 0});
  // The way from depth 3 to the end is the root of 1 + 9, about 3.16 units. At 0.5 a frame it is
  // still under way after three frames and done within the ten that follow.
  Frames(3);
  Vector3 mid = piece->transform()->position();
  EXPECT_GT(mid.x, 0.f);
  EXPECT_LT(mid.x, 1.f);
  EXPECT_LT(mid.z, 3.f) << "z moves towards 0 with x and y";
  EXPECT_GT(mid.z, 0.f);
  Frames(10);
  Near(piece->transform()->position(), {1, 0, 0});
}

TEST_F(FreeUiDragTest, AnInterfaceElementFollowsThePointerAndIsPulledToItsEnd) {
  auto* canvas = engine::GameObject::CreateUI("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::GraphicRaycaster>();
  Frame();  // the canvas takes the screen's size: its children's positions are screen pixels from then on
  auto* endGo = engine::GameObject::CreateUI("End", canvas->transform());
  endGo->transform()->SetPosition({400, 700, 0});
  auto* go = engine::GameObject::CreateUI("Sticker", canvas->transform());
  go->rectTransform()->SetSizeDelta({100, 100});
  go->transform()->SetPosition({100, 200, 0});
  // The raycaster hits graphics, so the sticker needs an image to receive the press; the end
  // marker has none.
  go->AddComponent<engine::Image>();
  auto* sticker = go->AddComponent<DragAndDropWithPivot>();
  sticker->endPosition = endGo->rectTransform();
  sticker->magnetRadius = 50;
  sticker->step = 1000;  // 20 pixels a frame
  Frame();
  engine::InputInjector::Press(engine::Vector2{100, 200});
  Frame();
  // Ten moves of 27 and 47 pixels lead from 100, 200 to 370, 670. That is 30 short on both axes,
  // about 42.4 from the end and so inside the radius of 50; at 20 a frame the pull needs three
  // frames.
  for (int i = 1; i <= 10; ++i) {
    engine::InputInjector::Move(engine::Vector2{100 + 27.f * i, 200 + 47.f * i});
    Frame();
  }
  Vector3 p = go->transform()->position();
  EXPECT_NEAR(p.x, 370, 1e-3) << "the element sits under the pointer";
  EXPECT_NEAR(p.y, 670, 1e-3);
  engine::InputInjector::Release(engine::Vector2{370, 670});
  Frames(5);
  p = go->transform()->position();
  EXPECT_NEAR(p.x, 400, 1e-3);
  EXPECT_NEAR(p.y, 700, 1e-3);
}

TEST_F(FreeUiDragTest, TheHintLineRunsThroughTheDirectChildren) {
  struct Case {
    const char* name;
    std::vector<Vector3> children;
  } cases[] = {{"no children", {}}, {"three children", {{-1, 0, 0}, {0, 2, 0}, {3, 1, 0}}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = Obj("Hint");
    go->SetActive(false);
    // The hint stands off the origin so that world and local points differ: the child at -1, 0, 0
    // is at -2, -1, 0 locally, and the line is expected to hold the former.
    go->transform()->SetPosition({1, 1, 0});
    auto* line = go->AddComponent<engine::LineRenderer>();
    // This leftover point has to go, which with no children means an empty line.
    line->SetPositions({{9, 9, 0}});
    auto* smoother = go->AddComponent<LineRendererSmoother>();
    smoother->Line = line;
    for (auto& p : c.children) {
      GameObject* child = Obj("Point", go);
      child->transform()->SetPosition(p);
      Obj("Grandchild", child);  // not a point of the line
    }
    go->SetActive(true);
    ASSERT_TRUE(smoother->m_MovingTextureOfferController) << "a scrolling texture is added";
    EXPECT_EQ(smoother->m_MovingTextureOfferController->gameObject(), go);
    smoother->GetHintPos();
    ASSERT_EQ(line->positionCount(), static_cast<int>(c.children.size()));
    for (size_t i = 0; i < c.children.size(); ++i) Near(line->GetPosition(static_cast<int>(i)), c.children[i]);
    engine::Object::DestroyImmediate(go);
  }
}

TEST_F(FreeUiDragTest, TheHintLineKeepsTheScrollingTextureItHas) {
  GameObject* go = Obj("Hint");
  go->SetActive(false);
  go->AddComponent<engine::LineRenderer>();
  // It is there before the object is switched on, by which time the smoother has to have found one
  // or added its own.
  auto* own = go->AddComponent<MovingTextureOffset>();
  auto* smoother = go->AddComponent<LineRendererSmoother>();
  go->SetActive(true);
  EXPECT_EQ(smoother->m_MovingTextureOfferController.get(), own);
  EXPECT_EQ(go->GetComponents<MovingTextureOffset>().size(), 1u);
}

}  // namespace
