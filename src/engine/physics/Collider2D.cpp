/*
 * Turns each collider's local shape into world space and answers bounds and point queries from it.
 * WorldGeometry calls the subclass's LocalShape and applies the transform's pose; bounds and
 * OverlapPoint rebuild that geometry on every call, so they see the current transform. OnEnable
 * and OnDisable add the collider to the physics system and remove it.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/physics/Collider2DInternal.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

struct Pose {
  Vector2 position;
  float angle = 0;  // radians
  Vector2 scale{1, 1};
};

Pose PoseOf(const Transform* t) {
  Vector3 s = t->lossyScale();
  return {t->position(), t->eulerAngles().z * Mathf::Deg2Rad, {s.x, s.y}};
}

// Scales, then rotates, then translates; the order matters when the scale is uneven. Local (1, 0)
// with scale (2, 1) and a 90 degree turn lands at (0, 2) from the position.
Vector2 Apply(const Pose& p, Vector2 local) {
  float c = std::cos(p.angle), s = std::sin(p.angle);
  Vector2 q{local.x * p.scale.x, local.y * p.scale.y};
  return {p.position.x + c * q.x - s * q.y, p.position.y + s * q.x + c * q.y};
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a;
  float len2 = ab.sqrMagnitude();
  // Clamping keeps the nearest point on the segment; a zero-length edge falls back to the distance
  // to a.
  float t = len2 > 0 ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / len2) : 0.f;
  return (a + ab * t - p).magnitude();
}

bool InConvex(const std::vector<Vector2>& poly, Vector2 p, float radius) {
  // Works for either winding: inside when on the same side of every edge.
  int pos = 0, neg = 0;
  for (size_t i = 0, n = poly.size(); i < n; ++i) {
    float c = detail::Cross(poly[(i + 1) % n] - poly[i], p - poly[i]);
    if (c > 0) ++pos;
    else if (c < 0) ++neg;
  }
  // A point on an edge gives a cross product of 0 and counts for neither side, so the border is
  // inside. Accepting both windings matters because a negative scale on one axis reverses the
  // order of the corners.
  if (pos == 0 || neg == 0) return true;
  if (radius <= 0) return false;
  for (size_t i = 0, n = poly.size(); i < n; ++i)
    if (DistanceToSegment(p, poly[i], poly[(i + 1) % n]) <= radius) return true;
  return false;
}

}  // namespace


ColliderGeometry Collider2D::WorldGeometry() const {
  ColliderGeometry local;
  LocalShape(local);
  Pose pose = PoseOf(transform());
  // Circles and rounded corners cannot become ellipses, so radii take the larger absolute scale:
  // at scale (2, 1) a radius of 0.5 becomes 1.
  float k = std::max(std::fabs(pose.scale.x), std::fabs(pose.scale.y));
  ColliderGeometry out;
  out.polygonRadius = local.polygonRadius * k;
  for (auto& poly : local.polygons) {
    std::vector<Vector2> w;
    w.reserve(poly.size());
    for (Vector2 p : poly) w.push_back(Apply(pose, p));
    out.polygons.push_back(std::move(w));
  }
  for (auto& c : local.circles) out.circles.push_back({Apply(pose, c.center), c.radius * k});
  return out;
}

Bounds Collider2D::bounds() const {
  if (!isActiveAndEnabled()) return Bounds();
  ColliderGeometry g = WorldGeometry();
  float z = transform()->position().z;
  // Without a shape the infinities below would never be replaced, so return a zero-size box at the
  // object.
  if (g.empty()) return Bounds(Vector3{transform()->position()}, Vector3{});
  float inf = std::numeric_limits<float>::infinity();
  Vector2 lo{inf, inf}, hi{-inf, -inf};
  auto add = [&](Vector2 p, float r) {
    lo = {std::min(lo.x, p.x - r), std::min(lo.y, p.y - r)};
    hi = {std::max(hi.x, p.x + r), std::max(hi.y, p.y + r)};
  };
  for (auto& poly : g.polygons)
    for (Vector2 p : poly) add(p, g.polygonRadius);
  for (auto& c : g.circles) add(c.center, c.radius);
  return Bounds(Vector3{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, z}, Vector3{hi.x - lo.x, hi.y - lo.y, 0});
}

bool Collider2D::OverlapPoint(Vector2 p) const {
  if (!isActiveAndEnabled()) return false;
  ColliderGeometry g = WorldGeometry();
  for (auto& poly : g.polygons)
    if (InConvex(poly, p, g.polygonRadius)) return true;
  for (auto& c : g.circles)
    if ((p - c.center).sqrMagnitude() <= c.radius * c.radius) return true;
  return false;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (!isActiveAndEnabled()) return nullptr;
  return GetComponentInParent<Rigidbody2D>();
}

void Collider2D::OnEnable() { PhysicsSystem2D::Get().AddCollider(this); }

void Collider2D::OnDisable() {
  // Uses Find rather than Get, and does nothing when there is no physics system.
  if (auto* sys = PhysicsSystem2D::Find()) sys->RemoveCollider(this);
}

void Collider2D::Reflect(TypeBuilder<Collider2D>& t) {
  t.Field("offset", &Collider2D::offset).Field("isTrigger", &Collider2D::isTrigger);
}

ENGINE_REGISTER(Collider2D)

}  // namespace engine
