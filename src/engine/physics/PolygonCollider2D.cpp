/*
 * Turns an outline into convex pieces that Box2D can take as polygons. LocalShape cuts the outline
 * with ConvexPieces, caches the result until the points change, and adds the offset on each call.
 * ShapeKey lists the values the shape depends on, which the physics sync compares to decide
 * whether LocalShape must run again.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/physics/Collider2DInternal.h"

namespace engine {

namespace {

using detail::Cross;

float SignedArea(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
  return a * 0.5f;
}

// Expects a counter-clockwise triangle; points on an edge count as inside.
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
  // The convexity test and the ear test below both assume counter-clockwise order.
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
      // An ear may hold no other vertex. In the L shape (0,0), (2,0), (2,1), (1,1), (1,2), (0,2),
      // the corner (0,0) is refused because (1,1) lies on its diagonal, and (2,0) is clipped
      // first.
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
  // The last three points may lie on one line, which gives no piece.
  if (v.size() == 3 && SignedArea(v) > 0) out.push_back(v);
  return out;
}

}  // namespace

void PolygonCollider2D::LocalShape(ColliderGeometry& out) const {
  // The second condition lets a collider that never had points reach the error once; m_Reported
  // then stops it from repeating until the points change.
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
    // The offset is added after the cache, so changing it needs no new triangulation.
    for (Vector2 v : piece) p.push_back(v + offset);
    out.polygons.push_back(std::move(p));
  }
}

void PolygonCollider2D::ShapeKey(std::vector<float>& out) const {
  out.insert(out.end(), {3, offset.x, offset.y, static_cast<float>(points.size())});
  for (Vector2 p : points) out.insert(out.end(), {p.x, p.y});
}

void PolygonCollider2D::Reflect(TypeBuilder<PolygonCollider2D>& t) { t.Field("points", &PolygonCollider2D::points); }

ENGINE_REGISTER(PolygonCollider2D)

}  // namespace engine
