/*
 * Makes an object hover around its resting pose with three endless tween sequences: up and down, a
 * turn about z, and side to side. Start records the local pose and the sequences take their
 * targets from it, so restarts do not drift. Disabling or destroying the object kills the
 * sequences, and enabling it again builds new ones.
 */
#include "sequence/AnimFoodFloating.h"

#include "engine/core/Serialize.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace tw = engine::tween;
using engine::Vector3;

void AnimFoodFloating::Start() {
  m_OriginPosition = transform()->localPosition();
  m_OriginRotation = transform()->localEulerAngles();
  StartFloatingAnimation();
}

void AnimFoodFloating::OnEnable() {
  // On the first enable Start has not recorded the pose yet; a zero origin is read as that case,
  // and Start then begins the motion itself.
  if (m_OriginPosition == Vector3{0, 0, 0}) return;
  StartFloatingAnimation();
}

void AnimFoodFloating::OnDisable() { StopFloatingAnimation(); }

void AnimFoodFloating::OnDestroy() { StopFloatingAnimation(); }

void AnimFoodFloating::StartFloatingAnimation() {
  // Two running sets would write the same position and rotation, so the old one goes first.
  StopFloatingAnimation();
  engine::Transform* t = transform();
  const Vector3 p = m_OriginPosition, r = m_OriginRotation;
  auto leg = [](tw::Tween tween) {
    tween.SetEase(tw::Ease::InOutSine);
    return tween;
  };
  m_Vertical = tw::Tweens::Sequence();
  // One cycle lasts four durations: up by the range, down by twice the range in twice the time,
  // then back. With origin y 2, range 0.5 and duration 1 the targets are 2.5, 1.5 and 2, so a loop
  // ends where the next begins.
  m_Vertical.Append(leg(tw::DOLocalMoveY(t, p.y + m_FloatingRange, m_FloatingDuration)))
      .Append(leg(tw::DOLocalMoveY(t, p.y - m_FloatingRange, 2 * m_FloatingDuration)))
      .Append(leg(tw::DOLocalMoveY(t, p.y, m_FloatingDuration)));
  m_Vertical.SetLoops(-1, tw::LoopType::Restart).SetTarget(t);

  auto angles = [r](float z) { return Vector3{r.x, r.y, z}; };
  m_Rotation = tw::Tweens::Sequence();
  m_Rotation.Append(leg(tw::DOLocalRotate(t, angles(r.z + m_RotationRange), m_RotationDuration)))
      .Append(leg(tw::DOLocalRotate(t, angles(r.z - m_RotationRange), 2 * m_RotationDuration)))
      .Append(leg(tw::DOLocalRotate(t, angles(r.z), m_RotationDuration)));
  m_Rotation.SetLoops(-1, tw::LoopType::Restart).SetDelay(0.5f).SetTarget(t);

  m_Horizontal = tw::Tweens::Sequence();
  m_Horizontal.Append(leg(tw::DOLocalMoveX(t, p.x + m_HorizontalRange, m_HorizontalDuration)))
      .Append(leg(tw::DOLocalMoveX(t, p.x - m_HorizontalRange, 2 * m_HorizontalDuration)))
      .Append(leg(tw::DOLocalMoveX(t, p.x, m_HorizontalDuration)));
  m_Horizontal.SetLoops(-1, tw::LoopType::Restart).SetDelay(1.f).SetTarget(t);
}

void AnimFoodFloating::StopFloatingAnimation() {
  // Each handle is replaced by an empty one, so a second stop, as when destroy follows disable,
  // finds no old sequence.
  for (tw::Sequence* s : {&m_Vertical, &m_Rotation, &m_Horizontal}) {
    s->Kill(false);
    *s = tw::Sequence();
  }
}

void AnimFoodFloating::SetFloatingIntensity(float intensity) {
  float k = engine::Mathf::Clamp01(intensity);
  m_FloatingRange *= k;
  m_RotationRange *= k;
  m_HorizontalRange *= k;
  // Running tweens hold targets worked out from the old ranges, so they are rebuilt; an inactive
  // object takes up the new ranges in OnEnable.
  if (gameObject()->activeInHierarchy()) StartFloatingAnimation();
}

bool AnimFoodFloating::IsFloating() const {
  return m_Vertical.IsActive() || m_Rotation.IsActive() || m_Horizontal.IsActive();
}

void AnimFoodFloating::Reflect(engine::TypeBuilder<AnimFoodFloating>& t) {
  t.Field("m_FloatingRange", &AnimFoodFloating::m_FloatingRange)
      .Field("m_FloatingDuration", &AnimFoodFloating::m_FloatingDuration)
      .Field("m_RotationRange", &AnimFoodFloating::m_RotationRange)
      .Field("m_RotationDuration", &AnimFoodFloating::m_RotationDuration)
      .Field("m_HorizontalRange", &AnimFoodFloating::m_HorizontalRange)
      .Field("m_HorizontalDuration", &AnimFoodFloating::m_HorizontalDuration)
      .Field("m_OriginPosition", &AnimFoodFloating::m_OriginPosition)
      .Field("m_OriginRotation", &AnimFoodFloating::m_OriginRotation)
      .Method("StartFloatingAnimation", &AnimFoodFloating::StartFloatingAnimation)
      .Method("StopFloatingAnimation", &AnimFoodFloating::StopFloatingAnimation)
      .Method("SetFloatingIntensity", &AnimFoodFloating::SetFloatingIntensity);
}

ENGINE_REGISTER(AnimFoodFloating)

}  // namespace game
