#pragma once
// A bottle of the pouring board: the main bottle tilts and pours, receiving
// bottles fill up. The bottle only animates (tilt, liquid level) and reports
// pointer presses and releases; the waiting step (WaterSorting) decides what
// a press does. The liquid is drawn from two material floats of the mask
// sprite: "_SARM" and "_FillAmount", each taken from a curve of the amount.
//
// The amount runs from 0 to 90 over m_TimeToPourAllWater seconds of scaled
// time at speed factor 1 (the factor is a curve of the amount). A pour or a
// fill that runs its full time ends with one last step at exactly that
// time, so the amount reaches 90 at any frame rate.
#include "engine/core/AnimationCurve.h"
#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Script.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class BottleController : public engine::Script {
  ENGINE_OBJECT(BottleController, engine::Script)
 public:
  enum class Status { Idle = 0, Pouring = 1, RotateBack = 2 };
  static constexpr float kFullAmount = 90;

  engine::Ref<engine::SpriteRenderer> m_BottleMask;          // gets "_SARM" and "_FillAmount"
  float m_TimeToPourAllWater = 1;                            // seconds for the amount 0..90 at speed 1
  float m_TimeToRotateBottle = 1;                            // seconds for the tilt 0..90 degrees
  float m_TimeRotateBack = 1;                                // seconds to come back upright
  engine::AnimationCurve m_ScaleAndRotationMultiplierCurve;  // amount -> "_SARM"
  engine::AnimationCurve m_FillAmountCurve;                  // amount -> "_FillAmount"
  engine::AnimationCurve m_RotationSpeedMultiplier = engine::AnimationCurve::Constant(0, 90, 1);  // amount -> speed
  bool m_MainBottle = false,
       m_ReceiveBottle = false;                       // roles, for the template's reader
  engine::Delegate<BottleController*> m_OnStartDrag;  // a press; assigned by the step
  engine::Delegate<BottleController*> m_OnEndDrag;    // a release; assigned by the step
  bool isFirstTime = true;
  engine::Vector3 m_StartPos;                  // the position at the first press
  engine::Ref<engine::Collider2D> m_Collider;  // own collider, taken at start
  Status m_CurStatus = Status::Idle;
  float m_CurAngle = 0;        // the tilt the rotate-back starts from
  float m_CurAmountWater = 0;  // 0..90: poured out (main) or received; only grows
  bool isPouring = false;      // between a press and its release
  bool isFull = false;         // a full receiver takes no presses

  // Settles upright (rotate-back), runs a pour that ends at once (Idle),
  // takes the collider.
  void Start() override;
  // Releasing the key I starts another pour routine (a no-op unless Pouring).
  void Update() override;
  void OnMouseDown() override { DoMouseDown(); }
  void OnMouseUp() override { DoMouseUp(); }
  // A press: isPouring, the first press records m_StartPos, m_OnStartDrag.
  void DoMouseDown();
  // A release: isPouring cleared, m_OnEndDrag.
  void DoMouseUp();
  // Pouring from now: the routines stopped, the pour routine started.
  void DoPour();
  // The routines stopped, the fill routine started up to `maxLevel`.
  void FillWater(int maxLevel);
  // RotateBack: the routines stopped, the bottle turns upright over
  // m_TimeRotateBack, then Idle.
  void StopPour();
  // The routines stopped: the filling stays where it is.
  void StopFillWater();
  // Both material floats for amount `a`.
  void UpdateLiquid(float a);

  static void Reflect(engine::TypeBuilder<BottleController>& t);

 private:
  engine::Routine PourRoutine();
  engine::Routine FillRoutine(int maxLevel);
  engine::Routine RotateBackRoutine();
  // One clock step of a pour or fill at time t: the amount, the angle and
  // the liquid; returns the amount of this step.
  float Step(float t);
  void SetTilt(float degrees);
};

}  // namespace game
