#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

ENGINE_ENUM(CapsuleDirection2D, {CapsuleDirection2D::Vertical, "Vertical"},
            {CapsuleDirection2D::Horizontal, "Horizontal"})

namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

float SignedArea(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
  return a * 0.5f;
}

bool PointInTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

bool IsConvexCCW(const std::vector<Vector2>& p) {
  for (size_t i = 0, n = p.size(); i < n; ++i)
    if (Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]) < 0) return false;
  return true;
}

// Splits a simple polygon into convex pieces: itself when convex and small
// enough for one shape, else triangles by ear clipping.
std::vector<std::vector<Vector2>> ConvexPieces(std::vector<Vector2> pts) {
  // Drop repeated points.
  std::vector<Vector2> clean;
  for (Vector2 p : pts)
    if (clean.empty() || (p - clean.back()).sqrMagnitude() > 1e-12f) clean.push_back(p);
  while (clean.size() > 1 && (clean.front() - clean.back()).sqrMagnitude() <= 1e-12f) clean.pop_back();
  if (clean.size() < 3) return {};
  if (SignedArea(clean) < 0) std::reverse(clean.begin(), clean.end());
  if (clean.size() <= 8 && IsConvexCCW(clean)) return {clean};

  std::vector<std::vector<Vector2>> out;
  std::vector<Vector2> v = clean;
  size_t guard = 0;
  while (v.size() > 3 && guard++ < 10000) {
    size_t n = v.size();
    bool clipped = false;
    for (size_t i = 0; i < n; ++i) {
      Vector2 a = v[(i + n - 1) % n], b = v[i], c = v[(i + 1) % n];
      if (Cross(b - a, c - b) <= 0) continue;  // reflex or flat
      bool inside = false;
      for (size_t j = 0; j < n && !inside; ++j) {
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        inside = PointInTriangle(v[j], a, b, c);
      }
      if (inside) continue;
      out.push_back({a, b, c});
      v.erase(v.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // self-intersecting outline: keep what was clipped
  }
  if (v.size() == 3 && SignedArea(v) > 0) out.push_back(v);
  return out;
}

struct Pose {
  Vector2 position;
  float angle = 0;  // radians
  Vector2 scale{1, 1};
};

Pose PoseOf(const Transform* t) {
  Vector3 s = t->lossyScale();
  return {t->position(), t->eulerAngles().z * Mathf::Deg2Rad, {s.x, s.y}};
}

Vector2 Apply(const Pose& p, Vector2 local) {
  float c = std::cos(p.angle), s = std::sin(p.angle);
  Vector2 q{local.x * p.scale.x, local.y * p.scale.y};
  return {p.position.x + c * q.x - s * q.y, p.position.y + s * q.x + c * q.y};
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a;
  float len2 = ab.sqrMagnitude();
  float t = len2 > 0 ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / len2) : 0.f;
  return (a + ab * t - p).magnitude();
}

bool InConvex(const std::vector<Vector2>& poly, Vector2 p, float radius) {
  // Works for either winding: inside when on the same side of every edge.
  int pos = 0, neg = 0;
  for (size_t i = 0, n = poly.size(); i < n; ++i) {
    float c = Cross(poly[(i + 1) % n] - poly[i], p - poly[i]);
    if (c > 0) ++pos;
    else if (c < 0) ++neg;
  }
  if (pos == 0 || neg == 0) return true;
  if (radius <= 0) return false;
  for (size_t i = 0, n = poly.size(); i < n; ++i)
    if (DistanceToSegment(p, poly[i], poly[(i + 1) % n]) <= radius) return true;
  return false;
}

}  // namespace

// ---------- Collider2D ----------

ColliderGeometry Collider2D::WorldGeometry() const {
  ColliderGeometry local;
  LocalShape(local);
  Pose pose = PoseOf(transform());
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
  if (auto* sys = PhysicsSystem2D::Find()) sys->RemoveCollider(this);
}

void Collider2D::Reflect(TypeBuilder<Collider2D>& t) {
  t.Field("offset", &Collider2D::offset).Field("isTrigger", &Collider2D::isTrigger);
}

// ---------- shapes ----------

void BoxCollider2D::LocalShape(ColliderGeometry& out) const {
  float hx = size.x / 2, hy = size.y / 2;
  Vector2 o = offset;
  out.polygons.push_back({{o.x - hx, o.y - hy}, {o.x + hx, o.y - hy}, {o.x + hx, o.y + hy}, {o.x - hx, o.y + hy}});
  out.polygonRadius = std::max(0.f, edgeRadius);
}

void BoxCollider2D::ShapeKey(std::vector<float>& out) const {
  out.insert(out.end(), {1, offset.x, offset.y, size.x, size.y, edgeRadius});
}

void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& t) {
  t.Field("size", &BoxCollider2D::size).Field("edgeRadius", &BoxCollider2D::edgeRadius);
}

void CircleCollider2D::LocalShape(ColliderGeometry& out) const {
  out.circles.push_back({offset, std::max(0.f, radius)});
}

void CircleCollider2D::ShapeKey(std::vector<float>& out) const {
  out.insert(out.end(), {2, offset.x, offset.y, radius});
}

void CircleCollider2D::Reflect(TypeBuilder<CircleCollider2D>& t) { t.Field("radius", &CircleCollider2D::radius); }

void PolygonCollider2D::LocalShape(ColliderGeometry& out) const {
  if (points != m_CachedPoints || (m_CachedPieces.empty() && !m_Reported)) {
    m_CachedPoints = points;
    m_Reported = false;
    m_CachedPieces = ConvexPieces(points);
    if (points.size() < 3) {
      Debug::LogError("PolygonCollider2D on '" + GetName() + "': needs at least 3 points, has " +
                      std::to_string(points.size()) + "; the collider has no shape");
      m_Reported = true;
    } else if (m_CachedPieces.empty()) {
      Debug::LogError("PolygonCollider2D on '" + GetName() + "': the points enclose no area; the collider has no shape");
      m_Reported = true;
    }
  }
  for (auto& piece : m_CachedPieces) {
    std::vector<Vector2> p;
    p.reserve(piece.size());
    for (Vector2 v : piece) p.push_back(v + offset);
    out.polygons.push_back(std::move(p));
  }
}

void PolygonCollider2D::ShapeKey(std::vector<float>& out) const {
  out.insert(out.end(), {3, offset.x, offset.y, static_cast<float>(points.size())});
  for (Vector2 p : points) out.insert(out.end(), {p.x, p.y});
}

void PolygonCollider2D::Reflect(TypeBuilder<PolygonCollider2D>& t) { t.Field("points", &PolygonCollider2D::points); }

void CapsuleCollider2D::LocalShape(ColliderGeometry& out) const {
  bool vertical = direction == CapsuleDirection2D::Vertical;
  float along = std::fabs(vertical ? size.y : size.x), across = std::fabs(vertical ? size.x : size.y);
  float r = across / 2;
  float half = std::max(0.f, along / 2 - r);
  auto at = [&](float a, float b) { return vertical ? Vector2{b, a} + offset : Vector2{a, b} + offset; };
  if (half > 0)
    out.polygons.push_back({at(-half, -r), at(half, -r), at(half, r), at(-half, r)});
  out.circles.push_back({at(-half, 0), r});
  if (half > 0) out.circles.push_back({at(half, 0), r});
}

void CapsuleCollider2D::ShapeKey(std::vector<float>& out) const {
  out.insert(out.end(), {4, offset.x, offset.y, size.x, size.y, direction == CapsuleDirection2D::Vertical ? 0.f : 1.f});
}

void CapsuleCollider2D::Reflect(TypeBuilder<CapsuleCollider2D>& t) {
  t.Field("size", &CapsuleCollider2D::size).Field("direction", &CapsuleCollider2D::direction);
}

ENGINE_REGISTER(Collider2D)
ENGINE_REGISTER(BoxCollider2D)
ENGINE_REGISTER(CircleCollider2D)
ENGINE_REGISTER(PolygonCollider2D)
ENGINE_REGISTER(CapsuleCollider2D)

}  // namespace engine
