// A draggable object played the way the game plays it: the pointer presses
// its collider, each drag frame moves it under the pointer, its trigger
// collider touches targets on the way, and the release lands elsewhere.
// Also: the scene changing under the trigger callbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Script.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/TestWorld.h"

using namespace engine;

namespace drag_scenario {

std::vector<std::string>* g_Log = nullptr;
void Note(const std::string& s) {
  if (g_Log) g_Log->push_back(s);
}

// Follows the pointer from the press offset while held.
class Dragger : public Script {
 public:
  Vector3 offset;
  void OnMouseDown() override {
    Note(GetName() + " down");
    Camera* cam = Camera::main();
    Vector3 p = transform()->position();
    Vector3 s = cam->WorldToScreenPoint(p);
    offset = Input::mousePosition() - Vector3{s.x, s.y, 0};
    offset.z = s.z;
  }
  void OnMouseDrag() override {
    Camera* cam = Camera::main();
    Vector3 m = Input::mousePosition();
    transform()->SetPosition(cam->ScreenToWorldPoint({m.x - offset.x, m.y - offset.y, offset.z}));
  }
  void OnMouseUp() override { Note(GetName() + " up"); }
  void OnMouseUpAsButton() override { Note(GetName() + " click"); }
};

// Records trigger contacts; optional reactions to an enter.
class Contacts : public Script {
 public:
  std::function<void(Collider2D*)> onEnter;
  void OnTriggerEnter2D(Collider2D* o) override {
    Note(GetName() + " enter " + o->GetName());
    if (onEnter) onEnter(o);
  }
  void OnTriggerExit2D(Collider2D* o) override { Note(GetName() + " exit " + o->GetName()); }
};

class DragScenarioTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Screen::Reset();
    Physics2D::ResetSettings();
    Input::ResetState();
    g_Log = &events;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    world->GetSystem<InputSystem>();
  }
  void TearDown() override {
    g_Log = nullptr;
    WorldTest::TearDown();
    Input::ResetState();
  }
  // A draggable item: its own collider takes the pointer, a kinematic body
  // carries it, a trigger child is its drag collider.
  GameObject* Item(Vector3 pos) {
    GameObject* go = GameObject::Create("Item");
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider2D>()->size = {1, 1};
    go->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    go->AddComponent<Dragger>();
    GameObject* drag = GameObject::Create("DragCollider", go->transform());
    drag->tag = "DraggableItemCollider";
    auto* c = drag->AddComponent<BoxCollider2D>();
    c->size = {1, 1};
    c->isTrigger = true;
    drag->AddComponent<Contacts>();
    return go;
  }
  GameObject* TriggerBox(const char* name, Vector3 pos, Vector2 size = {1, 1}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    auto* c = go->AddComponent<BoxCollider2D>();
    c->size = size;
    c->isTrigger = true;
    go->AddComponent<Contacts>();
    return go;
  }
  Vector2 ScreenOf(Vector3 w) {
    Vector3 s = camera->WorldToScreenPoint(w);
    return {s.x, s.y};
  }
  Camera* camera = nullptr;
  std::vector<std::string> events;
};

TEST_F(DragScenarioTest, DragAcrossATargetEntersLeavesAndReleasesElsewhere) {
  GameObject* item = Item({-4, 0, 0});
  TriggerBox("Bowl", {0, 0, 0});
  world->Step(0.02f);
  events.clear();

  InputInjector::Press(ScreenOf({-4, 0, 0}));
  world->Step(0.02f);
  EXPECT_EQ(events, (std::vector<std::string>{"Item down"}));
  events.clear();
  // Drag right 0.5 a frame, one fixed step per frame, over the bowl and past it.
  std::vector<int> enterFrames, exitFrames;
  for (int i = 1; i <= 16; ++i) {
    InputInjector::Move(ScreenOf({-4 + 0.5f * i, 0, 0}));
    world->Step(0.02f);
    for (auto& e : events) {
      if (e == "Bowl enter DragCollider") enterFrames.push_back(i);
      if (e == "Bowl exit DragCollider") exitFrames.push_back(i);
    }
    events.clear();
  }
  EXPECT_NEAR(item->transform()->position().x, 4, 1e-3);
  // The item moves in the pointer phase; the next frame's step sees it.
  // It reaches -1 (touching the bowl's edge) at frame 6, leaves it past +1.
  ASSERT_EQ(enterFrames.size(), 1u);
  ASSERT_EQ(exitFrames.size(), 1u);
  EXPECT_GE(enterFrames[0], 6);
  EXPECT_LE(enterFrames[0], 7);
  EXPECT_GE(exitFrames[0], 11);
  EXPECT_LE(exitFrames[0], 12);

  InputInjector::Release(ScreenOf({5, 3, 0}));
  world->Step(0.02f);
  EXPECT_EQ(events, (std::vector<std::string>{"Item up"}));
}

TEST_F(DragScenarioTest, WorldBoundsOfTouchingCollidersIntersect) {
  GameObject* a = TriggerBox("A", {0, 0, 0}, {2, 2});
  GameObject* b = TriggerBox("B", {2, 0, 0}, {2, 2});
  GameObject* c = TriggerBox("C", {2.01f, 0, 0}, {2, 2});
  Bounds ba = a->GetComponent<Collider2D>()->bounds();
  EXPECT_NEAR(ba.max().x, 1, 1e-5);
  EXPECT_TRUE(ba.Intersects(b->GetComponent<Collider2D>()->bounds()));
  EXPECT_FALSE(ba.Intersects(c->GetComponent<Collider2D>()->bounds()));
}

// Deactivating or destroying an object from a trigger callback: every
// contact that was reported entered is reported left once; none that was
// not reported entered is reported at all.
TEST_F(DragScenarioTest, DeactivatingTheItemInAnEnterCallbackLeavesNoDanglingContact) {
  GameObject* bowl = TriggerBox("Bowl", {0, 0, 0});
  GameObject* item = Item({5, 0, 0});
  TriggerBox("Plate", {0, 0, 0});
  world->Step(0.02f);
  bowl->GetComponent<Contacts>()->onEnter = [&](Collider2D*) { item->SetActive(false); };
  events.clear();
  item->transform()->SetPosition({0, 0, 0});
  world->Step(0.02f);
  // Per receiver and other collider: enters and exits alternate, starting
  // with an enter, and end with an exit (the item is gone from the scene).
  std::map<std::string, int> open;
  for (auto& e : events) {
    auto sp = e.find(' ');
    auto sp2 = e.find(' ', sp + 1);
    std::string key = e.substr(0, sp) + "/" + e.substr(sp2 + 1);
    std::string verb = e.substr(sp + 1, sp2 - sp - 1);
    int& n = open[key];
    n += verb == "enter" ? 1 : -1;
    EXPECT_TRUE(n == 0 || n == 1) << e << " out of order";
  }
  for (auto& [key, n] : open) EXPECT_EQ(n, 0) << key << " left touching";
  // The first enter of the step (the item's own collider, the older one)
  // deactivates the item: the bowl hears that pair enter and leave.
  EXPECT_EQ(std::count(events.begin(), events.end(), "Bowl enter Item"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "Bowl exit Item"), 1);
  events.clear();
  world->StepFrames(3, 0.02f);
  EXPECT_TRUE(events.empty());
}

TEST_F(DragScenarioTest, DestroyFromATriggerCallbackTakesEffectAtTheEndOfTheFrame) {
  GameObject* bowl = TriggerBox("Bowl", {0, 0, 0});
  GameObject* item = Item({5, 0, 0});
  Ref<GameObject> itemRef(item);
  world->Step(0.02f);
  bool aliveInCallback = false;
  bowl->GetComponent<Contacts>()->onEnter = [&](Collider2D* other) {
    Object::Destroy(other->transform()->root()->gameObject());
    aliveInCallback = static_cast<bool>(itemRef);
  };
  events.clear();
  item->transform()->SetPosition({0, 0, 0});
  world->Step(0.02f);
  EXPECT_TRUE(aliveInCallback);
  EXPECT_FALSE(itemRef);
  // Both sides heard the enter in the callback's step; the bowl hears the
  // exits when the item goes at the end of the frame.
  auto at = [&](const std::string& s) { return std::find(events.begin(), events.end(), s) - events.begin(); };
  ASSERT_LT(at("DragCollider enter Bowl"), static_cast<long>(events.size()));
  ASSERT_LT(at("Bowl exit DragCollider"), static_cast<long>(events.size()));
  EXPECT_LT(at("Bowl enter DragCollider"), at("Bowl exit DragCollider"));
  EXPECT_LT(at("Bowl enter Item"), at("Bowl exit Item"));
  events.clear();
  world->StepFrames(2, 0.02f);
  EXPECT_TRUE(events.empty());
}

}  // namespace drag_scenario
