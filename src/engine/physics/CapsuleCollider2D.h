#pragma once
// A box with half-circle ends along its direction (a circle when the size is
// not longer along the direction than across it).
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

namespace engine {

enum class CapsuleDirection2D { Vertical, Horizontal };

class CapsuleCollider2D : public Collider2D {
  ENGINE_OBJECT(CapsuleCollider2D, Collider2D)
 public:
  Vector2 size{0.5f, 1};
  CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
  static void Reflect(TypeBuilder<CapsuleCollider2D>& t);

 protected:
  void LocalShape(ColliderGeometry& out) const override;
  void ShapeKey(std::vector<float>& out) const override;
};

}  // namespace engine
