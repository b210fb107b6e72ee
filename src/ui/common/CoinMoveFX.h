#pragma once
// One flying reward icon: it pops up at the start point, bursts out to a
// scatter point (0.3 s), pauses (0.25 s), flies to its counter (m_Duration,
// 0.5 s) and hides, playing the coin-collect sound on reaching the scatter
// point and on arrival. Everything runs in real time, so a paused game still
// shows it. Positions are anchored positions in canvas units (the icon is
// anchored at its parent's bottom-left corner; see CountFXManager).
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Script.h"
#include "engine/tween/Tween.h"

namespace game {

class CoinMoveFX : public engine::Script {
  ENGINE_OBJECT(CoinMoveFX, engine::Script)
 public:
  static constexpr float kScatterTime = 0.3f, kPauseTime = 0.25f, kScatterRadius = 100;
  static constexpr float kReturnDelay = 1;  // real seconds from arrival until the icon is returned

  engine::Ref<engine::RectTransform> m_RectTransform;
  engine::Ref<engine::RectTransform> m_StartTransform, m_TargetTranform;  // optional
  engine::Vector2 m_StartPos, m_TargetMove;
  engine::Vector3 m_OriginScale{0, 0, 0};  // the scale the icon shows with
  bool CURVE_MOVING = false;
  engine::Vector2 m_CurvePos;  // control point of the curved path
  float m_StartTime = 0;
  float m_Duration = 0.5f;
  engine::Vector2 m_OldPos;
  float m_Value = 0;  // this icon's share of the amount
  // Runs on arrival with the icon's share, and on EndMove with 0.
  std::function<void(float)> m_OnMoveFinish;
  // Returns the icon to its pool once it is done (set by the manager; the
  // icon is destroyed instead when there is none).
  std::function<void(engine::GameObject*)> m_Despawn;

  // With a start rect the icon starts at its centre; with a target rect it
  // flies to that centre, else to the previous target.
  void StartMove(engine::RectTransform* start, engine::RectTransform* target, float delay, float value);
  // Shows the icon with zero scale at `startPos`, picks the curve's control
  // point and starts the flight after `delay` (+-0.015) real seconds.
  void DoStartMove(engine::Vector2 startPos, engine::Vector2 targetPos, float delay, float value);
  void EndMove();
  // Arrival: hidden by scale, the finish callback, the sound again, and the
  // icon returned 1 s later.
  void OnMoveFinish();

  void Awake() override;
  void Update() override;
  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<CoinMoveFX>& t);

 private:
  engine::Routine Fly(float delay);
  engine::Routine ReturnLater();
  engine::tween::Sequence m_Flight;
};

}  // namespace game
