/*
 * Turns an object toward the touch and ends the step when it is released at an accepted angle.
 * FixedUpdate rotates first, then UpdateLine measures the result, colours the line and keeps
 * m_AcceptTarget, which OnMouseUp reads.
 */
#include "mechanics/PizzaCutter.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Serialize.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/utils/SimpleLog.h"
#include "mechanics/TouchPoint.h"

namespace game {

void PizzaCutter::Start() {
  if (!m_LineCut) SimpleLog::LogError(GetType().name + " on '" + GetName() + "': field m_LineCut is not set; the band is not shown");
  m_AcceptTarget = false;
  UpdateLine();
}

void PizzaCutter::UpdateLine() {
  float a = WorldZAngle(transform());
  // Brings angles above 180 into the negative range: 350 becomes -10, which a target of -8 with a
  // tolerance of 5 accepts.
  if (a > 180) a -= 360;
  cur_rotation = a;
  if (std::fabs(a - m_TargetRotation) <= m_RotationAccept) {
    // The colour is written only when the angle enters or leaves the band.
    if (!m_AcceptTarget && m_LineCut) m_LineCut->startColor = m_LineCut->endColor = engine::Color(0, 1, 0, 1);
    m_AcceptTarget = true;
  } else if (m_AcceptTarget) {
    if (m_LineCut) m_LineCut->startColor = m_LineCut->endColor = engine::Color(1, 0, 0, 1);
    m_AcceptTarget = false;
  }
}

void PizzaCutter::FixedUpdate() {
  if (!ACTIVE) return;
  if (engine::Input::GetMouseButton(0)) {
    engine::Vector3 at = transform()->position();
    engine::Vector3 p = TouchPointWorld({}, {}, true, at.z);
    // A touch exactly on the pivot gives no direction, so the rotation is kept.
    if (p.x != at.x || p.y != at.y) transform()->SetEulerAngles({0, 0, FacingAngle(p.x - at.x, p.y - at.y) - 90.f});
  }
  UpdateLine();
}

void PizzaCutter::OnMouseUp() {
  if (m_AcceptTarget) OnDone();
}

void PizzaCutter::OnDone() {
  if (m_Ended || !ACTIVE || !gameObject()->activeInHierarchy()) return;
  // Set before the end is reported, so a repeated call cannot end the step twice.
  m_Ended = true;
  OnEndInterativeTask();
  gameObject()->SetActive(false);
}

void PizzaCutter::Reflect(engine::TypeBuilder<PizzaCutter>& t) {
  t.Field("m_Cutter", &PizzaCutter::m_Cutter)
      .Field("m_LineCut", &PizzaCutter::m_LineCut)
      .Field("m_TargetRotation", &PizzaCutter::m_TargetRotation)
      .Field("m_RotationAccept", &PizzaCutter::m_RotationAccept)
      .Method("OnDone", &PizzaCutter::OnDone);
}

ENGINE_REGISTER(PizzaCutter)

}  // namespace game
