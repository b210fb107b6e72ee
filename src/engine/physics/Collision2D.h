#pragma once
// The data a collision callback receives (OnCollisionEnter2D, Stay, Exit):
// the colliders and bodies of both sides, the contact points and the
// relative velocity before the step separated them.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
  Vector2 point;
  Vector2 normal;  // from the other collider towards this one
};

// What a collider's scripts receive: `collider` is the other collider,
// `otherCollider` this one.
struct Collision2D {
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;       // the other's body
  Rigidbody2D* otherRigidbody = nullptr;  // this one's body
  std::vector<ContactPoint2D> contacts;   // empty on exit
  Vector2 relativeVelocity;               // other's velocity minus this one's
  // The other collider's object (null when the collider is unset).
  GameObject* gameObject() const;
  // The other collider's transform (null when the collider is unset).
  Transform* transform() const;
};

}  // namespace engine
