/*
 * Injects touches, keys and replay files into a small world, steps it frame by frame, and checks
 * both the polled input state and the callbacks objects receive. Logging scripts and UI handlers
 * write short strings such as "Item down" through one shared log pointer, which the fixture aims
 * at its own list. A test queues input, calls the frame helper and compares the returned list, so
 * the order of callbacks matters as much as their presence. Queued input has no effect until the
 * next step. UI hits come from a fake raycaster with a fixed screen area; world hits come from box
 * colliders seen through the camera.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Random.h"
#include "engine/core/Script.h"
#include "engine/core/Serialize.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerHandlers.h"
#include "engine/input/ReplayPlayer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "support/TestWorld.h"

using namespace engine;

namespace input_test {

// Set only between SetUp and TearDown. While it is null, Note drops its text, so callbacks outside
// a running test are harmless to the log.
std::vector<std::string>* g_Log = nullptr;
void Note(const std::string& s) {
  if (g_Log) g_Log->push_back(s);
}

class MouseLog : public Script {
  ENGINE_OBJECT(MouseLog, Script)
 public:
  void OnMouseDown() override { Note(GetName() + " down"); }
  void OnMouseDrag() override { Note(GetName() + " drag"); }
  void OnMouseUp() override { Note(GetName() + " up"); }
  void OnMouseUpAsButton() override { Note(GetName() + " click"); }
  void OnMouseEnter() override { Note(GetName() + " enter"); }
  void OnMouseExit() override { Note(GetName() + " exit"); }
};
ENGINE_REGISTER_IN_PROGRAM(MouseLog)

// A UI element with every handler.
class UiLog : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
              public IPointerEnterHandler, public IPointerExitHandler {
  ENGINE_OBJECT(UiLog, Behaviour)
 public:
  void OnPointerDown(PointerEventData&) override { Note(GetName() + " ui-down"); }
  void OnPointerUp(PointerEventData&) override { Note(GetName() + " ui-up"); }
  // The click count is part of the text, so a second quick click reads "ui-click2" and the tests
  // can tell it from a first one.
  void OnPointerClick(PointerEventData& e) override { Note(GetName() + " ui-click" + std::to_string(e.clickCount)); }
  void OnPointerEnter(PointerEventData&) override { Note(GetName() + " ui-enter"); }
  void OnPointerExit(PointerEventData&) override { Note(GetName() + " ui-exit"); }
};
ENGINE_REGISTER_IN_PROGRAM(UiLog)

class DragLog : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  ENGINE_OBJECT(DragLog, Behaviour)
 public:
  void OnBeginDrag(PointerEventData&) override { Note(GetName() + " begin-drag"); }
  // Logs this frame's horizontal movement cut to a whole number; the tests move by whole pixels,
  // so nothing is lost.
  void OnDrag(PointerEventData& e) override { Note(GetName() + " drag " + std::to_string(int(e.delta.x))); }
  void OnEndDrag(PointerEventData&) override { Note(GetName() + " end-drag"); }
};
ENGINE_REGISTER_IN_PROGRAM(DragLog)

// Reports `target` for screen points inside `area`.
class FakeRaycaster : public PointerRaycaster {
 public:
  // In screen pixels, the same space as the point passed to Raycast.
  Rect area;
  GameObject* target = nullptr;
  int priority = 0;
  // Without a target, or outside the area, it adds no hit and returns false. A hit names only the
  // object; the other fields keep their defaults.
  bool Raycast(Vector2 p, std::vector<PointerHit>& hits) override {
    if (!target || !area.Contains(p)) return false;
    PointerHit h;
    h.gameObject = target;
    hits.push_back(h);
    return true;
  }
  int Priority() const override { return priority; }
};

// Gives each test a world with a main camera at z = -10 and an empty event log.
class PointerTest : public testsupport::WorldTest {
 protected:
  // The base class goes first because the objects below need its world. Screen, physics and input
  // settings are static and outlive a world, so they are reset here rather than inherited from an
  // earlier test.
  void SetUp() override {
    WorldTest::SetUp();
    Screen::Reset();
    Physics2D::ResetSettings();
    Input::ResetState();
    Input::multiTouchEnabled = true;
    g_Log = &events;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    world->GetSystem<InputSystem>();
  }
  void TearDown() override {
    // Cleared before the world goes down, so callbacks fired during teardown are not logged.
    g_Log = nullptr;
    WorldTest::TearDown();
    // Input state is static: a button still held at the end of this test would otherwise be held
    // at the start of the next.
    Input::ResetState();
  }
  // The box is 2 by 2 around pos, so one at x = 0 covers -1 to 1. The renderer draws nothing the
  // tests look at; it is there to supply the sorting layer and order used in picking.
  GameObject* Target(const char* name, Vector3 pos, int order = 0, const char* layer = "Default") {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider2D>()->size = {2, 2};
    auto* r = go->AddComponent<Renderer>();
    r->sortingOrder = order;
    r->sortingLayerName = layer;
    go->AddComponent<MouseLog>();
    return go;
  }
  // Turns a world point into the pixel position the injector takes, dropping the depth.
  Vector2 ScreenOf(Vector3 w) {
    Vector3 s = camera->WorldToScreenPoint(w);
    return {s.x, s.y};
  }
  // Runs one frame and returns only what that frame logged. The clear at the start discards
  // anything noted between frames, for example while a test destroys objects.
  std::vector<std::string> Frame() {
    events.clear();
    world->Step(1.f / 60);
    auto out = events;
    events.clear();
    return out;
  }
  using Log = std::vector<std::string>;
  Camera* camera = nullptr;
  std::vector<std::string> events;
};

// ---------- latching ----------

TEST_F(PointerTest, MouseIsTouchZeroAndStateIsLatchedPerFrame) {
  InputInjector::Press({100, 200});
  EXPECT_FALSE(Input::GetMouseButton(0));  // not before the next frame
  world->Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
  world->Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  // No input was injected for this frame, so the touch stays in the list and only its phase
  // changes.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  InputInjector::Move({130, 200});
  InputInjector::Press({500, 500}, 1);
  world->Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // Movement since the previous frame: 130 - 100 = 30 across, 0 up.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, 0));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  Input::multiTouchEnabled = false;
  // No step lies between the switch and this check: the setting filters touches when they are
  // read, and finger 1 is back once it is switched on again.
  EXPECT_EQ(Input::touchCount(), 1);
  Input::multiTouchEnabled = true;
  InputInjector::Release();
  world->Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 2);  // the ended touch is still reported this frame
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  world->Step();
  // The touch left is finger 1, which was never released.
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

// The down and up flags each hold for one frame, while GetKey stays true from the press until the
// frame that takes the release.
TEST_F(PointerTest, BackKeyDownAndUpLastOneFrame) {
  InputInjector::KeyDown(KeyCode::Escape);
  world->Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  world->Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  InputInjector::KeyUp(KeyCode::Escape);
  world->Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  world->Step();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}

// ---------- collider picking ----------

struct PickCase {
  // One picking contest between two overlapping boxes. A is created before B, so B is the newer
  // one; expected names the winner.
  const char* name;
  Vector3 posA, posB;
  int orderA, orderB;
  const char *layerA, *layerB;
  const char* expected;
};

TEST_F(PointerTest, PickingOrderNearestThenSortingThenNewest) {
  // Layers are listed from back to front, so "Front" beats "Default" whatever the order numbers
  // are, as the row with 0 against 99 shows.
  SortingLayer::SetLayers({"Background", "Default", "Front"});
  const PickCase cases[] = {
      {"smaller z is nearer", {0, 0, 1}, {0.5f, 0, 2}, 0, 50, "Default", "Front", "A"},
      {"nearer wins over newer", {0, 0, 2}, {0.5f, 0, 1}, 0, 0, "Default", "Default", "B"},
      {"higher sorting layer", {0, 0, 0}, {0.5f, 0, 0}, 0, 99, "Front", "Default", "A"},
      {"higher order in the same layer", {0, 0, 0}, {0.5f, 0, 0}, 7, 3, "Default", "Default", "A"},
      {"newest when all else is equal", {0, 0, 0}, {0.5f, 0, 0}, 1, 1, "Default", "Default", "B"},
      {"behind the camera is not picked", {0, 0, -20}, {0.5f, 0, 0}, 9, 0, "Default", "Default", "B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* a = Target("A", c.posA, c.orderA, c.layerA);
    GameObject* b = Target("B", c.posB, c.orderB, c.layerB);
    // x = 0.25 lies in both boxes: A covers -1 to 1 and B covers -0.5 to 1.5.
    InputInjector::Press(ScreenOf({0.25f, 0, 0}));
    EXPECT_EQ(Frame(), (Log{std::string(c.expected) + " enter", std::string(c.expected) + " down"}));
    InputInjector::Release();
    Frame();
    // Destroyed at once, not at the end of a frame, so the next case picks among its own two boxes
    // only.
    Object::DestroyImmediate(a);
    Object::DestroyImmediate(b);
    // Moves the pointer away and runs a frame, so the next case starts with nothing hovered and
    // its press logs an enter again.
    InputInjector::Move({0, 0});
    Frame();
  }
  // The layer list is shared by the whole program, so the extra layers are removed for later
  // tests.
  SortingLayer::SetLayers({"Default"});
}

TEST_F(PointerTest, SortingComesFromTheNearestParentRenderer) {
  GameObject* low = Target("Low", {0, 0, 0}, 1);
  GameObject* high = Target("High", {0, 0, 0}, 0);
  // High now has no renderer of its own and takes order 5 from Parent, which beats Low's 1. With
  // its former order 0 it would lose.
  Object::DestroyImmediate(high->GetComponent<Renderer>());
  GameObject* parent = GameObject::Create("Parent");
  parent->AddComponent<Renderer>()->sortingOrder = 5;
  high->transform()->SetParent(parent->transform());
  (void)low;
  InputInjector::Press(ScreenOf({0, 0, 0}));
  EXPECT_EQ(Frame(), (Log{"High enter", "High down"}));
}

TEST_F(PointerTest, DragEveryFrameWhileHeldAndReleaseWherever) {
  Target("Item", {0, 0, 0});
  InputInjector::Press(ScreenOf({0, 0, 0}));
  EXPECT_EQ(Frame(), (Log{"Item enter", "Item down"}));
  // The pointer has not moved: a held collider gets a drag every frame regardless, unlike the UI
  // drag tested further down.
  EXPECT_EQ(Frame(), (Log{"Item drag"}));
  InputInjector::Move(ScreenOf({4, 0, 0}));
  // x = 4 is outside the box, which ends at 1. Hover ends, but the drag still goes to the object
  // that was pressed.
  EXPECT_EQ(Frame(), (Log{"Item exit", "Item drag"}));
  InputInjector::Release();
  EXPECT_EQ(Frame(), (Log{"Item up"}));  // released off the collider: no click
  EXPECT_TRUE(Frame().empty());
  // Press and release on it in one frame: down, click, up.
  InputInjector::Press(ScreenOf({0.5f, 0, 0}));
  InputInjector::Release();
  // For colliders the click comes before the up; for UI elements it is the other way round.
  EXPECT_EQ(Frame(), (Log{"Item enter", "Item down", "Item click", "Item up"}));
}

TEST_F(PointerTest, PressOffAnyColliderThenDragOverOneDoesNothing) {
  Target("Item", {0, 0, 0});
  InputInjector::Press(ScreenOf({5, 0, 0}));
  EXPECT_TRUE(Frame().empty());
  InputInjector::Move(ScreenOf({0, 0, 0}));
  // Hover works with the button down, but drag, up and click belong to the collider under the
  // initial press, and here there was none.
  EXPECT_EQ(Frame(), (Log{"Item enter"}));
  InputInjector::Release();
  EXPECT_TRUE(Frame().empty());
}

TEST_F(PointerTest, DisabledCollidersAndInactiveObjectsAreNotPicked) {
  // At z = -1 Top is nearer to the camera than Under, so it would win if it could be picked.
  GameObject* top = Target("Top", {0, 0, -1});
  Target("Under", {0, 0, 0});
  top->GetComponent<Collider2D>()->SetEnabled(false);
  InputInjector::Press(ScreenOf({0, 0, 0}));
  EXPECT_EQ(Frame(), (Log{"Under enter", "Under down"}));
  InputInjector::Release();
  Frame();
  top->GetComponent<Collider2D>()->SetEnabled(true);
  top->SetActive(false);
  InputInjector::Press(ScreenOf({0, 0, 0}));
  // No enter this time: the pointer has been over Under since the first press.
  EXPECT_EQ(Frame(), (Log{"Under down"}));
}

// ---------- interface ----------

TEST_F(PointerTest, UiBlocksTheWorldAndGetsDownUpClick) {
  Target("Item", {0, 0, 0});
  GameObject* button = GameObject::CreateUI("Button");
  button->AddComponent<UiLog>();
  GameObject* label = GameObject::CreateUI("Label", button->transform());
  FakeRaycaster ui;
  // The area stops at y = 1000, so the item's screen point is inside it, while that of (0, 6, 0),
  // used for the release below, is outside.
  ui.area = Rect(0, 0, 1080, 1000);
  ui.target = label;  // the hit is a child without handlers
  EventSystem::RegisterRaycaster(&ui);
  Vector2 p = ScreenOf({0, 0, 0});
  ASSERT_TRUE(ui.area.Contains(p));
  InputInjector::Press(p);
  // The label has no handlers, so the events go up to its parent. Item lies under the same point
  // and hears nothing.
  EXPECT_EQ(Frame(), (Log{"Button ui-enter", "Button ui-down"}));
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), button);
  InputInjector::Release();
  EXPECT_EQ(Frame(), (Log{"Button ui-up", "Button ui-click1"}));
  InputInjector::Press(p);
  InputInjector::Release();
  // Press and release in one frame still give all three events. There is no new enter because the
  // pointer never left, and the click counts as the second in a row.
  EXPECT_EQ(Frame(), (Log{"Button ui-down", "Button ui-up", "Button ui-click2"}));
  // Pressed on the button, released off it: up but no click; the world
  // below gets hover once the pointer leaves the interface.
  InputInjector::Press(p);
  Frame();
  // Moves and releases in the same frame. The target point is also off Item's box, so no world
  // enter follows.
  InputInjector::Release(ScreenOf({0, 6, 0}));
  EXPECT_EQ(Frame(), (Log{"Button ui-up", "Button ui-exit"}));
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  // With the event system off the interface neither reacts nor blocks.
  EventSystem::SetEnabled(false);
  InputInjector::Press(p);
  EXPECT_EQ(Frame(), (Log{"Item enter", "Item down"}));
  // The raycaster is a local variable registered by address, so it is taken out before it goes out
  // of scope.
  EventSystem::UnregisterRaycaster(&ui);
}

TEST_F(PointerTest, DragBeginsPastTheThresholdAndTakesThePressFromAButton) {
  GameObject* scroll = GameObject::CreateUI("Scroll");
  scroll->AddComponent<DragLog>();
  GameObject* item = GameObject::CreateUI("Item", scroll->transform());
  item->AddComponent<UiLog>();
  FakeRaycaster ui;
  ui.area = Rect(0, 0, 1080, 1920);
  ui.target = item;
  EventSystem::RegisterRaycaster(&ui);
  InputInjector::Press({500, 500});
  EXPECT_EQ(Frame(), (Log{"Item ui-enter", "Item ui-down"}));
  InputInjector::Move({506, 500});  // under the threshold
  EXPECT_TRUE(Frame().empty());
  InputInjector::Move({515, 500});
  // Item has no drag handler, so its parent Scroll takes the drag and Item gets its up early. The
  // first delta is the movement of this frame, 515 - 506 = 9, not the 15 since the press.
  EXPECT_EQ(Frame(), (Log{"Scroll begin-drag", "Item ui-up", "Scroll drag 9"}));
  EXPECT_TRUE(Frame().empty());  // not moving: no drag event
  InputInjector::Move({520, 500});
  EXPECT_EQ(Frame(), (Log{"Scroll drag 5"}));
  InputInjector::Release();
  // Item already lost the press when the drag began, so it gets neither an up nor a click here.
  EXPECT_EQ(Frame(), (Log{"Scroll end-drag"}));  // no click after a drag
  EventSystem::UnregisterRaycaster(&ui);
}

TEST_F(PointerTest, HigherPriorityRaycasterWins) {
  GameObject* back = GameObject::CreateUI("Back");
  back->AddComponent<UiLog>();
  GameObject* front = GameObject::CreateUI("Front");
  front->AddComponent<UiLog>();
  FakeRaycaster low, high;
  low.area = high.area = Rect(0, 0, 1080, 1920);
  low.target = back;
  high.target = front;
  high.priority = 10;
  EventSystem::RegisterRaycaster(&low);
  EventSystem::RegisterRaycaster(&high);
  InputInjector::Press({10, 10});
  // Both areas contain the point, but only the target of the raycaster with priority 10 is told;
  // Back, at priority 0, does not even get an enter.
  EXPECT_EQ(Frame(), (Log{"Front ui-enter", "Front ui-down"}));
}

// ---------- replay ----------

TEST_F(PointerTest, ReplayPlaysEventsAtTheirFramesAndTimes) {
  ReplayPlayer player;
  ASSERT_TRUE(player.Parse("# a tap and a drag\n"
                           "2f press 100 200\n"
                           "3f release\n"
                           "0.1s press world 0 0 finger 1   # through the camera\n"
                           "0.1s move 540 960 finger 1\n"
                           "0.2s key down Escape\n",
                           "tap.replay"));
  // Comment lines and trailing comments make no events, leaving the five actions.
  ASSERT_EQ(player.events().size(), 5u);
  std::vector<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    // Feed has to come before Step: it injects the events that are due, and the step then latches
    // them.
    player.Feed(1.f / 60);
    world->Step(1.f / 60);
    // Step has already advanced the counter when it returns, so the frame that just ran is
    // frameCount - 1.
    if (Input::GetMouseButtonDown(0)) seen.push_back("down@" + std::to_string(Time::frameCount - 1));
    if (Input::GetMouseButtonUp(0)) seen.push_back("up@" + std::to_string(Time::frameCount - 1));
    // Finger 1's press and move are both due in one frame, and the touch must still report Began
    // there.
    if (Input::touchCount() && Input::GetTouch(Input::touchCount() - 1).fingerId == 1 &&
        Input::GetTouch(Input::touchCount() - 1).phase == TouchPhase::Began)
      seen.push_back("finger1@" + std::to_string(Time::frameCount - 1));
    if (Input::GetKeyDown(KeyCode::Escape)) seen.push_back("esc@" + std::to_string(Time::frameCount - 1));
  }
  // Frame n is the frame whose frameCount is n while it runs; 0.1 s falls in
  // the frame ending at 6/60 s, 0.2 s in the one ending at 12/60 s.
  EXPECT_EQ(seen, (std::vector<std::string>{"down@2", "up@3", "finger1@5", "esc@11"}));
  EXPECT_TRUE(player.finished());
  // The script never lifts finger 1, so it is still down, at the position of its move.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(540, 960));
}

// A seed line reseeds the shared generator when it plays, not when it is
// read: the numbers drawn after it are those of a fresh generator so seeded.
TEST_F(PointerTest, ReplaySeedLineReseedsTheRandomNumbersWhenItPlays) {
  Random::InitState(7);
  const float first = Random::value(), second = Random::value();
  Random::InitState(99);
  Random::value();
  // The second draw after seed 99. It serves below as proof that the generator was neither
  // reseeded nor advanced.
  const float ninetyNineSecond = Random::value();
  ReplayPlayer player;
  ASSERT_TRUE(player.Parse("0.5s seed 7\n", "seed.replay"));
  Random::InitState(99);
  Random::value();
  // This form of Feed takes the current time and frame number, not a time step: 0.25 s is before
  // the line's 0.5 s.
  player.Feed(0.25, 1);  // not due yet: the generator goes on
  EXPECT_FALSE(player.finished());
  EXPECT_EQ(Random::value(), ninetyNineSecond);
  // A line is due as soon as the time reaches its own, so exactly 0.5 s plays it.
  player.Feed(0.5, 2);
  EXPECT_TRUE(player.finished());
  EXPECT_EQ(Random::value(), first);
  EXPECT_EQ(Random::value(), second);
}

TEST_F(PointerTest, ReplayErrorsNameTheFileAndLine) {
  struct Bad {
    const char* line;
    const char* message;
  };
  // The seed rows cover a missing, negative, fractional and too large number; 4294967296 is 2 to
  // the 32nd, one more than 32 unsigned bits can hold.
  const Bad cases[] = {
      {"soon press 1 2", "line 2: expected a time such as 1.5s or a frame such as 90f, got 'soon'"},
      {"1.5f press 1 2", "line 2: frame number '1.5f' is not a whole number"},
      {"1s jump 1 2", "line 2: unknown action 'jump'"},
      {"1s press 1", "line 2: expected two numbers X Y after 'press'"},
      {"1s move", "line 2: 'move' needs a position X Y"},
      {"1s key down Enter", "line 2: unknown key 'Enter'"},
      {"1s key press Escape", "line 2: expected 'key down NAME' or 'key up NAME'"},
      {"1s press 1 2 finger x", "line 2: expected a finger number after 'finger'"},
      {"1s release 3 4 extra", "line 2: unexpected 'extra'"},
      {"5f", "line 2: missing action"},
      {"1s seed", "line 2: expected 'seed N' with N a whole number"},
      {"1s seed -3", "line 2: expected 'seed N' with N a whole number"},
      {"1s seed 2.5", "line 2: expected 'seed N' with N a whole number"},
      {"1s seed 4294967296", "line 2: expected 'seed N' with N a whole number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    log.Clear();
    ReplayPlayer p;
    EXPECT_FALSE(p.Parse(std::string("0s press 1 1\n") + c.line + "\n1s release\n", "levels/bad.replay"));
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(log.Count(LogType::Error, std::string("Replay file 'levels/bad.replay' ") + c.message), 1);
    EXPECT_EQ(p.events().size(), 2u);  // the good lines stay
  }
  log.Clear();
  ReplayPlayer missing;
  EXPECT_FALSE(missing.Load((dataDir / "nope.replay").string()));
  // Matches only the tail of the message, since the path before it depends on the test's data
  // directory.
  EXPECT_EQ(log.Count(LogType::Error, "nope.replay': cannot be read"), 1);
}

}  // namespace input_test
