#pragma once
// Base of the 2D colliders (box, circle, polygon and capsule shapes on an
// object), moved by their transform or by the Rigidbody2D they are attached
// to.
//
// Fields are plain members (templates set them); the physics system reads
// them at every fixed step and before every query, so changing a field or
// the transform takes effect then. bounds() and OverlapPoint() read the
// transform directly.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
class PhysicsSystem2D;

// World-space geometry of a collider: convex polygons and circles.
struct ColliderGeometry {
  struct Circle {
    Vector2 center;
    float radius = 0;
  };
  std::vector<std::vector<Vector2>> polygons;  // convex, counter-clockwise or not
  std::vector<Circle> circles;
  float polygonRadius = 0;  // rounded polygon corners (box edge radius)
  // No polygon and no circle: the collider has no shape.
  bool empty() const { return polygons.empty() && circles.empty(); }
};

class Collider2D : public Behaviour {
  ENGINE_OBJECT(Collider2D, Behaviour)
 public:
  Vector2 offset;
  bool isTrigger = false;

  // World axis-aligned bounds (z: the object's world z, no depth). All zero
  // while the collider is disabled or its object inactive.
  Bounds bounds() const;
  // The Rigidbody2D on this object or the nearest active parent; null when
  // the collider is moved by its transform alone.
  Rigidbody2D* attachedRigidbody() const;
  // True when the world point lies inside the shape (false while disabled).
  bool OverlapPoint(Vector2 worldPoint) const;

  // The shape in world space from the current transform.
  ColliderGeometry WorldGeometry() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Collider2D>& t);

 protected:
  // The shape in the object's local space (offset applied, unscaled).
  virtual void LocalShape(ColliderGeometry& out) const = 0;
  // Appends the values the shape is made from (to notice changes cheaply).
  virtual void ShapeKey(std::vector<float>& out) const = 0;

 private:
  friend class PhysicsSystem2D;
  // Physics-system state.
  b2Body* m_OwnBody = nullptr;  // static body of a collider without a rigidbody
  b2Body* m_Host = nullptr;     // the body its fixtures are on
  Rigidbody2D* m_Rigidbody = nullptr;
  Transform* m_CachedParent = nullptr;
  uint64_t m_RigidbodyEpoch = 0;
  std::vector<b2Fixture*> m_Fixtures;
  std::vector<float> m_Signature;  // what the fixtures were built from
  bool m_Registered = false;
};

}  // namespace engine
