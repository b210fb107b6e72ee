#pragma once
// A simple polygon (convex or not) given by its outline. Fewer than three
// points is an error (logged once, naming the object); the collider then has
// no shape.
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
  ENGINE_OBJECT(PolygonCollider2D, Collider2D)
 public:
  std::vector<Vector2> points;
  // Replaces the outline (local space, before the offset); the shape follows at the next step or query.
  void SetPath(std::vector<Vector2> outline) { points = std::move(outline); }
  static void Reflect(TypeBuilder<PolygonCollider2D>& t);

 protected:
  void LocalShape(ColliderGeometry& out) const override;
  void ShapeKey(std::vector<float>& out) const override;

 private:
  // Triangulation cache.
  mutable std::vector<Vector2> m_CachedPoints;
  mutable std::vector<std::vector<Vector2>> m_CachedPieces;
  mutable bool m_Reported = false;
};

}  // namespace engine
