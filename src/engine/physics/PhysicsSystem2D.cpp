/*
 * Keeps a Box2D world in step with the registered colliders and bodies, with the public calls
 * passed straight on to Impl. Adding a component only lists it; the sync passes run by a step or a
 * query mirror it into Box2D, while removing one destroys its Box2D objects at once. FixedStep has
 * a strict order: sync, mass, velocity snapshot, solve, write back, report pairs. Components hold
 * raw pointers into the world, so removal and teardown must clear these whenever the objects
 * behind them go.
 */
#include "engine/physics/PhysicsSystem2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem2DInternal.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Solid contacts only between solid fixtures whose layers collide; trigger
// pairs are found by this layer itself.
struct ContactFilter : b2ContactFilter {
  // Box2D creates no contact for a refused pair, so the solver never pushes the two apart. Sensors
  // are refused here because FindTriggerPairs does its own overlap search.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    if (a->IsSensor() || b->IsSensor()) return false;
    return !Physics2D::GetIgnoreLayerCollision(detail::ColliderOf(a)->gameObject()->layer,
                                               detail::ColliderOf(b)->gameObject()->layer);
  }
};

}  // namespace

PhysicsSystem2D::PhysicsSystem2D() : m_Impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as the unique_ptr needs that to delete it.
PhysicsSystem2D::~PhysicsSystem2D() = default;

void PhysicsSystem2D::FixedStep(float dt) { m_Impl->FixedStep(dt); }
void PhysicsSystem2D::AddCollider(Collider2D* c) { m_Impl->AddCollider(c); }
void PhysicsSystem2D::RemoveCollider(Collider2D* c) { m_Impl->RemoveCollider(c); }
void PhysicsSystem2D::AddBody(Rigidbody2D* rb) { m_Impl->AddBody(rb); }
void PhysicsSystem2D::RemoveBody(Rigidbody2D* rb) { m_Impl->RemoveBody(rb); }
void PhysicsSystem2D::SyncTransforms() { m_Impl->SyncTransforms(); }

std::vector<RaycastHit2D> PhysicsSystem2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                      int layerMask, bool firstOnly) {
  return m_Impl->RaycastAll(origin, direction, distance, layerMask, firstOnly);
}
std::vector<RaycastHit2D> PhysicsSystem2D::RayIntersectionAll(const Ray& ray, float distance, int layerMask) {
  return m_Impl->RayIntersectionAll(ray, distance, layerMask);
}
std::vector<Collider2D*> PhysicsSystem2D::OverlapPointAll(Vector2 p, int layerMask, bool includeTriggers) {
  return m_Impl->OverlapPointAll(p, layerMask, includeTriggers);
}
std::vector<Collider2D*> PhysicsSystem2D::OverlapCircleAll(Vector2 p, float r, int layerMask) {
  return m_Impl->OverlapCircleAll(p, r, layerMask);
}
std::vector<Collider2D*> PhysicsSystem2D::OverlapBoxAll(Vector2 p, Vector2 size, float angle, int layerMask) {
  return m_Impl->OverlapBoxAll(p, size, angle, layerMask);
}

size_t PhysicsSystem2D::colliderCount() const { return m_Impl->m_Colliders.size(); }
// RemoveCollider ends pairs at once, so both pair counts can drop between steps.
size_t PhysicsSystem2D::triggerPairCount() const { return m_Impl->m_TriggerPairs.size(); }
size_t PhysicsSystem2D::collisionPairCount() const { return m_Impl->m_CollisionPairs.size(); }
const std::vector<Collider2D*>& PhysicsSystem2D::colliders() const { return m_Impl->m_Colliders; }

// ---------- the state ----------

PhysicsSystem2D::Impl::Impl()
    : m_World(std::make_unique<b2World>(b2Vec2{Physics2D::gravity.x, Physics2D::gravity.y})),
      m_Filter(std::make_unique<ContactFilter>()) {
  // Box2D keeps only the pointer; m_Filter owns the object and must live as long as the world
  // steps.
  m_World->SetContactFilter(m_Filter.get());
}

// The world frees its bodies and fixtures itself, so components that outlive it only drop their
// pointers. Clearing m_Registered lets another system accept them, since the Add methods return
// early when it is set.
PhysicsSystem2D::Impl::~Impl() {
  for (Collider2D* c : m_Colliders) {
    c->m_Fixtures.clear();
    c->m_OwnBody = c->m_Host = nullptr;
    c->m_Registered = false;
  }
  for (Rigidbody2D* rb : m_Bodies) {
    rb->m_Body = nullptr;
    rb->m_Registered = false;
  }
}

// ---------- registration ----------

void PhysicsSystem2D::Impl::AddCollider(Collider2D* c) {
  if (c->m_Registered) return;
  c->m_Registered = true;
  // The system's epoch starts at 1 and only rises, so 0 never equals it.
  c->m_RigidbodyEpoch = 0;
  c->m_Signature.clear();
  m_Colliders.push_back(c);
}

void PhysicsSystem2D::Impl::RemoveCollider(Collider2D* c) {
  if (!c->m_Registered) return;
  c->m_Registered = false;
  std::erase(m_Colliders, c);
  DestroyFixtures(c);
  // Comes after DestroyFixtures, because this body may be the host that the fixtures are removed
  // from.
  if (c->m_OwnBody) m_World->DestroyBody(c->m_OwnBody);
  c->m_OwnBody = nullptr;
  if (c->m_Rigidbody && c->m_Rigidbody->m_Registered) c->m_Rigidbody->m_MassDirty = true;
  // m_Rigidbody is cleared only after this call: Dispatch reads it to reach the scripts on the
  // body's object.
  SendExitsFor(c);
  c->m_Rigidbody = nullptr;
}

void PhysicsSystem2D::Impl::AddBody(Rigidbody2D* rb) {
  if (rb->m_Registered) return;
  rb->m_Registered = true;
  m_Bodies.push_back(rb);
  ++m_RigidbodyEpoch;
}

void PhysicsSystem2D::Impl::RemoveBody(Rigidbody2D* rb) {
  if (!rb->m_Registered) return;
  rb->m_Registered = false;
  std::erase(m_Bodies, rb);
  for (Collider2D* c : m_Colliders) {
    if (c->m_Rigidbody != rb) continue;
    // Fixtures on this body must go before DestroyBody frees them, or m_Fixtures would dangle. A
    // collider hosted elsewhere keeps its fixtures.
    if (rb->m_Body && c->m_Host == rb->m_Body) DestroyFixtures(c);
    c->m_Rigidbody = nullptr;
  }
  if (rb->m_Body) {
    b2Vec2 v = rb->m_Body->GetLinearVelocity();
    rb->m_PendingVelocity = {v.x, v.y};
    // Box2D works in radians per second and the component in degrees: about 3.14 becomes 180.
    rb->m_PendingAngular = rb->m_Body->GetAngularVelocity() * Mathf::Rad2Deg;
    m_World->DestroyBody(rb->m_Body);
  }
  rb->m_Body = nullptr;
  ++m_RigidbodyEpoch;
}

void PhysicsSystem2D::Impl::DestroyFixtures(Collider2D* c) {
  if (c->m_Host)
    for (b2Fixture* f : c->m_Fixtures) c->m_Host->DestroyFixture(f);
  c->m_Fixtures.clear();
  c->m_Host = nullptr;
  c->m_Signature.clear();
}

// ---------- the step ----------

void PhysicsSystem2D::Impl::FixedStep(float dt) {
  m_World->SetGravity({Physics2D::gravity.x, Physics2D::gravity.y});
  for (size_t i = 0; i < m_Bodies.size(); ++i) SyncBodyBefore(m_Bodies[i], dt);
  for (size_t i = 0; i < m_Colliders.size(); ++i) SyncCollider(m_Colliders[i]);
  // Mass depends on the attached fixtures, so it waits until the colliders are synced.
  for (Rigidbody2D* rb : m_Bodies)
    if (rb->m_MassDirty) ApplyMass(rb);
  // The solver changes velocities on impact, so FindCollisionPairs needs the values from before
  // it. Clearing first also drops keys of bodies destroyed since the last step.
  m_PreStepVelocity.clear();
  for (Rigidbody2D* rb : m_Bodies)
    if (rb->m_Body) {
      b2Vec2 v = rb->m_Body->GetLinearVelocity();
      m_PreStepVelocity[rb->m_Body] = {v.x, v.y};
    }
  m_Stepping = true;
  // 8 velocity iterations and 3 position iterations.
  m_World->Step(dt, 8, 3);
  m_Stepping = false;
  // Poses are written back before ReportPairs, so hooks see where the step left the objects.
  for (size_t i = 0; i < m_Bodies.size(); ++i) WriteBackBody(m_Bodies[i]);
  ReportPairs();
}

}  // namespace engine
