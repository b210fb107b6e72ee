/*
 * Static front for 2D physics queries and settings. Queries go to PhysicsSystem2D, and the
 * single-result forms return the first entry of a list, or an empty result when there is none. The
 * layer ignore matrix lives here and is shared by the whole process until ResetSettings clears it.
 */
#include "engine/physics/Physics2D.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {
// Bit j of entry i: layers i and j ignore each other.
std::array<uint32_t, 32>& IgnoreMatrix() {
  // Starts zeroed, so no pair of layers is ignored at first.
  static std::array<uint32_t, 32> m{};
  return m;
}
// Guards both the array index and the shifts, since shifting a 32-bit value by 32 or more is
// undefined.
bool ValidLayer(int l) { return l >= 0 && l < 32; }
}  // namespace

// Also null when the collider is disabled or has no body, not just when nothing was hit.
Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider ? collider->transform() : nullptr; }

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Debug::LogError("Physics2D::IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " +
                    std::to_string(b));
    return;
  }
  auto& m = IgnoreMatrix();
  if (ignore) {
    // Both entries are written so that the pair reads the same from either layer. Ignoring 3 and 5
    // sets bit 5 in entry 3 and bit 3 in entry 5.
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  } else {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  }
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (IgnoreMatrix()[a] >> b) & 1u;
}

// Inverts the entry, so a set bit means the layers collide: with only 3 and 5 ignored, layer 3
// gives 0xFFFFFFDF. An invalid layer gives 0, which matches nothing.
uint32_t Physics2D::GetLayerCollisionMask(int layer) { return ValidLayer(layer) ? ~IgnoreMatrix()[layer] : 0u; }

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  // The last argument is true here and false in RaycastAll; otherwise both make the same call.
  auto hits = PhysicsSystem2D::Get().RaycastAll(origin, direction, distance, layerMask, true);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  return PhysicsSystem2D::Get().RaycastAll(origin, direction, distance, layerMask, false);
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
  auto hits = PhysicsSystem2D::Get().RayIntersectionAll(ray, distance, layerMask);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float distance, int layerMask) {
  return PhysicsSystem2D::Get().RayIntersectionAll(ray, distance, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 p, int layerMask) {
  auto v = OverlapPointAll(p, layerMask);
  // Which collider comes first depends on the order the physics system returns.
  return v.empty() ? nullptr : v.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 p, int layerMask) {
  return PhysicsSystem2D::Get().OverlapPointAll(p, layerMask, queriesHitTriggers);
}

Collider2D* Physics2D::OverlapCircle(Vector2 p, float r, int layerMask) {
  auto v = OverlapCircleAll(p, r, layerMask);
  return v.empty() ? nullptr : v.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 p, float r, int layerMask) {
  return PhysicsSystem2D::Get().OverlapCircleAll(p, r, layerMask);
}

Collider2D* Physics2D::OverlapBox(Vector2 p, Vector2 size, float angle, int layerMask) {
  auto v = OverlapBoxAll(p, size, angle, layerMask);
  return v.empty() ? nullptr : v.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 p, Vector2 size, float angle, int layerMask) {
  return PhysicsSystem2D::Get().OverlapBoxAll(p, size, angle, layerMask);
}

void Physics2D::SyncTransforms() { PhysicsSystem2D::Get().SyncTransforms(); }

// Restores gravity and the query flags and makes all layers collide again; these are static and
// would otherwise keep earlier changes.
void Physics2D::ResetSettings() {
  gravity = {0, -9.81f};
  queriesHitTriggers = true;
  queriesStartInColliders = true;
  autoSyncTransforms = true;
  IgnoreMatrix().fill(0);
}

}  // namespace engine
