#pragma once
// The per-world 2D physics: a Box2D world whose bodies and fixtures mirror
// the colliders and Rigidbody2D components, synced from transforms before
// each step and before queries; trigger and collision pairs tracked across
// steps and reported to scripts after each step.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

class PhysicsSystem2D : public WorldSystem {
 public:
  PhysicsSystem2D();
  ~PhysicsSystem2D() override;

  // The current world's system, made on first use.
  static PhysicsSystem2D& Get() { return World::Current().GetSystem<PhysicsSystem2D>(); }
  // The current world's system, or null when it has none (or there is no world).
  static PhysicsSystem2D* Find() {
    World* w = World::CurrentOrNull();
    return w ? w->FindSystem<PhysicsSystem2D>() : nullptr;
  }

  void FixedStep(float dt) override;
  int Order() const override { return -100; }

  // Mirrors an enabled collider into the simulation (colliders call it when enabled; twice does nothing).
  void AddCollider(Collider2D* c);
  // Takes a collider out; its pairs end at once with their exit calls.
  void RemoveCollider(Collider2D* c);
  // Mirrors an enabled body into the simulation (bodies call it when enabled).
  void AddBody(Rigidbody2D* rb);
  // Takes a body out, keeping its velocity for when it comes back; its colliders become static.
  void RemoveBody(Rigidbody2D* rb);

  // Colliders and bodies to their transforms' current poses.
  void SyncTransforms();

  // Queries (see Physics2D).
  std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                       bool firstOnly);
  // Colliders crossed by a 3D ray, each where the ray meets its object's z plane; nearest first.
  std::vector<RaycastHit2D> RayIntersectionAll(const Ray& ray, float distance, int layerMask);
  // Colliders containing the point; triggers only with includeTriggers.
  std::vector<Collider2D*> OverlapPointAll(Vector2 p, int layerMask, bool includeTriggers);
  // Colliders overlapping the circle (world units).
  std::vector<Collider2D*> OverlapCircleAll(Vector2 p, float r, int layerMask);
  // Colliders overlapping the box (centre, size in world units, angle in degrees).
  std::vector<Collider2D*> OverlapBoxAll(Vector2 p, Vector2 size, float angle, int layerMask);

  // Colliders in the simulation.
  size_t colliderCount() const;
  // Trigger pairs overlapping after the last step.
  size_t triggerPairCount() const;
  // Solid pairs touching after the last step.
  size_t collisionPairCount() const;

  // The colliders (of every active object, enabled) whose fixtures are in
  // the simulation.
  const std::vector<Collider2D*>& colliders() const;

 private:
  // The Box2D world, the mirrored components and the pair bookkeeping
  // (PhysicsSystem2DInternal.h).
  struct Impl;
  std::unique_ptr<Impl> m_Impl;
};

}  // namespace engine
