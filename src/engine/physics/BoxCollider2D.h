#pragma once
// A box of `size` around the offset, with optionally rounded corners
// (edgeRadius).
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
  ENGINE_OBJECT(BoxCollider2D, Collider2D)
 public:
  Vector2 size{1, 1};
  float edgeRadius = 0;
  static void Reflect(TypeBuilder<BoxCollider2D>& t);

 protected:
  void LocalShape(ColliderGeometry& out) const override;
  void ShapeKey(std::vector<float>& out) const override;
};

}  // namespace engine
