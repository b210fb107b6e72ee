/*
 * Builds the capsule from a rectangle and two end circles, or from one circle when it is too short
 * for straight sides.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Serialize.h"

namespace engine {

ENGINE_ENUM(CapsuleDirection2D, {CapsuleDirection2D::Vertical, "Vertical"},
            {CapsuleDirection2D::Horizontal, "Horizontal"})

void CapsuleCollider2D::LocalShape(ColliderGeometry& out) const {
  bool vertical = direction == CapsuleDirection2D::Vertical;
  float along = std::fabs(vertical ? size.y : size.x), across = std::fabs(vertical ? size.x : size.y);
  // The default size 0.5 by 1, vertical, gives r = 0.25 and half = 0.25: the circles centred at
  // -0.25 and 0.25 reach the full height of 1. If along is not greater than across, half is 0 and
  // one circle remains.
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

ENGINE_REGISTER(CapsuleCollider2D)

}  // namespace engine
