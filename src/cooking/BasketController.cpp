/*
 * Moves the basket towards the pointer's world x and leans its visual by the distance still to go.
 * Update turns the mouse position into a world x and passes it to Follow, which limits it, moves
 * the basket by spring or at constant speed, then turns the visual. The spring's speed lives in
 * currentVelocity between frames.
 */
#include "cooking/BasketController.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace game {

float CriticallyDamped(float current, float target, float& velocity, float smoothTime, float dt) {
  if (dt <= 0) return current;
  if (smoothTime <= 0) {
    velocity = 0;
    return target;
  }
  // x(t) = (x0 + (v0 + w x0) t) e^(-w t), v(t) = (v0 - w (v0 + w x0) t) e^(-w t), x relative to the target.
  float w = 2.f / smoothTime;
  float x0 = current - target;
  // Needs the incoming velocity, so it comes before the line that overwrites it. From 0 to target
  // 1 at rest, with smoothTime 0.1 and dt 0.1: w = 20, x0 = -1, c = -20, decay = 0.135, giving
  // position 0.594 and velocity 5.41.
  float c = velocity + w * x0;
  float decay = std::exp(-w * dt);
  velocity = (velocity - w * c * dt) * decay;
  return target + (x0 + c * dt) * decay;
}

void BasketController::Start() {
  startPosition = transform()->position();
  targetPosition = startPosition;
  m_Started = true;
}

void BasketController::Update() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::Vector3 m = engine::Input::mousePosition();
  engine::Vector3 world = cam->ScreenToWorldPoint({m.x, m.y, 10});
  Follow(world.x, engine::Time::deltaTime);
}

void BasketController::Follow(float pointerX, float dt) {
  // The limits are measured from startPosition, so it must be set before the first clamp.
  if (!m_Started) Start();
  engine::Vector3 pos = transform()->position();
  float x = engine::Mathf::Clamp(pointerX, startPosition.x - movementBoundary, startPosition.x + movementBoundary);
  targetPosition = {x, pos.y, pos.z};
  if (useSmoothMovement) {
    // Speed 10 gives 0.1 s; zero or less gives 0, which makes CriticallyDamped jump to the target.
    float smoothTime = movementSpeed > 0 ? 1.f / movementSpeed : 0.f;
    pos.x = CriticallyDamped(pos.x, targetPosition.x, currentVelocity, smoothTime, dt);
  } else {
    pos = engine::Vector3::MoveTowards(pos, targetPosition, movementSpeed * dt);
  }
  transform()->SetPosition(pos);
  if (!basketVisual) return;
  // Uses the position after this frame's move: 0.4 units left to the right at tiltAmount 15 asks
  // for -6 degrees.
  float wanted = -(targetPosition.x - pos.x) * tiltAmount;
  float z = basketVisual->localEulerAngles().z;
  float share = dt > 0 ? 1.f - std::exp(-tiltSpeed * dt) : 0.f;
  // DeltaAngle takes the short way round: from 354 to 0 it is +6, not -354.
  float next = z + engine::Mathf::DeltaAngle(z, wanted) * share;
  engine::Vector3 e = basketVisual->localEulerAngles();
  basketVisual->SetLocalEulerAngles({e.x, e.y, next});
}

void BasketController::Reflect(engine::TypeBuilder<BasketController>& t) {
  t.Field("movementSpeed", &BasketController::movementSpeed)
      .Field("movementBoundary", &BasketController::movementBoundary)
      .Field("useSmoothMovement", &BasketController::useSmoothMovement)
      .Field("tiltAmount", &BasketController::tiltAmount)
      .Field("tiltSpeed", &BasketController::tiltSpeed)
      .Field("basketVisual", &BasketController::basketVisual);
}

ENGINE_REGISTER(BasketController)

}  // namespace game
