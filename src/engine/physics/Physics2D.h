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
  // The body the hit collider is attached to (null: none, or no hit).
  Rigidbody2D* rigidbody() const;
  // The hit collider's transform (null when nothing was hit).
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
  // True when layer1 and layer2 ignore each other; false for layers outside 0..31.
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // Bit j set: `layer` collides with layer j (0 for a layer outside 0..31).
  static uint32_t GetLayerCollisionMask(int layer);

  // The nearest collider along the ray within `distance` world units; the hit tests false when none.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                              int layerMask = DefaultRaycastLayers);
  // Every collider along the ray, nearest first.
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Infinity,
                                              int layerMask = DefaultRaycastLayers);
  // Colliders crossed by a 3D ray (a camera's pointer ray), each at the
  // point where the ray meets its object's z plane; nearest first.
  static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Infinity,
                                         int layerMask = DefaultRaycastLayers);
  // Every collider the ray meets, nearest first.
  static std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance = Infinity,
                                                         int layerMask = DefaultRaycastLayers);

  // The nearest collider (smallest world z, then newest) containing the point; null when none.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);
  // Every collider containing the point, nearest first.
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = DefaultRaycastLayers);
  // The nearest collider overlapping the circle (world units); null when none.
  static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = DefaultRaycastLayers);
  // Every collider overlapping the circle, nearest first.
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, int layerMask = DefaultRaycastLayers);
  // The nearest collider overlapping the box (centre, size in world units, angle in degrees); null when none.
  static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask = DefaultRaycastLayers);
  // Every collider overlapping the box, nearest first.
  static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                int layerMask = DefaultRaycastLayers);

  // Moves every collider and kinematic body to its transform's pose now.
  static void SyncTransforms();

  // Back to the defaults: gravity, flags, an empty ignore matrix (tests).
  static void ResetSettings();
};

}  // namespace engine
