#pragma once
// The basket of the egg-catch game: while enabled it follows the pointer's
// x, limited to movementBoundary world units either side of where it
// started; y and z stay. Its optional visual leans against the direction of
// travel and straightens as the basket catches up.
//
// Both motions are solved over each frame's time rather than stepped by a
// fixed share per frame, so the basket ends in the same place and pose at
// any frame rate: the smooth follow is a critically damped spring
// (smoothing time 1 / movementSpeed) solved exactly for the frame, and the
// lean closes the share 1 - e^(-tiltSpeed * dt) of its gap.
#include "engine/core/Math.h"
#include "engine/core/Script.h"

namespace game {

class BasketController : public engine::Script {
  ENGINE_OBJECT(BasketController, engine::Script)
 public:
  float movementSpeed = 10;     // 1 / smoothing time; units per second without smoothing
  float movementBoundary = 2.5f;
  bool useSmoothMovement = true;
  float tiltAmount = 15;        // degrees per world unit of lag
  float tiltSpeed = 3;          // per second
  engine::Ref<engine::Transform> basketVisual;  // optional
  engine::Vector3 startPosition;
  engine::Vector3 targetPosition;
  float currentVelocity = 0;    // world units per second (smooth follow)

  void Start() override;
  void Update() override;
  // One frame of `dt` seconds towards the pointer at world x `pointerX`.
  void Follow(float pointerX, float dt);

  static void Reflect(engine::TypeBuilder<BasketController>& t);

 private:
  bool m_Started = false;
};

// Moves `current` towards `target` along a critically damped spring of
// smoothing time `smoothTime` for `dt` seconds; `velocity` is carried across
// calls.
float CriticallyDamped(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace game
