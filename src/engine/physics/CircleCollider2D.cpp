/*
 * Describes the collider as a single circle at the offset, with a negative radius treated as zero.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>

#include "engine/core/Serialize.h"

namespace engine {

void CircleCollider2D::LocalShape(ColliderGeometry& out) const {
  out.circles.push_back({offset, std::max(0.f, radius)});
}

// The leading constant differs from the box and capsule keys.
void CircleCollider2D::ShapeKey(std::vector<float>& out) const {
  out.insert(out.end(), {2, offset.x, offset.y, radius});
}

void CircleCollider2D::Reflect(TypeBuilder<CircleCollider2D>& t) { t.Field("radius", &CircleCollider2D::radius); }

ENGINE_REGISTER(CircleCollider2D)

}  // namespace engine
