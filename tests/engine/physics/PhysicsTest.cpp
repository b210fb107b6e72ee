/*
 * Steps a 2D physics world in fixed steps of 0.02 s and checks which contact events scripts hear,
 * how bodies move and what spatial queries find. Box builds an object with a collider and a
 * ContactLog, whose callbacks append lines to the fixture's events through g_Log; tests compare
 * that list. g_React lets a test act from inside a callback. Event tests often run a setup step,
 * clear the list, act and step again. Physics2D settings are static, so the fixture resets them on
 * both sides of a test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "engine/core/Serialize.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/TestWorld.h"

using namespace engine;

namespace physics_test {

// Points at the running fixture's events and is null outside a test, when ContactLog drops its
// lines.
std::vector<std::string>* g_Log = nullptr;
// Runs after each logged line, with that line.
std::function<void(const std::string&)> g_React;

// Logs "<object> <event> <other object>".
class ContactLog : public Script {
  ENGINE_OBJECT(ContactLog, Script)
 public:
  // The line is stored before g_React runs, so lines that the reaction causes come after the one
  // that triggered it.
  void Add(const char* what, Collider2D* other) {
    std::string line = GetName() + " " + what + " " + other->GetName();
    if (g_Log) g_Log->push_back(line);
    if (g_React) g_React(line);
  }
  void OnTriggerEnter2D(Collider2D* o) override { Add("enter", o); }
  void OnTriggerStay2D(Collider2D* o) override { Add("stay", o); }
  void OnTriggerExit2D(Collider2D* o) override { Add("exit", o); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    // In the Collision2D a callback receives, collider is the other object's and otherCollider is
    // the receiver's own.
    Add("hit", c.collider);
    lastCollision = c;
  }
  void OnCollisionExit2D(const Collision2D& c) override { Add("unhit", c.collider); }
  Collision2D lastCollision;
};
ENGINE_REGISTER_IN_PROGRAM(ContactLog)

enum class Body { None, Kinematic, Dynamic, Static };

class PhysicsTest : public testsupport::WorldTest {
 public:
  void SetUp() override {
    WorldTest::SetUp();
    Physics2D::ResetSettings();
    Physics2D::gravity = {0, 0};
    g_Log = &events;
  }
  void TearDown() override {
    // Cleared before the world is torn down, so events raised while objects are destroyed do not
    // reach the list or a reaction whose captured locals are gone.
    g_Log = nullptr;
    g_React = nullptr;
    WorldTest::TearDown();
    Physics2D::ResetSettings();
  }
  // Makes a box with the default size, which the tests rely on being 1 x 1: two unscaled boxes
  // overlap on an axis while their centres are less than 1 apart. Body::None leaves out the
  // Rigidbody2D, so the collider belongs to no body unless a parent has one.
  GameObject* Box(const char* name, Vector3 pos, bool trigger, Body body, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(pos);
    if (body != Body::None) {
      auto* rb = go->AddComponent<Rigidbody2D>();
      rb->bodyType = body == Body::Kinematic ? RigidbodyType2D::Kinematic
                     : body == Body::Dynamic ? RigidbodyType2D::Dynamic
                                             : RigidbodyType2D::Static;
    }
    auto* c = go->AddComponent<BoxCollider2D>();
    c->isTrigger = trigger;
    go->AddComponent<ContactLog>();
    return go;
  }
  // One frame of exactly one fixed step.
  void FixedFrame(int n = 1) {
    for (int i = 0; i < n; ++i) world->Step(0.02f);
  }
  std::vector<std::string> events;
};

// ---------- trigger rule ----------

struct TriggerCase {
  const char* name;
  std::function<void(PhysicsTest&, std::vector<GameObject*>&)> setup;
  std::function<void(PhysicsTest&, std::vector<GameObject*>&)> act;  // between the two steps
  std::vector<std::string> expected;                                 // events of the second step
};

// Runs each case as setup, step, act, step, and compares only the second step's events. With a
// trigger on at least one side, an overlap is reported when at least one side has a body and the
// layers permit it; both scripts then get a line, A's first.
TEST_F(PhysicsTest, EnterStayExitAndTheBodyRule) {
  const TriggerCase cases[] = {
      {"enter on the first step over another, stay on the next",
       [](PhysicsTest& t, std::vector<GameObject*>& o) {
         o.push_back(t.Box("A", {0, 0, 0}, true, Body::Kinematic));
         o.push_back(t.Box("B", {0.5f, 0, 0}, false, Body::None));
       },
       [](PhysicsTest&, std::vector<GameObject*>&) {},
       {"A stay B", "B stay A"}},
      {"exit when moved apart",
       [](PhysicsTest& t, std::vector<GameObject*>& o) {
         o.push_back(t.Box("A", {0, 0, 0}, true, Body::Kinematic));
         o.push_back(t.Box("B", {0.5f, 0, 0}, false, Body::None));
       },
       [](PhysicsTest&, std::vector<GameObject*>& o) { o[1]->transform()->SetPosition({5, 0, 0}); },
       {"A exit B", "B exit A"}},
      {"a collider enabled over another enters at the next step",
       [](PhysicsTest& t, std::vector<GameObject*>& o) {
         o.push_back(t.Box("A", {0, 0, 0}, true, Body::Kinematic));
         o.push_back(t.Box("B", {0, 0, 0}, true, Body::None));
         o[1]->GetComponent<Collider2D>()->SetEnabled(false);
       },
       [](PhysicsTest&, std::vector<GameObject*>& o) { o[1]->GetComponent<Collider2D>()->SetEnabled(true); },
       {"A enter B", "B enter A"}},
      {"a body-less trigger moved by its transform onto a body",
       [](PhysicsTest& t, std::vector<GameObject*>& o) {
         o.push_back(t.Box("A", {5, 0, 0}, true, Body::None));
         o.push_back(t.Box("B", {0, 0, 0}, false, Body::Kinematic));
       },
       [](PhysicsTest&, std::vector<GameObject*>& o) { o[0]->transform()->SetPosition({0.25f, 0.25f, 3}); },
       {"A enter B", "B enter A"}},
      {"two body-less colliders never report",
       [](PhysicsTest& t, std::vector<GameObject*>& o) {
         o.push_back(t.Box("A", {5, 0, 0}, true, Body::None));
         o.push_back(t.Box("B", {0, 0, 0}, true, Body::None));
       },
       [](PhysicsTest&, std::vector<GameObject*>& o) { o[0]->transform()->SetPosition({0, 0, 0}); },
       {}},
      {"two triggers with bodies report once per side",
       [](PhysicsTest& t, std::vector<GameObject*>& o) {
         // Moving A to 0.9 leaves an overlap of 0.1. Both sides are triggers with bodies, yet each
         // object gets one line, not two.
         o.push_back(t.Box("A", {5, 0, 0}, true, Body::Kinematic));
         o.push_back(t.Box("B", {0, 0, 0}, true, Body::Kinematic));
       },
       [](PhysicsTest&, std::vector<GameObject*>& o) { o[0]->transform()->SetPosition({0.9f, 0, 0}); },
       {"A enter B", "B enter A"}},
      {"ignored layers never report",
       [](PhysicsTest& t, std::vector<GameObject*>& o) {
         Physics2D::IgnoreLayerCollision(8, 9);
         o.push_back(t.Box("A", {5, 0, 0}, true, Body::Kinematic));
         o.push_back(t.Box("B", {0, 0, 0}, false, Body::None));
         o[0]->layer = 8;
         o[1]->layer = 9;
       },
       [](PhysicsTest&, std::vector<GameObject*>& o) { o[0]->transform()->SetPosition({0, 0, 0}); },
       {}},
      {"a rigidbody removed leaves two body-less colliders: exit",
       [](PhysicsTest& t, std::vector<GameObject*>& o) {
         // The colliders do not move; removing A's body alone ends the pair, because neither side
         // has one any more.
         o.push_back(t.Box("A", {0, 0, 0}, true, Body::Kinematic));
         o.push_back(t.Box("B", {0, 0, 0}, false, Body::None));
       },
       [](PhysicsTest&, std::vector<GameObject*>& o) { Object::DestroyImmediate(o[0]->GetComponent<Rigidbody2D>()); },
       {"A exit B", "B exit A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<GameObject*> objs;
    c.setup(*this, objs);
    FixedFrame();
    events.clear();
    c.act(*this, objs);
    FixedFrame();
    EXPECT_EQ(events, c.expected);
    // Destroying touching objects can raise exits too, so the list is cleared once more below and
    // the next case starts empty.
    for (GameObject* g : objs) Object::DestroyImmediate(g);
    Physics2D::ResetSettings();
    Physics2D::gravity = {0, 0};
    events.clear();
  }
}

// A callback that ends the pair it is hearing about: each side hears the
// pair's events in order (enter before exit, nothing after its exit), and a
// side that never heard the enter hears nothing of the pair.
struct EndedInCallbackCase {
  const char* name;
  bool solid;               // A is a dynamic solid instead of a kinematic trigger
  bool startTouching;       // the pair entered in the setup step: the next step reports stay
  const char* on;           // the logged line that triggers the action
  std::function<void(GameObject* a, GameObject* b)> act;
  std::vector<std::string> expected;  // every event of the next four steps
};

// Each case acts from inside the callback that logs the line named in on. Disabling only a
// collider leaves its object's scripts listening, so A still hears the exit; deactivating the
// object silences them. In the stay case both sides had entered, so both get an exit although B's
// stay is dropped.
TEST_F(PhysicsTest, ACallbackEndingItsOwnPairLeavesNoSideInsideIt) {
  const EndedInCallbackCase cases[] = {
      {"the older side deactivates its own object on enter", false, false, "A enter B",
       [](GameObject* a, GameObject*) { a->SetActive(false); }, {"A enter B"}},
      {"the older side disables its own collider on enter", false, false, "A enter B",
       [](GameObject* a, GameObject*) { a->GetComponent<Collider2D>()->SetEnabled(false); },
       {"A enter B", "A exit B"}},
      {"the older side deactivates the other on enter", false, false, "A enter B",
       [](GameObject*, GameObject* b) { b->SetActive(false); }, {"A enter B", "A exit B"}},
      {"the newer side deactivates its own object on enter", false, false, "B enter A",
       [](GameObject*, GameObject* b) { b->SetActive(false); }, {"A enter B", "B enter A", "A exit B"}},
      {"the older side disables its own collider on stay", false, true, "A stay B",
       [](GameObject* a, GameObject*) { a->GetComponent<Collider2D>()->SetEnabled(false); },
       {"A stay B", "A exit B", "B exit A"}},
      {"the older solid deactivates its own object on a hit", true, false, "A hit B",
       [](GameObject* a, GameObject*) { a->SetActive(false); }, {"A hit B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A begins at 0 when the pair should already be touching and at 5 otherwise; moving it to 0
    // below then causes the enter, or changes nothing.
    GameObject* a = Box("A", {c.startTouching ? 0.f : 5.f, 0, 0}, !c.solid, c.solid ? Body::Dynamic : Body::Kinematic);
    GameObject* b = Box("B", {0.5f, 0, 0}, false, Body::None);
    FixedFrame();
    events.clear();
    // Installed after the setup step, so lines logged there cannot trigger the action.
    g_React = [&](const std::string& line) {
      if (line == c.on) c.act(a, b);
    };
    a->transform()->SetPosition({0, 0, 0});
    // Four steps instead of one, so that a stay or a second exit arriving late would show up.
    FixedFrame(4);
    EXPECT_EQ(events, c.expected);
    // Removed before the objects go, since destroying them can log lines and the lambda would act
    // on them.
    g_React = nullptr;
    Object::DestroyImmediate(a);
    Object::DestroyImmediate(b);
    events.clear();
  }
}

TEST_F(PhysicsTest, FirstStepOverAnotherReportsEnter) {
  Box("A", {0, 0, 0}, true, Body::Kinematic);
  Box("B", {0.5f, 0, 0}, false, Body::None);
  FixedFrame();
  EXPECT_EQ(events, (std::vector<std::string>{"A enter B", "B enter A"}));
  EXPECT_EQ(PhysicsSystem2D::Get().triggerPairCount(), 1u);
}

TEST_F(PhysicsTest, DisablingOrDestroyingReportsExitAtOnce) {
  GameObject* a = Box("A", {0, 0, 0}, true, Body::Kinematic);
  GameObject* b = Box("B", {0, 0, 0}, false, Body::None);
  GameObject* c = Box("C", {0, 0, 0}, false, Body::None);
  // All three overlap, but only A has a body: the pairs are A with B and A with C, none between B
  // and C.
  FixedFrame();
  events.clear();
  // No step is run before the check; the exit is raised inside the call itself.
  b->GetComponent<Collider2D>()->SetEnabled(false);
  // The collider alone is off: its object's scripts still hear about it.
  EXPECT_EQ(events, (std::vector<std::string>{"A exit B", "B exit A"}));
  events.clear();
  Object::DestroyImmediate(c);
  EXPECT_EQ(events, (std::vector<std::string>{"A exit C", "C exit A"}));
  events.clear();
  a->SetActive(false);
  FixedFrame();
  EXPECT_TRUE(events.empty());
}

TEST_F(PhysicsTest, CallbacksReachTheCollidersObjectAndItsBodysObject) {
  GameObject* parent = Box("Parent", {10, 10, 0}, false, Body::Kinematic);
  // Leaves the parent with a body and a script but no shape, so its line can only come from the
  // child's collider.
  Object::DestroyImmediate(parent->GetComponent<BoxCollider2D>());
  GameObject* child = GameObject::Create("Child", parent->transform());
  child->transform()->SetPosition({0, 0, 0});
  child->AddComponent<BoxCollider2D>()->isTrigger = true;
  child->AddComponent<ContactLog>();
  Box("B", {0.5f, 0, 0}, false, Body::None);
  FixedFrame();
  // Child and its body's object each hear about B, while B gets one line, naming the collider's
  // object and not the body's.
  EXPECT_EQ(events, (std::vector<std::string>{"Child enter B", "Parent enter B", "B enter Child"}));
  EXPECT_EQ(child->GetComponent<Collider2D>()->attachedRigidbody(), parent->GetComponent<Rigidbody2D>());
}

TEST_F(PhysicsTest, ScaleChangeKeepsTheContact) {
  GameObject* a = Box("A", {0, 0, 0}, true, Body::Kinematic);
  Box("B", {0.9f, 0, 0}, false, Body::None);
  FixedFrame();
  events.clear();
  // Half widths 0.6 + 0.5 = 1.1 still exceed the 0.9 between centres; the rebuild must not show as
  // an exit and a new enter.
  a->transform()->SetLocalScale({1.2f, 1.2f, 1});  // fixtures rebuilt, still overlapping
  FixedFrame();
  EXPECT_EQ(events, (std::vector<std::string>{"A stay B", "B stay A"}));
  a->transform()->SetLocalScale({0.5f, 0.5f, 1});  // now apart: 0.25 + 0.5 < 0.9
  events.clear();
  FixedFrame();
  EXPECT_EQ(events, (std::vector<std::string>{"A exit B", "B exit A"}));
}

// ---------- dynamics and collisions ----------

TEST_F(PhysicsTest, DynamicBodyFallsOntoTheGroundAndReportsTheCollision) {
  Physics2D::gravity = {0, -9.81f};
  GameObject* ground = Box("Ground", {0, -1, 0}, false, Body::None);
  // The ground spans y -1.5 to -0.5, so a crate of half height 0.5 rests at y = 0 after falling 1
  // unit.
  ground->GetComponent<BoxCollider2D>()->size = {10, 1};
  GameObject* box = Box("Crate", {0, 1, 0}, false, Body::Dynamic);
  FixedFrame(60);
  float y = box->transform()->position().y;
  EXPECT_NEAR(y, 0.0f, 0.05f);  // resting on the ground's top at -0.5
  ASSERT_GE(events.size(), 2u);
  std::vector<std::string> first(events.begin(), events.begin() + 2);
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, (std::vector<std::string>{"Crate hit Ground", "Ground hit Crate"}));
  const Collision2D& c = box->GetComponent<ContactLog>()->lastCollision;
  EXPECT_EQ(c.otherCollider, box->GetComponent<Collider2D>());
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.otherRigidbody, box->GetComponent<Rigidbody2D>());
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_GT(c.contacts[0].normal.y, 0.9f);  // from the ground towards the crate
  EXPECT_GT(c.relativeVelocity.y, 0.5f);    // the crate was falling onto it
  events.clear();
  // At 20 units per second the crate rises almost 4 units in 10 steps, well clear of the ground.
  box->GetComponent<Rigidbody2D>()->SetVelocity({0, 20});
  FixedFrame(10);
  EXPECT_NE(std::find(events.begin(), events.end(), "Crate unhit Ground"), events.end());
}

TEST_F(PhysicsTest, KinematicMovePositionArrivesAndStaticFollowsTransform) {
  GameObject* k = Box("K", {0, 0, 0}, false, Body::Kinematic);
  auto* rb = k->GetComponent<Rigidbody2D>();
  // The move is carried out by the next step and then ends: the body arrives, its velocity is zero
  // again and a further step leaves it there.
  rb->MovePosition({1, 2});
  FixedFrame();
  EXPECT_NEAR(k->transform()->position().x, 1, 1e-4f);
  EXPECT_NEAR(k->transform()->position().y, 2, 1e-4f);
  EXPECT_NEAR(rb->velocity().magnitude(), 0, 1e-4f);
  FixedFrame();
  EXPECT_NEAR(k->transform()->position().x, 1, 1e-4f);
  k->transform()->SetPosition({-3, 0, 0});
  // No step in between: the query already sees the position set on the transform.
  EXPECT_EQ(Physics2D::OverlapPoint({-3, 0}), k->GetComponent<Collider2D>());
}

// ---------- queries ----------

TEST_F(PhysicsTest, RaycastFindsTheFirstHitOnTheMaskAndSkipsTriggersWhenAsked) {
  GameObject* near = Box("Near", {3, 0, 0}, true, Body::None);
  GameObject* far = Box("Far", {6, 0, 0}, false, Body::None);
  far->layer = 5;
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject(), near);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}).size(), 2u);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2.f));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
  Physics2D::queriesHitTriggers = false;
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider->gameObject(), far);
  // Near is skipped as a trigger and the mask takes out layer 5, where Far is, so nothing remains.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::Infinity, ~(1 << 5)));
  Physics2D::queriesHitTriggers = true;
  // Starting inside; a zero direction is a point query.
  RaycastHit2D inside = Physics2D::Raycast({3, 0.2f}, {0, 0});
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside.collider->gameObject(), near);
  EXPECT_EQ(inside.distance, 0);
}

TEST_F(PhysicsTest, OverlapQueriesRespectShapesAndOrderNearestFirst) {
  GameObject* back = Box("Back", {0, 0, 5}, false, Body::None);
  GameObject* front = Box("Front", {0.3f, 0, -1}, false, Body::None);
  auto* circleGo = GameObject::Create("Circle");
  circleGo->transform()->SetPosition({4, 0, 0});
  circleGo->AddComponent<CircleCollider2D>()->radius = 1;
  auto all = Physics2D::OverlapPointAll({0.1f, 0});
  // x = 0.1 lies in Front (-0.2 to 0.8) and in Back (-0.5 to 0.5); Front comes first because its z
  // is lower.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->gameObject(), front);
  EXPECT_EQ(all[1]->gameObject(), back);
  EXPECT_EQ(Physics2D::OverlapPoint({4.9f, 0})->gameObject(), circleGo);
  EXPECT_EQ(Physics2D::OverlapPoint({4.8f, 0.8f}), nullptr);  // outside the circle, inside its box
  // The circle's left edge is at 3, 0.5 away; radius 2 also reaches Front at 0.8 and Back at 0.5.
  EXPECT_EQ(Physics2D::OverlapCircleAll({2.5f, 0}, 0.6f).size(), 1u);
  EXPECT_EQ(Physics2D::OverlapCircleAll({2.5f, 0}, 2.f).size(), 3u);
  // Unrotated, the box ends at 2.85; turned by 45 degrees its corner is at 2.35 + 0.707 = 3.057,
  // past the circle's edge at 3.
  EXPECT_EQ(Physics2D::OverlapBoxAll({2.35f, 0}, {1, 1}, 0).size(), 0u);
  EXPECT_EQ(Physics2D::OverlapBoxAll({2.35f, 0}, {1, 1}, 45).size(), 1u);  // the corner reaches the circle
  // A camera ray meets the nearest collider plane first.
  Ray ray{{0.1f, 0, -10}, {0, 0, 1}};
  EXPECT_EQ(Physics2D::GetRayIntersection(ray).collider->gameObject(), front);
  // From z = -10, Front at -1 is 9 away and Back at 5 is 15 away, beyond the limit of 12 used
  // below.
  EXPECT_NEAR(Physics2D::GetRayIntersection(ray).distance, 9, 1e-4f);
  EXPECT_EQ(Physics2D::GetRayIntersectionAll(ray).size(), 2u);
  EXPECT_EQ(Physics2D::GetRayIntersectionAll(ray, 12).size(), 1u);
  // Disabled colliders are not found.
  front->GetComponent<Collider2D>()->SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0})->gameObject(), back);
}

TEST_F(PhysicsTest, BoundsFollowTheTransformAndAreZeroWhileDisabled) {
  GameObject* go = GameObject::Create("B");
  go->transform()->SetPosition({1, 2, 3});
  go->transform()->SetLocalScale({2, 2, 1});
  auto* box = go->AddComponent<BoxCollider2D>();
  box->size = {2, 1};
  box->offset = {0.5f, 0};
  Bounds b = box->bounds();
  // Scale applies to both offset and size: centre x = 1 + 0.5 x 2 = 2, and the size is 2 x 2 by 1
  // x 2.
  EXPECT_NEAR(b.center.x, 2, 1e-4f);
  EXPECT_NEAR(b.center.y, 2, 1e-4f);
  EXPECT_NEAR(b.center.z, 3, 1e-4f);
  EXPECT_NEAR(b.size().x, 4, 1e-4f);
  EXPECT_NEAR(b.size().y, 2, 1e-4f);
  // A quarter turn swaps the extents and swings the scaled offset from +x to +y, so the centre
  // becomes (1, 3).
  go->transform()->SetEulerAngles({0, 0, 90});
  EXPECT_NEAR(box->bounds().size().x, 2, 1e-4f);
  EXPECT_NEAR(box->bounds().center.y, 3, 1e-4f);
  box->SetEnabled(false);
  EXPECT_EQ(box->bounds(), Bounds());
  EXPECT_FALSE(box->OverlapPoint({1, 3}));
}

TEST_F(PhysicsTest, CapsuleAndConcavePolygonShapes) {
  auto* cap = GameObject::Create("Capsule")->AddComponent<CapsuleCollider2D>();
  cap->size = {1, 3};
  EXPECT_TRUE(cap->OverlapPoint({0, 1.45f}));
  // With radius 0.5 the upper cap is centred at y = 1; this point is about 0.64 from that centre,
  // the one before it 0.45.
  EXPECT_FALSE(cap->OverlapPoint({0.45f, 1.45f}));  // rounded end
  EXPECT_NEAR(cap->bounds().size().y, 3, 1e-4f);
  GameObject* lGo = GameObject::Create("L");
  lGo->transform()->SetPosition({10, 0, 0});
  auto* l = lGo->AddComponent<PolygonCollider2D>();
  // An L in a 2 x 2 square; the notch spans 1 to 2 on both axes and must not be filled in.
  l->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  EXPECT_TRUE(l->OverlapPoint({10.5f, 1.5f}));
  EXPECT_FALSE(l->OverlapPoint({11.5f, 1.5f}));  // the notch
  EXPECT_EQ(Physics2D::OverlapPoint({10.5f, 1.5f}), l);
  EXPECT_EQ(Physics2D::OverlapPoint({11.5f, 1.5f}), nullptr);
}

TEST_F(PhysicsTest, PolygonWithTooFewPointsIsAClearErrorAndNoShape) {
  GameObject* go = GameObject::Create("BrokenLid");
  auto* poly = go->AddComponent<PolygonCollider2D>();
  poly->points = {{0, 0}, {1, 0}};
  go->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
  Box("Other", {0, 0, 0}, true, Body::None);
  FixedFrame(3);
  // Three steps, one report: the polygon is not reported again at every step.
  EXPECT_EQ(log.Count(LogType::Error, "PolygonCollider2D on 'BrokenLid': needs at least 3 points, has 2"), 1);
  EXPECT_FALSE(poly->OverlapPoint({0.5f, 0}));
  EXPECT_TRUE(events.empty());
  poly->points.push_back({0, 1});
  FixedFrame();
  // One line only: BrokenLid has no ContactLog, and Other is the side that listens.
  EXPECT_EQ(events, (std::vector<std::string>{"Other enter BrokenLid"}));
}

}  // namespace physics_test
