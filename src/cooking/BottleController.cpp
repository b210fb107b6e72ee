/*
 * Runs the bottle's tilt and liquid as coroutines that share m_CurAmountWater and m_CurAngle.
 * Pouring and filling advance a local clock through Step and send the kept amount to the mask;
 * rotating back starts from the angle Step left behind. DoPour, FillWater and StopPour each stop
 * the running routines before starting their own, so two clocks don't drive the bottle at once.
 */
#include "cooking/BottleController.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
// t / duration clamped to 0..1; a zero or negative duration counts as done.
float Share(float t, float duration) { return duration > 0 ? Clamp01(t / duration) : 1.f; }
}  // namespace

void BottleController::Start() {
  StartCoroutine(RotateBackRoutine());
  StartCoroutine(PourRoutine());
  m_Collider = gameObject()->GetComponent<engine::Collider2D>();
}

void BottleController::Update() {
  if (engine::Input::GetKeyUp(engine::KeyCode::I)) StartCoroutine(PourRoutine());
}

// A press starts no routine and leaves m_CurStatus alone; isPouring is set before the delegate
// runs, so its receiver already sees the new state.
void BottleController::DoMouseDown() {
  isPouring = true;
  if (isFirstTime) {
    isFirstTime = false;
    m_StartPos = transform()->position();
  }
  m_OnStartDrag.Invoke(this);
}

void BottleController::DoMouseUp() {
  isPouring = false;
  m_OnEndDrag.Invoke(this);
}

void BottleController::DoPour() {
  // Must be set before the routine starts, because PourRoutine loops only while the status is
  // Pouring.
  m_CurStatus = Status::Pouring;
  StopAllCoroutines();
  StartCoroutine(PourRoutine());
}

void BottleController::FillWater(int maxLevel) {
  StopAllCoroutines();
  StartCoroutine(FillRoutine(maxLevel));
}

void BottleController::StopPour() {
  m_CurStatus = Status::RotateBack;
  StopAllCoroutines();
  StartCoroutine(RotateBackRoutine());
}

void BottleController::StopFillWater() { StopAllCoroutines(); }

void BottleController::UpdateLiquid(float a) {
  if (!m_BottleMask) return;
  m_BottleMask->SetFloat("_SARM", m_ScaleAndRotationMultiplierCurve.Evaluate(a));
  m_BottleMask->SetFloat("_FillAmount", m_FillAmountCurve.Evaluate(a));
}

void BottleController::SetTilt(float degrees) { transform()->SetEulerAngles({0, 0, degrees}); }

// Each routine restarts its clock at 0, but the stored amount keeps its maximum. With 45 already
// poured and a full time of 1 s, a new pour leaves the liquid still until t passes 0.5, where the
// step amount reaches 45 again.
float BottleController::Step(float t) {
  float amount = Share(t, m_TimeToPourAllWater) * kFullAmount;
  m_CurAmountWater = std::max(m_CurAmountWater, amount);
  m_CurAngle = amount;
  return amount;
}

engine::Routine BottleController::PourRoutine() {
  float t = 0;
  while (m_CurStatus == Status::Pouring) {
    // The full time reached: one last step at exactly that time (amount
    // 90), whatever the frame time was.
    bool last = t >= m_TimeToPourAllWater;
    // The lower bound keeps the clock from going negative when the duration is; Share then still
    // returns 1, so the first pass already yields 90.
    if (last) t = std::max(m_TimeToPourAllWater, 0.f);
    float amount = Step(t);
    // The tilt has its own duration: with 0.5 s to rotate and 1 s to pour, t = 0.25 gives 45
    // degrees but an amount of 22.5.
    SetTilt(Share(t, m_TimeToRotateBottle) * 90.f);
    UpdateLiquid(m_CurAmountWater);
    // Ends with the status still Pouring and the bottle tilted; StopPour is what turns it back.
    if (last) break;
    t += engine::Time::deltaTime * m_RotationSpeedMultiplier.Evaluate(amount);
    co_await engine::EndOfFrame{};
  }
}

engine::Routine BottleController::FillRoutine(int maxLevel) {
  float t = 0;
  while (true) {
    bool last = t >= m_TimeToPourAllWater;
    if (last) t = std::max(m_TimeToPourAllWater, 0.f);
    float amount = Step(t);
    UpdateLiquid(m_CurAmountWater);
    // Tested after the step, so the level can pass maxLevel by part of a frame: at 1.8 per frame a
    // limit of 50 stops at 50.4. A limit above 90 is not reached, and the fill then ends without
    // setting isFull.
    if (m_CurAmountWater >= static_cast<float>(maxLevel)) {
      isFull = true;
      if (m_Collider) m_Collider->SetEnabled(false);
      break;
    }
    if (last) break;
    t += engine::Time::deltaTime * m_RotationSpeedMultiplier.Evaluate(amount);
    co_await engine::EndOfFrame{};
  }
}

engine::Routine BottleController::RotateBackRoutine() {
  float t = 0;
  while (t < m_TimeRotateBack) {
    SetTilt(m_CurAngle * (1.f - Share(t, m_TimeRotateBack)));
    // Only "_SARM" follows here; "_FillAmount" keeps its last value, as no liquid moves.
    if (m_BottleMask) m_BottleMask->SetFloat("_SARM", m_ScaleAndRotationMultiplierCurve.Evaluate(m_CurAmountWater));
    t += engine::Time::deltaTime;
    co_await engine::EndOfFrame{};
  }
  // The loop stops short of a share of 1, or is skipped for a zero duration, so the upright pose
  // is set here.
  SetTilt(0);
  m_CurStatus = Status::Idle;
}

void BottleController::Reflect(engine::TypeBuilder<BottleController>& t) {
  t.Field("m_BottleMask", &BottleController::m_BottleMask)
      .Field("m_TimeToPourAllWater", &BottleController::m_TimeToPourAllWater)
      .Field("m_TimeToRotateBottle", &BottleController::m_TimeToRotateBottle)
      .Field("m_TimeRotateBack", &BottleController::m_TimeRotateBack)
      .Field("m_ScaleAndRotationMultiplierCurve", &BottleController::m_ScaleAndRotationMultiplierCurve)
      .Field("m_FillAmountCurve", &BottleController::m_FillAmountCurve)
      .Field("m_RotationSpeedMultiplier", &BottleController::m_RotationSpeedMultiplier)
      .Field("m_MainBottle", &BottleController::m_MainBottle)
      .Field("m_ReceiveBottle", &BottleController::m_ReceiveBottle)
      .Method("DoPour", &BottleController::DoPour)
      .Method("StopPour", &BottleController::StopPour)
      .Method("StopFillWater", &BottleController::StopFillWater);
}

ENGINE_REGISTER(BottleController)

}  // namespace game
