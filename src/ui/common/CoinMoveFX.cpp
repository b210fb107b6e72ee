/*
 * Flies a reward icon from a start point to a target and reports its share of the reward on
 * arrival. StartMove turns rectangles into local positions, DoStartMove hides and places the icon,
 * and Fly waits, scatters it, pauses and sends it to the target. OnMoveFinish then hands over the
 * value, and ReturnLater gives the object back. Update holds a separate curved path that ends in
 * the same OnMoveFinish.
 */
#include "ui/common/CoinMoveFX.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "foundation/utils/MyUtils.h"
#include "ui/common/UiLinks.h"

namespace game {

namespace {
// A point of the unit disc, evenly spread.
engine::Vector2 InsideUnitCircle() {
  float angle = engine::Random::Range(0.f, 6.2831853f);
  // The square root keeps the spread even by area: a value of 0.25 gives radius 0.5, and the disc
  // of half the radius is indeed a quarter of the whole. Without it, points would crowd at the
  // centre.
  float r = std::sqrt(engine::Random::value());
  return {std::cos(angle) * r, std::sin(angle) * r};
}
}  // namespace

void CoinMoveFX::Awake() {
  if (!m_RectTransform) m_RectTransform = gameObject()->rectTransform();
}

// A null start or target keeps the position stored earlier, so an icon can be sent again by
// passing only what changed.
void CoinMoveFX::StartMove(engine::RectTransform* start, engine::RectTransform* target, float delay, float value) {
  if (start) {
    m_StartTransform = start;
    m_StartPos = MyUtils::GetLocalPosFromRectTransform(start, false);
    if (m_RectTransform) m_RectTransform->SetAnchoredPosition(m_StartPos);
  }
  if (target) {
    m_TargetTranform = target;
    m_TargetMove = MyUtils::GetLocalPosFromRectTransform(target, false);
  }
  DoStartMove(m_StartPos, m_TargetMove, delay, value);
}

void CoinMoveFX::DoStartMove(engine::Vector2 startPos, engine::Vector2 targetPos, float delay, float value) {
  gameObject()->SetActive(true);
  if (m_RectTransform) {
    // Zero scale hides the icon while it waits; Fly restores m_OriginScale when the delay is over.
    m_RectTransform->SetLocalScale({0, 0, 0});
    m_RectTransform->SetAnchoredPosition(startPos);
  }
  m_StartPos = startPos;
  m_TargetMove = targetPos;
  m_Value = value;
  float distance = (targetPos - startPos).magnitude();
  // The bend point lies around the midpoint, off by at most a quarter of the distance: up to 100
  // for a flight of 400. Only the curved path in Update uses it.
  m_CurvePos = (startPos + targetPos) * 0.5f + InsideUnitCircle() * (distance / 4);
  // The small random shift keeps icons launched together from moving in step. It can push a short
  // delay below zero, as 0.01 - 0.015 = -0.005, and Fly then starts without waiting.
  StartCoroutine(Fly(delay + engine::Random::Range(-0.015f, 0.015f)));
}

engine::Routine CoinMoveFX::Fly(float delay) {
  if (delay > 0) co_await engine::RealSeconds{delay};
  if (!m_RectTransform) co_return;
  m_RectTransform->SetLocalScale(m_OriginScale);
  engine::Vector2 scatter = m_StartPos + InsideUnitCircle() * kScatterRadius;
  // The final callback tests this reference before using it, since the icon may be gone when the
  // sequence ends.
  engine::Ref<CoinMoveFX> self(this);
  m_Flight = engine::tween::Tweens::Sequence();
  m_Flight.Append(engine::tween::DOAnchorPos(m_RectTransform.get(), scatter, kScatterTime)
                      .SetEase(engine::tween::Ease::OutQuad))
      .AppendCallback([] { UiLinks::PlaySound(UiSound::CoinCollect); })
      .AppendInterval(kPauseTime)
      .Append(engine::tween::DOAnchorPos(m_RectTransform.get(), m_TargetMove, m_Duration)
                  .SetEase(engine::tween::Ease::InOutQuad))
      .AppendCallback([self] {
        if (self) self->OnMoveFinish();
      });
  m_Flight.SetUpdate(true);
  m_Flight.SetTarget(this);
}

void CoinMoveFX::OnMoveFinish() {
  // Hidden by scale, not deactivated, because the object still has to run ReturnLater.
  if (m_RectTransform) m_RectTransform->SetLocalScale({0, 0, 0});
  CURVE_MOVING = false;
  // The arrival hands on the icon's share, so that its counter can add it.
  if (m_OnMoveFinish) m_OnMoveFinish(m_Value);
  UiLinks::PlaySound(UiSound::CoinCollect);
  StartCoroutine(ReturnLater());
}

engine::Routine CoinMoveFX::ReturnLater() {
  co_await engine::RealSeconds{kReturnDelay};
  // The owner's m_Despawn takes the object back if set; otherwise it is destroyed, so do not use
  // the icon after this.
  if (m_Despawn) m_Despawn(gameObject());
  else engine::Object::Destroy(gameObject());
}

void CoinMoveFX::EndMove() {
  CURVE_MOVING = false;
  // Reports a share of 0, so a listener that adds up values gains nothing from this end.
  if (m_OnMoveFinish) m_OnMoveFinish(0);
}

void CoinMoveFX::Update() {
  // The curved path: nothing switches it on, but it moves the icon when set.
  if (!CURVE_MOVING || !m_RectTransform || m_Duration <= 0) return;
  float t = (static_cast<float>(engine::Time::unscaledTime) - m_StartTime) / m_Duration;
  engine::Vector2 p = MyUtils::Bezier(t, m_StartPos, m_CurvePos, m_TargetMove);
  m_RectTransform->SetAnchoredPosition(p);
  // Arrival is judged by distance, within 3 units of the target, not by t reaching 1. OnMoveFinish
  // clears CURVE_MOVING, so the next Update does not report it again.
  if ((m_TargetMove - p).magnitude() <= 3) {
    OnMoveFinish();
    return;
  }
  engine::Vector2 dir = p - m_OldPos;
  m_OldPos = p;
  // Without movement there is no direction, so the icon keeps its last angle.
  if (dir.x != 0 || dir.y != 0)
    m_RectTransform->SetLocalEulerAngles({0, 0, MyUtils::LookToTarget2D(engine::Vector3{dir.x, dir.y, 0}, 1.f)});
}

void CoinMoveFX::OnDisable() {
  if (m_Flight.IsActive()) m_Flight.Kill();
}

void CoinMoveFX::Reflect(engine::TypeBuilder<CoinMoveFX>& t) {
  t.Field("m_RectTransform", &CoinMoveFX::m_RectTransform)
      .Field("m_StartTransform", &CoinMoveFX::m_StartTransform)
      .Field("m_TargetTranform", &CoinMoveFX::m_TargetTranform)
      .Field("m_StartPos", &CoinMoveFX::m_StartPos)
      .Field("m_TargetMove", &CoinMoveFX::m_TargetMove)
      .Field("m_Duration", &CoinMoveFX::m_Duration)
      .Method("EndMove", &CoinMoveFX::EndMove)
      .Method("OnMoveFinish", &CoinMoveFX::OnMoveFinish);
}

ENGINE_REGISTER(CoinMoveFX)

}  // namespace game
