/*
 * Keeps Box2D bodies and fixtures in step with the components, in both directions. SyncBodyBefore
 * creates or updates a rigidbody's body, and SyncCollider then puts the collider's fixtures on it,
 * or on a static body of the collider's own when no rigidbody applies. WriteBackBody copies the
 * body's pose to the transform. Bodies must be synced before colliders, because a collider whose
 * rigidbody has no body yet gets no fixtures. Changes are found by comparing with the values last
 * applied, which the components store, and m_MassDirty stays set until ApplyMass runs.
 */
#include "engine/physics/PhysicsSystem2DInternal.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

// Bodies and fixtures from the components and their transforms, and
// dynamic bodies' poses back to their transforms.
namespace engine {
namespace {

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
  // One correction after fmod brings the result into -PI to PI: 3.0 against -3.0 gives 6.0, then
  // about -0.28. Without it, an angle that wraps would look like a full turn.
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

// A convex outline Box2D accepts: three or more points apart by more than
// its welding distance, with some area.
bool ValidPolygon(const std::vector<Vector2>& pts) {
  if (pts.size() < 3 || pts.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
  // weld * 4 is b2_linearSlop squared, twice the distance at which Box2D welds, so welding cannot
  // take an accepted outline below three points.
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
  // The sign is dropped because a mirroring scale reverses the winding.
  return std::fabs(area) * 0.5f > 1e-5f;
}

}  // namespace

// ---------- syncing from transforms ----------

void PhysicsSystem2D::Impl::CreateBody(Rigidbody2D* rb) {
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
  // Recording the applied values lets SyncBodyBefore notice later field changes. Mass is only
  // flagged, as the body has no fixtures yet to take an inertia from.
  rb->m_AppliedType = rb->bodyType;
  rb->m_AppliedGravity = rb->gravityScale;
  rb->m_AppliedSimulated = rb->simulated;
  rb->m_AppliedMass = rb->mass;
  rb->m_MassDirty = true;
  rb->m_LastPosition = rb->transform()->position();
  rb->m_LastAngle = pose.angle;
  // Force and torque added before the body existed are handed over once, then cleared so that a
  // later body does not get them again.
  if (rb->m_Force.sqrMagnitude() > 0) rb->m_Body->ApplyForceToCenter({rb->m_Force.x, rb->m_Force.y}, true);
  if (rb->m_Torque != 0) rb->m_Body->ApplyTorque(rb->m_Torque, true);
  rb->m_Force = {};
  rb->m_Torque = 0;
}

void PhysicsSystem2D::Impl::SyncBodyBefore(Rigidbody2D* rb, float dt) {
  if (!rb->m_Body) CreateBody(rb);
  b2Body* body = rb->m_Body;
  if (rb->bodyType != rb->m_AppliedType) {
    body->SetType(rb->bodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                  : rb->bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                               : b2_staticBody);
    rb->m_AppliedType = rb->bodyType;
    // SetType makes Box2D recompute the mass from fixture densities, which would drop the set
    // mass.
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
  // The last pose is the one this code read or wrote, so a difference means the transform was
  // moved from outside.
  if (p != rb->m_LastPosition || std::fabs(AngleDiff(angle, rb->m_LastAngle)) > 1e-6f) {
    body->SetTransform({p.x, p.y}, angle);
    rb->m_LastPosition = p;
    rb->m_LastAngle = angle;
  }
  // SyncTransforms passes 0: requested moves stay queued for a real step, and the divisions by dt
  // below are not reached.
  if (dt <= 0) return;
  if (rb->m_HasMove || rb->m_HasMoveRotation) {
    b2Vec2 target = rb->m_HasMove ? b2Vec2{rb->m_MoveTarget.x, rb->m_MoveTarget.y} : body->GetPosition();
    float targetAngle = rb->m_HasMoveRotation ? rb->m_MoveRotation * Mathf::Deg2Rad : body->GetAngle();
    if (rb->bodyType == RigidbodyType2D::Kinematic) {
      // Travel there during the step so contacts see the motion.
      rb->m_PendingVelocity = rb->velocity();
      // The pending fields hold the velocities from before the move, the angular one in degrees,
      // until WriteBackBody restores them.
      rb->m_PendingAngular = rb->angularVelocity();
      b2Vec2 d = target - body->GetPosition();
      // A target 0.1 units away with a dt of 0.02 needs 5 units per second. The move flags stay
      // set so that WriteBackBody can finish the move.
      body->SetLinearVelocity({d.x / dt, d.y / dt});
      body->SetAngularVelocity(AngleDiff(targetAngle, body->GetAngle()) / dt);
    } else {
      body->SetTransform(target, targetAngle);
      rb->m_HasMove = rb->m_HasMoveRotation = false;
    }
  }
}

void PhysicsSystem2D::Impl::WriteBackBody(Rigidbody2D* rb) {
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
  // Kinematic bodies without a move request get here too, since their velocity also carries them.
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
  // Read back instead of reusing the body's values: any rounding in the transform would otherwise
  // look like an outside move at the next sync.
  rb->m_LastPosition = t->position();
  rb->m_LastAngle = t->eulerAngles().z * Mathf::Deg2Rad;
}

void PhysicsSystem2D::Impl::SyncCollider(Collider2D* c) {
  Transform* t = c->transform();
  if (c->m_RigidbodyEpoch != m_RigidbodyEpoch || c->m_CachedParent != t->parent()) {
    Rigidbody2D* rb = m_Bodies.empty() ? nullptr : c->GetComponentInParent<Rigidbody2D>();
    // An unregistered rigidbody counts as none, so the collider falls back to its own static body.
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
      // DestroyBody frees the fixtures still on a body, so they are released first, while the
      // collider's pointers to them are valid.
      DestroyFixtures(c);
      m_World->DestroyBody(c->m_OwnBody);
      c->m_OwnBody = nullptr;
    }
    host = rb->m_Body;
    if (!host) return;
    if (rb->transform() != t) {
      Pose bp = PoseOf(rb->transform());
      // Turns the world offset into the body's axes: with the body at (1, 0) turned 90 degrees and
      // the collider at (1, 2), the offset (0, 2) becomes (2, 0).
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
  // For a collider on its own body the relative position and angle stay 0, so moving it moves that
  // body without rebuilding fixtures.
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
      // Also guards the fixed array below, as outlines with more than b2_maxPolygonVertices points
      // are refused.
      if (!ValidPolygon(pts)) continue;
      b2Vec2 v[b2_maxPolygonVertices];
      for (size_t i = 0; i < pts.size(); ++i) v[i] = {pts[i].x, pts[i].y};
      b2PolygonShape shape;
      shape.Set(v, static_cast<int32>(pts.size()));
      float radius = local.polygonRadius * k;
      shape.m_radius = c->isTrigger ? radius : std::max(radius, b2_polygonRadius);
      // CreateFixture clones the shape, so a local one is enough.
      fd.shape = &shape;
      c->m_Fixtures.push_back(host->CreateFixture(&fd));
    }
    for (auto& ci : local.circles) {
      // A circle stays a circle under uneven scale by taking the larger factor: scale (2, -3)
      // turns radius 0.5 into 1.5.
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
    // Adding fixtures makes Box2D recompute the mass from density, so the set mass must be applied
    // again.
    if (rb) rb->m_MassDirty = true;
  }
}

void PhysicsSystem2D::Impl::ApplyMass(Rigidbody2D* rb) {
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
    // With no shape there is no inertia, and Box2D then lets no torque turn the body.
    md.I = 0;
  }
  md.mass = m;
  body->SetMassData(&md);
}

void PhysicsSystem2D::Impl::SyncTransforms() {
  for (size_t i = 0; i < m_Bodies.size(); ++i) SyncBodyBefore(m_Bodies[i], 0);
  for (size_t i = 0; i < m_Colliders.size(); ++i) SyncCollider(m_Colliders[i]);
}

}  // namespace engine
