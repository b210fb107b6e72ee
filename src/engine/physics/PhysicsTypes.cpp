/*
 * Registers the core and camera types, then the collider and rigidbody types, by calling
 * StaticType on each class; later calls do nothing.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/camera/CameraTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
void RegisterPhysicsTypes() {
  static bool done = false;
  if (done) return;
  // Set before the calls below, so a nested call returns at once.
  done = true;
  engine::RegisterCoreTypes();
  engine::RegisterCameraTypes();
  Collider2D::StaticType();
  BoxCollider2D::StaticType();
  CircleCollider2D::StaticType();
  PolygonCollider2D::StaticType();
  CapsuleCollider2D::StaticType();
  Rigidbody2D::StaticType();
}

}  // namespace engine
