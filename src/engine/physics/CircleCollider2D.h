#pragma once
// A circle of `radius` around the offset.
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
  ENGINE_OBJECT(CircleCollider2D, Collider2D)
 public:
  float radius = 0.5f;
  static void Reflect(TypeBuilder<CircleCollider2D>& t);

 protected:
  void LocalShape(ColliderGeometry& out) const override;
  void ShapeKey(std::vector<float>& out) const override;
};

}  // namespace engine
