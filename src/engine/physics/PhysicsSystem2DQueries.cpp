/*
 * Answers ray and overlap queries in two stages: Box2D's tree yields candidate fixtures, then
 * exact tests and Queryable decide. Hits are gathered per fixture but reported per collider, so
 * each query removes duplicates. Sorting comes last, because Box2D reports fixtures in no useful
 * order. With autoSyncTransforms off, queries see the poses of the last sync.
 */
#include "engine/physics/PhysicsSystem2DInternal.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

// Rays and overlaps against the fixtures, after syncing transforms when
// Physics2D::autoSyncTransforms is set; results nearest first.
namespace engine {

using detail::ColliderOf;

namespace {
// The cast makes the shift unsigned, and the range test comes first because shifting by 32 or more
// is undefined. With mask ~(1 << 2), layer 2 gives 0 and layer 3 gives 1.
bool InMask(int layer, int mask) { return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u); }
}  // namespace

// ---------- queries ----------

bool PhysicsSystem2D::Impl::Queryable(const Collider2D* c, int layerMask, bool includeTriggers) const {
  // Liveness is tested before any member is read. A collider without a host has no fixtures to
  // hit.
  if (!IsAlive(c) || !c->m_Host || !c->m_Host->IsEnabled()) return false;
  if (c->isTrigger && !includeTriggers) return false;
  return InMask(c->gameObject()->layer, layerMask);
}

// Reads each z once, then sorts by z and by higher id on a tie: z 0 id 5, z 0 id 9 and z -1 id 2
// come out as ids 2, 9, 5.
void PhysicsSystem2D::Impl::SortByDepth(std::vector<Collider2D*>& v) const {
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
    // Returning true keeps the search going; false would end it at the first fixture.
    return true;
  }
};
}  // namespace

std::vector<Collider2D*> PhysicsSystem2D::Impl::OverlapPointAll(Vector2 p, int layerMask, bool includeTriggers) {
  if (Physics2D::autoSyncTransforms) SyncTransforms();
  CollectQuery q;
  b2AABB box;
  // A tiny box around the point is enough to find candidates; TestPoint makes the exact decision.
  box.lowerBound = {p.x - 1e-4f, p.y - 1e-4f};
  box.upperBound = {p.x + 1e-4f, p.y + 1e-4f};
  m_World->QueryAABB(&q, box);
  std::vector<Collider2D*> out;
  for (b2Fixture* f : q.hits) {
    Collider2D* c = ColliderOf(f);
    if (!Queryable(c, layerMask, includeTriggers) || !f->TestPoint({p.x, p.y})) continue;
    // A collider with several fixtures around the point is listed once.
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  SortByDepth(out);
  return out;
}

namespace {
// The query shape is already in world coordinates, hence the identity transform. The filter comes
// in as a function because Impl is private to PhysicsSystem2D and cannot be named here.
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

std::vector<Collider2D*> PhysicsSystem2D::Impl::OverlapCircleAll(Vector2 p, float r, int layerMask) {
  if (Physics2D::autoSyncTransforms) SyncTransforms();
  b2CircleShape shape;
  shape.m_p = {p.x, p.y};
  // A negative radius acts as 0, which tests a single point.
  shape.m_radius = std::max(r, 0.f);
  auto out = OverlapShape(*m_World, shape, Physics2D::queriesHitTriggers, layerMask,
                          [this](const Collider2D* c, int m, bool t) { return Queryable(c, m, t); });
  SortByDepth(out);
  return out;
}

std::vector<Collider2D*> PhysicsSystem2D::Impl::OverlapBoxAll(Vector2 p, Vector2 size, float angle, int layerMask) {
  if (Physics2D::autoSyncTransforms) SyncTransforms();
  // Box2D takes half extents: size (2, -4) gives 1 and 2. A zero side becomes 1e-4, so the polygon
  // keeps an area.
  float hx = std::max(std::fabs(size.x) / 2, 1e-4f), hy = std::max(std::fabs(size.y) / 2, 1e-4f);
  b2PolygonShape shape;
  shape.SetAsBox(hx, hy, {p.x, p.y}, angle * Mathf::Deg2Rad);
  // Box2D gives polygons a thin skin by default; without it the box does not reach past the size
  // asked for.
  shape.m_radius = 0;
  auto out = OverlapShape(*m_World, shape, Physics2D::queriesHitTriggers, layerMask,
                          [this](const Collider2D* c, int m, bool t) { return Queryable(c, m, t); });
  SortByDepth(out);
  return out;
}

std::vector<RaycastHit2D> PhysicsSystem2D::Impl::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                      int layerMask, bool firstOnly) {
  if (Physics2D::autoSyncTransforms) SyncTransforms();
  Vector2 dir = direction.normalized();
  if (std::isnan(distance) || distance < 0) distance = 0;
  // An endless ray needs a finite end point, so it is cut at 1e5 units. Fractions then refer to
  // that length: a hit 50 units away has fraction 0.0005.
  float length = std::isinf(distance) ? 1e5f : distance;
  bool triggers = Physics2D::queriesHitTriggers;
  struct Hit {
    RaycastHit2D hit;
    float z;
  };
  std::vector<Hit> hits;
  // Keeps one entry per collider, at its nearest hit. With length 10, fixtures hit at 0.6 and then
  // 0.2 leave fraction 0.2 and distance 2.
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
    // These enter at fraction 0, so no later hit on the same collider can replace them.
    for (Collider2D* c : OverlapPointAll(origin, layerMask, triggers)) add(c, origin, -dir, 0);
  }
  // Box2D asserts that a cast has length, so a zero direction or distance reports only the
  // colliders around the origin.
  if (dir.sqrMagnitude() > 0 && length > 0) {
    struct Cast : b2RayCastCallback {
      std::function<void(b2Fixture*, b2Vec2, b2Vec2, float)> fn;
      float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        fn(f, p, n, fraction);
        // Returning 1 leaves the ray unclipped, so every fixture along it is reported.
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
    // Cut only after sorting, since the first hit Box2D reports need not be the nearest.
    if (firstOnly) break;
  }
  return out;
}

std::vector<RaycastHit2D> PhysicsSystem2D::Impl::RayIntersectionAll(const Ray& ray, float distance, int layerMask) {
  Vector3 d = ray.direction.normalized();
  // Such a ray runs almost parallel to the z planes, and dividing by d.z would blow up, so it is
  // cast as a 2D ray instead.
  if (std::fabs(d.z) < 1e-6f) {
    auto hits = RaycastAll(ray.origin, {d.x, d.y}, distance, layerMask, false);
    return hits;
  }
  if (Physics2D::autoSyncTransforms) SyncTransforms();
  // Infinity becomes 1e4 units; a negative or NaN distance becomes 0.
  float limit = std::isinf(distance) ? 1e4f : std::max(0.f, distance);
  Vector3 o = ray.origin, e = ray.origin + d * limit;
  // Covers the ray's whole path in x and y, so it also catches colliders the ray misses; the tests
  // below drop those.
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
    // d has unit length, so t is the distance in world units. From z -10 with d (0.6, 0, 0.8), a
    // collider at z 0 gives t 12.5 and a point 7.5 further along x. A negative t lies behind the
    // origin.
    float t = (z - o.z) / d.z;
    if (t < 0 || t > limit) continue;
    Vector3 p = o + d * t;
    if (!f->TestPoint({p.x, p.y})) continue;
    bool dup = false;
    // Fixtures of one collider share its z and therefore t, so the first one hit is enough.
    for (auto& h : out) dup = dup || h.collider == c;
    if (dup) continue;
    RaycastHit2D h;
    h.collider = c;
    h.point = {p.x, p.y};
    h.normal = Vector2{-d.x, -d.y}.normalized();
    h.distance = t;
    // The check avoids dividing by zero when the distance is 0.
    h.fraction = limit > 0 ? t / limit : 0;
    out.push_back(h);
  }
  // Equal distances along one ray mean equal z, so only the id is left to break a tie.
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->GetInstanceID() > y.collider->GetInstanceID();
  });
  return out;
}

}  // namespace engine
