#include "engine/physics/PhysicsSystem2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Script.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

struct Pose {
  Vector2 position;
  float angle = 0;  // radians
  Vector2 scale{1, 1};
  float z = 0;
};

Pose PoseOf(const Transform* t) {
  Vector3 p = t->position();
  Vector3 s = t->lossyScale();
  return {{p.x, p.y}, t->eulerAngles().z * Mathf::Deg2Rad, {s.x, s.y}, p.z};
}

Vector2 Rotate(Vector2 v, float a) {
  float c = std::cos(a), s = std::sin(a);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Shortest signed difference of two angles in radians.
float AngleDiff(float a, float b) {
  float d = std::fmod(a - b, 2 * Mathf::PI);
  if (d > Mathf::PI) d -= 2 * Mathf::PI;
  if (d < -Mathf::PI) d += 2 * Mathf::PI;
  return d;
}

bool SamePose(b2Body* body, Vector2 p, float angle) {
  b2Vec2 bp = body->GetPosition();
  return std::fabs(bp.x - p.x) < 1e-6f && std::fabs(bp.y - p.y) < 1e-6f &&
         std::fabs(AngleDiff(body->GetAngle(), angle)) < 1e-6f;
}

bool InMask(int layer, int mask) { return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u); }

// A convex outline Box2D accepts: three or more points apart by more than
// its welding distance, with some area.
bool ValidPolygon(const std::vector<Vector2>& pts) {
  if (pts.size() < 3 || pts.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
  const float weld = 0.5f * b2_linearSlop * 0.5f * b2_linearSlop;
  std::vector<Vector2> kept;
  for (Vector2 p : pts) {
    bool unique = true;
    for (Vector2 q : kept)
      if ((p - q).sqrMagnitude() < weld * 4) unique = false;
    if (unique) kept.push_back(p);
  }
  if (kept.size() < 3) return false;
  float area = 0;
  for (size_t i = 0, n = kept.size(); i < n; ++i) {
    Vector2 a = kept[i], b = kept[(i + 1) % n];
    area += a.x * b.y - a.y * b.x;
  }
  return std::fabs(area) * 0.5f > 1e-5f;
}

void Deliver(Collider2D* self, const char* hook, const std::function<void(Script*)>& fn,
             Rigidbody2D* body) {
  auto run = [&](GameObject* go) {
    if (!go || !go->activeInHierarchy()) return;
    std::vector<Ref<Script>> scripts;
    for (auto& c : go->components())
      if (c->GetType().IsA(Script::StaticType())) scripts.emplace_back(static_cast<Script*>(c.get()));
    for (auto& r : scripts) {
      Script* s = r.get();
      if (!s) continue;
      try {
        fn(s);
      } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in ") + s->GetType().name + "." + hook + " of '" + s->GetName() +
                        "': " + e.what());
      }
    }
  };
  GameObject* own = self->gameObject();
  run(own);
  if (body && IsAlive(body) && body->gameObject() != own) run(body->gameObject());
}

}  // namespace

// Solid contacts only between solid fixtures whose layers collide; trigger
// pairs are found by this layer itself.
struct PhysicsSystem2D::Filter : b2ContactFilter {
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    if (a->IsSensor() || b->IsSensor()) return false;
    return !Physics2D::GetIgnoreLayerCollision(ColliderOf(a)->gameObject()->layer, ColliderOf(b)->gameObject()->layer);
  }
};

PhysicsSystem2D::PhysicsSystem2D()
    : m_World(std::make_unique<b2World>(b2Vec2{Physics2D::gravity.x, Physics2D::gravity.y})),
      m_Filter(std::make_unique<Filter>()) {
  m_World->SetContactFilter(m_Filter.get());
}

PhysicsSystem2D::~PhysicsSystem2D() {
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

void PhysicsSystem2D::AddCollider(Collider2D* c) {
  if (c->m_Registered) return;
  c->m_Registered = true;
  c->m_RigidbodyEpoch = 0;
  c->m_Signature.clear();
  m_Colliders.push_back(c);
}

void PhysicsSystem2D::RemoveCollider(Collider2D* c) {
  if (!c->m_Registered) return;
  c->m_Registered = false;
  std::erase(m_Colliders, c);
  DestroyFixtures(c);
  if (c->m_OwnBody) m_World->DestroyBody(c->m_OwnBody);
  c->m_OwnBody = nullptr;
  if (c->m_Rigidbody && c->m_Rigidbody->m_Registered) c->m_Rigidbody->m_MassDirty = true;
  SendExitsFor(c);
  c->m_Rigidbody = nullptr;
}

void PhysicsSystem2D::AddBody(Rigidbody2D* rb) {
  if (rb->m_Registered) return;
  rb->m_Registered = true;
  m_Bodies.push_back(rb);
  ++m_RigidbodyEpoch;
}

void PhysicsSystem2D::RemoveBody(Rigidbody2D* rb) {
  if (!rb->m_Registered) return;
  rb->m_Registered = false;
  std::erase(m_Bodies, rb);
  for (Collider2D* c : m_Colliders) {
    if (c->m_Rigidbody != rb) continue;
    if (rb->m_Body && c->m_Host == rb->m_Body) DestroyFixtures(c);
    c->m_Rigidbody = nullptr;
  }
  if (rb->m_Body) {
    b2Vec2 v = rb->m_Body->GetLinearVelocity();
    rb->m_PendingVelocity = {v.x, v.y};
    rb->m_PendingAngular = rb->m_Body->GetAngularVelocity() * Mathf::Rad2Deg;
    m_World->DestroyBody(rb->m_Body);
  }
  rb->m_Body = nullptr;
  ++m_RigidbodyEpoch;
}

void PhysicsSystem2D::DestroyFixtures(Collider2D* c) {
  if (c->m_Host)
    for (b2Fixture* f : c->m_Fixtures) c->m_Host->DestroyFixture(f);
  c->m_Fixtures.clear();
  c->m_Host = nullptr;
  c->m_Signature.clear();
}

// ---------- syncing from transforms ----------

void PhysicsSystem2D::CreateBody(Rigidbody2D* rb) {
  Pose pose = PoseOf(rb->transform());
  b2BodyDef def;
  def.type = rb->bodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
             : rb->bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                          : b2_staticBody;
  def.position = {pose.position.x, pose.position.y};
  def.angle = pose.angle;
  def.gravityScale = rb->gravityScale;
  def.linearVelocity = {rb->m_PendingVelocity.x, rb->m_PendingVelocity.y};
  def.angularVelocity = rb->m_PendingAngular * Mathf::Deg2Rad;
  def.enabled = rb->simulated;
  rb->m_Body = m_World->CreateBody(&def);
  rb->m_AppliedType = rb->bodyType;
  rb->m_AppliedGravity = rb->gravityScale;
  rb->m_AppliedSimulated = rb->simulated;
  rb->m_AppliedMass = rb->mass;
  rb->m_MassDirty = true;
  rb->m_LastPosition = rb->transform()->position();
  rb->m_LastAngle = pose.angle;
  if (rb->m_Force.sqrMagnitude() > 0) rb->m_Body->ApplyForceToCenter({rb->m_Force.x, rb->m_Force.y}, true);
  if (rb->m_Torque != 0) rb->m_Body->ApplyTorque(rb->m_Torque, true);
  rb->m_Force = {};
  rb->m_Torque = 0;
}

void PhysicsSystem2D::SyncBodyBefore(Rigidbody2D* rb, float dt) {
  if (!rb->m_Body) CreateBody(rb);
  b2Body* body = rb->m_Body;
  if (rb->bodyType != rb->m_AppliedType) {
    body->SetType(rb->bodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                  : rb->bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                               : b2_staticBody);
    rb->m_AppliedType = rb->bodyType;
    rb->m_MassDirty = true;
  }
  if (rb->gravityScale != rb->m_AppliedGravity) {
    body->SetGravityScale(rb->gravityScale);
    rb->m_AppliedGravity = rb->gravityScale;
  }
  if (rb->mass != rb->m_AppliedMass) {
    rb->m_AppliedMass = rb->mass;
    rb->m_MassDirty = true;
  }
  if (rb->simulated != rb->m_AppliedSimulated) {
    body->SetEnabled(rb->simulated);
    rb->m_AppliedSimulated = rb->simulated;
  }
  // A transform moved by something else (a tween, a script) moves the body.
  Transform* t = rb->transform();
  Vector3 p = t->position();
  float angle = t->eulerAngles().z * Mathf::Deg2Rad;
  if (p != rb->m_LastPosition || std::fabs(AngleDiff(angle, rb->m_LastAngle)) > 1e-6f) {
    body->SetTransform({p.x, p.y}, angle);
    rb->m_LastPosition = p;
    rb->m_LastAngle = angle;
  }
  if (dt <= 0) return;
  if (rb->m_HasMove || rb->m_HasMoveRotation) {
    b2Vec2 target = rb->m_HasMove ? b2Vec2{rb->m_MoveTarget.x, rb->m_MoveTarget.y} : body->GetPosition();
    float targetAngle = rb->m_HasMoveRotation ? rb->m_MoveRotation * Mathf::Deg2Rad : body->GetAngle();
    if (rb->bodyType == RigidbodyType2D::Kinematic) {
      // Travel there during the step so contacts see the motion.
      rb->m_PendingVelocity = rb->velocity();
      rb->m_PendingAngular = rb->angularVelocity();
      b2Vec2 d = target - body->GetPosition();
      body->SetLinearVelocity({d.x / dt, d.y / dt});
      body->SetAngularVelocity(AngleDiff(targetAngle, body->GetAngle()) / dt);
    } else {
      body->SetTransform(target, targetAngle);
      rb->m_HasMove = rb->m_HasMoveRotation = false;
    }
  }
}

void PhysicsSystem2D::WriteBackBody(Rigidbody2D* rb) {
  b2Body* body = rb->m_Body;
  if (!body || !body->IsEnabled()) return;
  if (rb->bodyType == RigidbodyType2D::Kinematic && (rb->m_HasMove || rb->m_HasMoveRotation)) {
    // The solver caps the distance per step; land exactly on the target.
    body->SetTransform(rb->m_HasMove ? b2Vec2{rb->m_MoveTarget.x, rb->m_MoveTarget.y} : body->GetPosition(),
                       rb->m_HasMoveRotation ? rb->m_MoveRotation * Mathf::Deg2Rad : body->GetAngle());
    body->SetLinearVelocity({rb->m_PendingVelocity.x, rb->m_PendingVelocity.y});
    body->SetAngularVelocity(rb->m_PendingAngular * Mathf::Deg2Rad);
    rb->m_HasMove = rb->m_HasMoveRotation = false;
  } else if (rb->bodyType == RigidbodyType2D::Static) {
    return;
  }
  b2Vec2 bp = body->GetPosition();
  float angle = body->GetAngle();
  Vector3 cur = rb->m_LastPosition;
  if (std::fabs(bp.x - cur.x) < 1e-7f && std::fabs(bp.y - cur.y) < 1e-7f &&
      std::fabs(AngleDiff(angle, rb->m_LastAngle)) < 1e-7f)
    return;
  Transform* t = rb->transform();
  t->SetPosition({bp.x, bp.y, cur.z});
  Vector3 e = t->eulerAngles();
  t->SetEulerAngles({e.x, e.y, angle * Mathf::Rad2Deg});
  rb->m_LastPosition = t->position();
  rb->m_LastAngle = t->eulerAngles().z * Mathf::Deg2Rad;
}

void PhysicsSystem2D::SyncCollider(Collider2D* c) {
  Transform* t = c->transform();
  if (c->m_RigidbodyEpoch != m_RigidbodyEpoch || c->m_CachedParent != t->parent()) {
    Rigidbody2D* rb = m_Bodies.empty() ? nullptr : c->GetComponentInParent<Rigidbody2D>();
    if (rb && !rb->m_Registered) rb = nullptr;
    if (rb != c->m_Rigidbody) {
      DestroyFixtures(c);
      if (c->m_Rigidbody && c->m_Rigidbody->m_Registered) c->m_Rigidbody->m_MassDirty = true;
      c->m_Rigidbody = rb;
    }
    c->m_RigidbodyEpoch = m_RigidbodyEpoch;
    c->m_CachedParent = t->parent();
  }
  Rigidbody2D* rb = c->m_Rigidbody;
  Pose pose = PoseOf(t);
  b2Body* host;
  Pose rel{{0, 0}, 0, pose.scale, pose.z};
  if (rb) {
    if (c->m_OwnBody) {
      DestroyFixtures(c);
      m_World->DestroyBody(c->m_OwnBody);
      c->m_OwnBody = nullptr;
    }
    host = rb->m_Body;
    if (!host) return;
    if (rb->transform() != t) {
      Pose bp = PoseOf(rb->transform());
      rel.position = Rotate(pose.position - bp.position, -bp.angle);
      rel.angle = AngleDiff(pose.angle, bp.angle);
    }
  } else {
    if (!c->m_OwnBody) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = {pose.position.x, pose.position.y};
      def.angle = pose.angle;
      c->m_OwnBody = m_World->CreateBody(&def);
    } else if (!SamePose(c->m_OwnBody, pose.position, pose.angle)) {
      c->m_OwnBody->SetTransform({pose.position.x, pose.position.y}, pose.angle);
    }
    host = c->m_OwnBody;
  }
  std::vector<float>& sig = m_Scratch;
  sig.clear();
  c->ShapeKey(sig);
  sig.insert(sig.end(), {rel.scale.x, rel.scale.y, rel.position.x, rel.position.y, rel.angle,
                         c->isTrigger ? 1.f : 0.f, static_cast<float>(c->gameObject()->layer)});
  if (host != c->m_Host || sig != c->m_Signature) {
    DestroyFixtures(c);
    c->m_Host = host;
    ColliderGeometry local;
    c->LocalShape(local);
    // Shapes in the host body's space.
    float k = std::max(std::fabs(rel.scale.x), std::fabs(rel.scale.y));
    auto toHost = [&](Vector2 p) {
      return rel.position + Rotate({p.x * rel.scale.x, p.y * rel.scale.y}, rel.angle);
    };
    b2FixtureDef fd;
    fd.density = 1;
    fd.friction = 0.4f;
    fd.isSensor = c->isTrigger;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    for (auto& poly : local.polygons) {
      std::vector<Vector2> pts;
      for (Vector2 p : poly) pts.push_back(toHost(p));
      if (!ValidPolygon(pts)) continue;
      b2Vec2 v[b2_maxPolygonVertices];
      for (size_t i = 0; i < pts.size(); ++i) v[i] = {pts[i].x, pts[i].y};
      b2PolygonShape shape;
      shape.Set(v, static_cast<int32>(pts.size()));
      float radius = local.polygonRadius * k;
      shape.m_radius = c->isTrigger ? radius : std::max(radius, b2_polygonRadius);
      fd.shape = &shape;
      c->m_Fixtures.push_back(host->CreateFixture(&fd));
    }
    for (auto& ci : local.circles) {
      float r = ci.radius * k;
      if (r <= 1e-6f) continue;
      b2CircleShape shape;
      Vector2 p = toHost(ci.center);
      shape.m_p = {p.x, p.y};
      shape.m_radius = r;
      fd.shape = &shape;
      c->m_Fixtures.push_back(host->CreateFixture(&fd));
    }
    c->m_Signature = sig;
    if (rb) rb->m_MassDirty = true;
  }
}

void PhysicsSystem2D::ApplyMass(Rigidbody2D* rb) {
  rb->m_MassDirty = false;
  b2Body* body = rb->m_Body;
  if (!body || body->GetType() != b2_dynamicBody) return;
  body->ResetMassData();
  b2MassData md;
  body->GetMassData(&md);
  float m = rb->mass > 0 ? rb->mass : 1e-4f;
  if (md.mass > 0) {
    // Keep the shape's inertia about its centre, scaled to the set mass.
    float centreI = md.I - md.mass * b2Dot(md.center, md.center);
    float I = centreI * (m / md.mass);
    md.I = I + m * b2Dot(md.center, md.center);
  } else {
    md.I = 0;
  }
  md.mass = m;
  body->SetMassData(&md);
}

void PhysicsSystem2D::SyncTransforms() {
  for (size_t i = 0; i < m_Bodies.size(); ++i) SyncBodyBefore(m_Bodies[i], 0);
  for (size_t i = 0; i < m_Colliders.size(); ++i) SyncCollider(m_Colliders[i]);
}

// ---------- the step ----------

void PhysicsSystem2D::FixedStep(float dt) {
  m_World->SetGravity({Physics2D::gravity.x, Physics2D::gravity.y});
  for (size_t i = 0; i < m_Bodies.size(); ++i) SyncBodyBefore(m_Bodies[i], dt);
  for (size_t i = 0; i < m_Colliders.size(); ++i) SyncCollider(m_Colliders[i]);
  for (Rigidbody2D* rb : m_Bodies)
    if (rb->m_MassDirty) ApplyMass(rb);
  m_PreStepVelocity.clear();
  for (Rigidbody2D* rb : m_Bodies)
    if (rb->m_Body) {
      b2Vec2 v = rb->m_Body->GetLinearVelocity();
      m_PreStepVelocity[rb->m_Body] = {v.x, v.y};
    }
  m_Stepping = true;
  m_World->Step(dt, 8, 3);
  m_Stepping = false;
  for (size_t i = 0; i < m_Bodies.size(); ++i) WriteBackBody(m_Bodies[i]);

  PairMap triggers, collisions;
  FindTriggerPairs(triggers);
  FindCollisionPairs(collisions);
  std::vector<Event> events;
  Diff(m_TriggerPairs, triggers, Kind::TriggerEnter, Kind::TriggerStay, Kind::TriggerExit, events);
  Diff(m_CollisionPairs, collisions, Kind::CollisionEnter, Kind::CollisionStay, Kind::CollisionExit, events);
  // Exits first, then enters, then stays; within a kind by collider age.
  auto rank = [](Kind k) {
    switch (k) {
      case Kind::TriggerExit: case Kind::CollisionExit: return 0;
      case Kind::TriggerEnter: case Kind::CollisionEnter: return 1;
      default: return 2;
    }
  };
  std::stable_sort(events.begin(), events.end(), [&](const Event& x, const Event& y) {
    if (rank(x.kind) != rank(y.kind)) return rank(x.kind) < rank(y.kind);
    int64_t xa = x.pair.a.raw()->GetInstanceID(), ya = y.pair.a.raw()->GetInstanceID();
    if (xa != ya) return xa < ya;
    return x.pair.b.raw()->GetInstanceID() < y.pair.b.raw()->GetInstanceID();
  });
  m_PendingEnters.clear();
  for (const Event& ev : events)
    if (ev.kind == Kind::TriggerEnter || ev.kind == Kind::CollisionEnter)
      m_PendingEnters.emplace(KeyOf(ev.pair.a.raw(), ev.pair.b.raw()), 0);
  Dispatch(events);
  m_PendingEnters.clear();
}

PhysicsSystem2D::PairKey PhysicsSystem2D::KeyOf(const Collider2D* a, const Collider2D* b) {
  int64_t ia = a->GetInstanceID(), ib = b->GetInstanceID();
  return ia < ib ? PairKey{ia, ib} : PairKey{ib, ia};
}

bool PhysicsSystem2D::Reportable(const Collider2D* a, const Collider2D* b) const {
  bool bodyA = a->m_Rigidbody && a->m_Rigidbody->simulated;
  bool bodyB = b->m_Rigidbody && b->m_Rigidbody->simulated;
  if (!bodyA && !bodyB) return false;
  if (a->m_Rigidbody && a->m_Rigidbody == b->m_Rigidbody) return false;
  return !Physics2D::GetIgnoreLayerCollision(a->gameObject()->layer, b->gameObject()->layer);
}

void PhysicsSystem2D::FindTriggerPairs(PairMap& out) {
  struct Query : b2QueryCallback {
    std::vector<b2Fixture*> hits;
    bool ReportFixture(b2Fixture* f) override {
      hits.push_back(f);
      return true;
    }
  } q;
  for (Collider2D* t : m_Colliders) {
    if (!t->isTrigger || t->m_Fixtures.empty() || !t->m_Host->IsEnabled()) continue;
    for (b2Fixture* f : t->m_Fixtures) {
      q.hits.clear();
      m_World->QueryAABB(&q, f->GetAABB(0));
      for (b2Fixture* g : q.hits) {
        Collider2D* o = ColliderOf(g);
        if (o == t) continue;
        // Two triggers: the older one's pass handles the pair.
        if (o->isTrigger && o->GetInstanceID() < t->GetInstanceID()) continue;
        PairKey key = KeyOf(t, o);
        if (out.count(key) || !Reportable(t, o)) continue;
        if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(),
                           g->GetBody()->GetTransform()))
          continue;
        Pair p;
        bool tFirst = t->GetInstanceID() < o->GetInstanceID();
        p.a = tFirst ? t : o;
        p.b = tFirst ? o : t;
        out.emplace(key, std::move(p));
      }
    }
  }
}

void PhysicsSystem2D::FindCollisionPairs(PairMap& out) {
  for (b2Contact* ct = m_World->GetContactList(); ct; ct = ct->GetNext()) {
    if (!ct->IsTouching() || !ct->IsEnabled()) continue;
    b2Fixture* fa = ct->GetFixtureA();
    b2Fixture* fb = ct->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) continue;
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (ca == cb || !Reportable(ca, cb)) continue;
    PairKey key = KeyOf(ca, cb);
    bool swap = ca->GetInstanceID() > cb->GetInstanceID();
    Pair& p = out[key];
    if (!p.a.WasSet()) {
      p.a = swap ? cb : ca;
      p.b = swap ? ca : cb;
      // Velocities from before the solver separated them.
      auto before = [&](b2Body* body) {
        auto it = m_PreStepVelocity.find(body);
        return it == m_PreStepVelocity.end() ? Vector2{} : it->second;
      };
      Vector2 rel = before(fb->GetBody()) - before(fa->GetBody());  // B's minus A's
      p.relVelocityBA = swap ? -rel : rel;
    }
    b2WorldManifold wm;
    ct->GetWorldManifold(&wm);
    // The manifold normal points from A to B; stored from b towards a.
    Vector2 n{wm.normal.x, wm.normal.y};
    if (!swap) n = -n;
    for (int i = 0; i < ct->GetManifold()->pointCount; ++i)
      p.contacts.push_back({{wm.points[i].x, wm.points[i].y}, n});
  }
}

void PhysicsSystem2D::Diff(PairMap& previous, PairMap& current, Kind enter, Kind stay, Kind exit,
                           std::vector<Event>& events) {
  for (auto& [k, p] : current) events.push_back({previous.count(k) ? stay : enter, p});
  for (auto& [k, p] : previous)
    if (!current.count(k)) {
      Pair e = p;
      e.contacts.clear();
      events.push_back({exit, std::move(e)});
    }
  previous = std::move(current);
}

void PhysicsSystem2D::SendExitsFor(Collider2D* c) {
  std::vector<Event> events;
  for (auto* map : {&m_TriggerPairs, &m_CollisionPairs}) {
    Kind kind = map == &m_TriggerPairs ? Kind::TriggerExit : Kind::CollisionExit;
    for (auto it = map->begin(); it != map->end();) {
      if (it->second.a.raw() == c || it->second.b.raw() == c) {
        // A pair ends for the sides that heard its enter; one whose enter
        // has not been reported yet ends unheard.
        int sides = 2;
        if (auto pending = m_PendingEnters.find(it->first); pending != m_PendingEnters.end()) {
          sides = pending->second;
          m_PendingEnters.erase(pending);
        }
        if (sides > 0) {
          Pair e = it->second;
          e.contacts.clear();
          events.push_back({kind, std::move(e), sides});
        }
        it = map->erase(it);
      } else {
        ++it;
      }
    }
  }
  Dispatch(events);
}

void PhysicsSystem2D::Dispatch(const std::vector<Event>& events) {
  for (const Event& ev : events) {
    Collider2D* a = ev.pair.a.get();
    Collider2D* b = ev.pair.b.get();
    if (!a || !b) continue;
    bool exit = ev.kind == Kind::TriggerExit || ev.kind == Kind::CollisionExit;
    bool enter = ev.kind == Kind::TriggerEnter || ev.kind == Kind::CollisionEnter;
    PairKey key = KeyOf(a, b);
    const PairMap& live = ev.kind == Kind::TriggerEnter || ev.kind == Kind::TriggerStay ? m_TriggerPairs
                                                                                        : m_CollisionPairs;
    Rigidbody2D* rbA = a->m_Rigidbody;
    Rigidbody2D* rbB = b->m_Rigidbody;
    for (int side = 0; side < (exit ? ev.sides : 2); ++side) {
      Collider2D* self = side == 0 ? a : b;
      Collider2D* other = side == 0 ? b : a;
      if (!IsAlive(self) || !IsAlive(other)) break;
      // A callback of this step, the other side's hook of this very event
      // included, may have ended the pair (a collider disabled or
      // destroyed): its enter and stay are no longer news.
      if (!exit) {
        if (!live.count(key)) break;
        if (enter) m_PendingEnters[key] = side + 1;
      }
      Rigidbody2D* selfBody = side == 0 ? rbA : rbB;
      switch (ev.kind) {
        case Kind::TriggerEnter:
          Deliver(self, "OnTriggerEnter2D", [&](Script* s) { s->OnTriggerEnter2D(other); }, selfBody);
          break;
        case Kind::TriggerStay:
          Deliver(self, "OnTriggerStay2D", [&](Script* s) { s->OnTriggerStay2D(other); }, selfBody);
          break;
        case Kind::TriggerExit:
          Deliver(self, "OnTriggerExit2D", [&](Script* s) { s->OnTriggerExit2D(other); }, selfBody);
          break;
        default: {
          Collision2D col;
          col.collider = other;
          col.otherCollider = self;
          col.rigidbody = side == 0 ? rbB : rbA;
          col.otherRigidbody = selfBody;
          col.relativeVelocity = side == 0 ? ev.pair.relVelocityBA : -ev.pair.relVelocityBA;
          col.contacts = ev.pair.contacts;
          if (side == 1)
            for (auto& cp : col.contacts) cp.normal = -cp.normal;
          const char* hook = ev.kind == Kind::CollisionEnter  ? "OnCollisionEnter2D"
                             : ev.kind == Kind::CollisionStay ? "OnCollisionStay2D"
                                                              : "OnCollisionExit2D";
          Deliver(self, hook, [&](Script* s) {
            if (ev.kind == Kind::CollisionEnter) s->OnCollisionEnter2D(col);
            else if (ev.kind == Kind::CollisionStay) s->OnCollisionStay2D(col);
            else s->OnCollisionExit2D(col);
          }, selfBody);
        }
      }
    }
    // Both sides heard it: from here on the pair ends for both.
    if (enter) m_PendingEnters.erase(key);
  }
}

// ---------- queries ----------

bool PhysicsSystem2D::Queryable(const Collider2D* c, int layerMask, bool includeTriggers) const {
  if (!IsAlive(c) || !c->m_Host || !c->m_Host->IsEnabled()) return false;
  if (c->isTrigger && !includeTriggers) return false;
  return InMask(c->gameObject()->layer, layerMask);
}

void PhysicsSystem2D::SortByDepth(std::vector<Collider2D*>& v) const {
  std::vector<std::pair<float, Collider2D*>> keyed;
  keyed.reserve(v.size());
  for (Collider2D* c : v) keyed.emplace_back(c->transform()->position().z, c);
  std::stable_sort(keyed.begin(), keyed.end(), [](auto& x, auto& y) {
    if (x.first != y.first) return x.first < y.first;
    return x.second->GetInstanceID() > y.second->GetInstanceID();
  });
  for (size_t i = 0; i < v.size(); ++i) v[i] = keyed[i].second;
}

namespace {
struct CollectQuery : b2QueryCallback {
  std::vector<b2Fixture*> hits;
  bool ReportFixture(b2Fixture* f) override {
    hits.push_back(f);
    return true;
  }
};
}  // namespace

std::vector<Collider2D*> PhysicsSystem2D::OverlapPointAll(Vector2 p, int layerMask, bool includeTriggers) {
  if (Physics2D::autoSyncTransforms) SyncTransforms();
  CollectQuery q;
  b2AABB box;
  box.lowerBound = {p.x - 1e-4f, p.y - 1e-4f};
  box.upperBound = {p.x + 1e-4f, p.y + 1e-4f};
  m_World->QueryAABB(&q, box);
  std::vector<Collider2D*> out;
  for (b2Fixture* f : q.hits) {
    Collider2D* c = ColliderOf(f);
    if (!Queryable(c, layerMask, includeTriggers) || !f->TestPoint({p.x, p.y})) continue;
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  SortByDepth(out);
  return out;
}

namespace {
std::vector<Collider2D*> OverlapShape(b2World& world, const b2Shape& shape, bool includeTriggers, int layerMask,
                                      const std::function<bool(const Collider2D*, int, bool)>& queryable) {
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  shape.ComputeAABB(&box, identity, 0);
  CollectQuery q;
  world.QueryAABB(&q, box);
  std::vector<Collider2D*> out;
  for (b2Fixture* f : q.hits) {
    Collider2D* c = ColliderOf(f);
    if (!queryable(c, layerMask, includeTriggers)) continue;
    if (std::find(out.begin(), out.end(), c) != out.end()) continue;
    if (b2TestOverlap(&shape, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) out.push_back(c);
  }
  return out;
}
}  // namespace

std::vector<Collider2D*> PhysicsSystem2D::OverlapCircleAll(Vector2 p, float r, int layerMask) {
  if (Physics2D::autoSyncTransforms) SyncTransforms();
  b2CircleShape shape;
  shape.m_p = {p.x, p.y};
  shape.m_radius = std::max(r, 0.f);
  auto out = OverlapShape(*m_World, shape, Physics2D::queriesHitTriggers, layerMask,
                          [this](const Collider2D* c, int m, bool t) { return Queryable(c, m, t); });
  SortByDepth(out);
  return out;
}

std::vector<Collider2D*> PhysicsSystem2D::OverlapBoxAll(Vector2 p, Vector2 size, float angle, int layerMask) {
  if (Physics2D::autoSyncTransforms) SyncTransforms();
  float hx = std::max(std::fabs(size.x) / 2, 1e-4f), hy = std::max(std::fabs(size.y) / 2, 1e-4f);
  b2PolygonShape shape;
  shape.SetAsBox(hx, hy, {p.x, p.y}, angle * Mathf::Deg2Rad);
  shape.m_radius = 0;
  auto out = OverlapShape(*m_World, shape, Physics2D::queriesHitTriggers, layerMask,
                          [this](const Collider2D* c, int m, bool t) { return Queryable(c, m, t); });
  SortByDepth(out);
  return out;
}

std::vector<RaycastHit2D> PhysicsSystem2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                      int layerMask, bool firstOnly) {
  if (Physics2D::autoSyncTransforms) SyncTransforms();
  Vector2 dir = direction.normalized();
  if (std::isnan(distance) || distance < 0) distance = 0;
  float length = std::isinf(distance) ? 1e5f : distance;
  bool triggers = Physics2D::queriesHitTriggers;
  struct Hit {
    RaycastHit2D hit;
    float z;
  };
  std::vector<Hit> hits;
  auto add = [&](Collider2D* c, Vector2 point, Vector2 normal, float fraction) {
    for (auto& h : hits)
      if (h.hit.collider == c) {
        if (fraction < h.hit.fraction) {
          h.hit.point = point;
          h.hit.normal = normal;
          h.hit.fraction = fraction;
          h.hit.distance = fraction * length;
        }
        return;
      }
    RaycastHit2D h;
    h.collider = c;
    h.point = point;
    h.normal = normal;
    h.fraction = fraction;
    h.distance = fraction * length;
    hits.push_back({h, c->transform()->position().z});
  };
  // Colliders the ray starts in.
  if (Physics2D::queriesStartInColliders) {
    for (Collider2D* c : OverlapPointAll(origin, layerMask, triggers)) add(c, origin, -dir, 0);
  }
  if (dir.sqrMagnitude() > 0 && length > 0) {
    struct Cast : b2RayCastCallback {
      std::function<void(b2Fixture*, b2Vec2, b2Vec2, float)> fn;
      float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        fn(f, p, n, fraction);
        return 1;
      }
    } cast;
    cast.fn = [&](b2Fixture* f, b2Vec2 p, b2Vec2 n, float fraction) {
      Collider2D* c = ColliderOf(f);
      if (Queryable(c, layerMask, triggers)) add(c, {p.x, p.y}, {n.x, n.y}, fraction);
    };
    Vector2 end = origin + dir * length;
    m_World->RayCast(&cast, {origin.x, origin.y}, {end.x, end.y});
  }
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
    if (x.hit.fraction != y.hit.fraction) return x.hit.fraction < y.hit.fraction;
    if (x.z != y.z) return x.z < y.z;
    return x.hit.collider->GetInstanceID() > y.hit.collider->GetInstanceID();
  });
  std::vector<RaycastHit2D> out;
  for (auto& h : hits) {
    out.push_back(h.hit);
    if (firstOnly) break;
  }
  return out;
}

std::vector<RaycastHit2D> PhysicsSystem2D::RayIntersectionAll(const Ray& ray, float distance, int layerMask) {
  Vector3 d = ray.direction.normalized();
  if (std::fabs(d.z) < 1e-6f) {
    auto hits = RaycastAll(ray.origin, {d.x, d.y}, distance, layerMask, false);
    return hits;
  }
  if (Physics2D::autoSyncTransforms) SyncTransforms();
  float limit = std::isinf(distance) ? 1e4f : std::max(0.f, distance);
  Vector3 o = ray.origin, e = ray.origin + d * limit;
  b2AABB box;
  box.lowerBound = {std::min(o.x, e.x) - 1e-4f, std::min(o.y, e.y) - 1e-4f};
  box.upperBound = {std::max(o.x, e.x) + 1e-4f, std::max(o.y, e.y) + 1e-4f};
  CollectQuery q;
  m_World->QueryAABB(&q, box);
  std::vector<RaycastHit2D> out;
  for (b2Fixture* f : q.hits) {
    Collider2D* c = ColliderOf(f);
    if (!Queryable(c, layerMask, Physics2D::queriesHitTriggers)) continue;
    float z = c->transform()->position().z;
    float t = (z - o.z) / d.z;
    if (t < 0 || t > limit) continue;
    Vector3 p = o + d * t;
    if (!f->TestPoint({p.x, p.y})) continue;
    bool dup = false;
    for (auto& h : out) dup = dup || h.collider == c;
    if (dup) continue;
    RaycastHit2D h;
    h.collider = c;
    h.point = {p.x, p.y};
    h.normal = Vector2{-d.x, -d.y}.normalized();
    h.distance = t;
    h.fraction = limit > 0 ? t / limit : 0;
    out.push_back(h);
  }
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->GetInstanceID() > y.collider->GetInstanceID();
  });
  return out;
}

}  // namespace engine
