#pragma once
// 2D physics settings (gravity, layer collision matrix) and queries (rays,
// points, circles, boxes).
//
// The rule for callbacks: a pair of colliders reports trigger or collision
// events only when at least one of them is attached to a simulated
// Rigidbody2D, and their layers are not set to ignore each other. Trigger
// pairs need one side to be a trigger; collision pairs need both sides solid
// and one body dynamic.
//
// Query results are ordered nearest to the camera first (smallest world z),
// then newest (highest instance id); ray casts by distance along the ray.
#include <limits>
#include <vector>

#include "engine/camera/Ray.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  Vector2 normal;
  float distance = 0;
  float fraction = 0;
  Rigidbody2D* rigidbody() const;
  Transform* transform() const;
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr int AllLayers = -1;
  static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static inline Vector2 gravity{0, -9.81f};
  // Whether queries report trigger colliders.
  static inline bool queriesHitTriggers = true;
  // Whether a ray starting inside a collider reports it (at distance 0).
  static inline bool queriesStartInColliders = true;
  // Queries first move every collider to its transform's current pose.
  static inline bool autoSyncTransforms = true;

  // Layers 0..31; symmetric.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  static uint32_t GetLayerCollisionMask(int layer);

  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                              int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Infinity,
                                              int layerMask = DefaultRaycastLayers);
  // Colliders crossed by a 3D ray (a camera's pointer ray), each at the
  // point where the ray meets its object's z plane; nearest first.
  static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Infinity,
                                         int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance = Infinity,
                                                         int layerMask = DefaultRaycastLayers);

  static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = DefaultRaycastLayers);
  static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, int layerMask = DefaultRaycastLayers);
  static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                int layerMask = DefaultRaycastLayers);

  // Moves every collider and kinematic body to its transform's pose now.
  static void SyncTransforms();

  // Back to the defaults: gravity, flags, an empty ignore matrix (tests).
  static void ResetSettings();
};

}  // namespace engine
