/*
 * Describes the box as one four-corner polygon; edgeRadius grows it outward, so an unscaled width
 * of 1 with radius 0.1 spans 1.2.
 */
#include "engine/physics/BoxCollider2D.h"

#include <algorithm>

#include "engine/core/Serialize.h"

namespace engine {

void BoxCollider2D::LocalShape(ColliderGeometry& out) const {
  float hx = size.x / 2, hy = size.y / 2;
  Vector2 o = offset;
  out.polygons.push_back({{o.x - hx, o.y - hy}, {o.x + hx, o.y - hy}, {o.x + hx, o.y + hy}, {o.x - hx, o.y + hy}});
  out.polygonRadius = std::max(0.f, edgeRadius);
}

// Each value LocalShape reads must be listed, or changing it would go unnoticed.
void BoxCollider2D::ShapeKey(std::vector<float>& out) const {
  out.insert(out.end(), {1, offset.x, offset.y, size.x, size.y, edgeRadius});
}

void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& t) {
  t.Field("size", &BoxCollider2D::size).Field("edgeRadius", &BoxCollider2D::edgeRadius);
}

ENGINE_REGISTER(BoxCollider2D)

}  // namespace engine
