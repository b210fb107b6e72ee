/*
 * Turns an object about z so that it faces the pointer while it is held. A press turns it once and
 * sets IS_DRAGGING, each drag event turns it again through TurnToFinger and DialAngle, and
 * DoMouseUp closes the drag and asks for the turn back to rest. ACTIVE gates all three, and the
 * drag and release also need IS_DRAGGING. Other code follows the dial through its delegates, which
 * are invoked after the rotation has been written.
 */
#include "mechanics/RotateByTouchDirectItem.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Serialize.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Shortcuts.h"
#include "mechanics/TouchPoint.h"
#include "foundation/application/MyDeviceVibrationManager.h"

namespace game {

using engine::Vector3;

void RotateByTouchDirectItem::Awake() {
  RecordFeedback();
  // The collider is optional. Its two callbacks are assigned here, and each tests its captured
  // reference before forwarding to this object.
  if (m_DragCollider) {
    engine::Ref<RotateByTouchDirectItem> self = this;
    m_DragCollider->m_OnTriggerEnter = [self](engine::Collider2D* c) {
      if (self) self->OnItemTriggerEnter(c);
    };
    m_DragCollider->m_OnTriggerExit = [self](engine::Collider2D* c) {
      if (self) self->OnItemTriggerExit(c);
    };
  }
}

// The rest rotation is whatever local rotation the object has at this moment, so a turn made
// before Start becomes part of it. MakeReturnTween depends on this value.
void RotateByTouchDirectItem::Start() {
  startRot = transform()->localRotation();
  m_HasReturnRoutine = true;
}

// OnDisable stops a return in progress, so enabling asks for it again; otherwise a dial switched
// off halfway would stay where it stopped.
void RotateByTouchDirectItem::OnEnable() { CheckRotateToSnapAngle(); }

void RotateByTouchDirectItem::OnDisable() {
  StopScratchSoundFX();
  StopRotateToSnapAngle();
}

// The order of steps matters: offset, then one fold, then the clamp. Facing 350 with offset 20
// gives 370, which the fold turns into 10; without the fold it stays 370 and a maximum of 360 cuts
// it to 360. Facing 315 folds to -45, and a minimum of -30 then lifts it to -30. Exactly 180 is
// not folded.
float RotateByTouchDirectItem::DialAngle(float facing) const {
  float a = facing;
  if (m_DoOffsetRotation) a += m_OffsetRotation;
  if (m_LimitBy180 && a > 180) a -= 360;
  if (m_RotationThreshold) {
    if (a < minRotation) a = minRotation;
    if (a > maxRotation) a = maxRotation;
  }
  return a;
}

// The pointer is converted at the dial's own depth, and the direction is taken from the dial's
// position to that point. x and y rotation are written as 0, so a tilt about those axes does not
// survive a touch.
void RotateByTouchDirectItem::TurnToFinger() {
  Vector3 at = transform()->position();
  Vector3 p = TouchPointWorld(m_OnDragOffset, mousePosition, snapDrag, at.z);
  transform()->SetEulerAngles({0, 0, DialAngle(FacingAngle(p.x - at.x, p.y - at.y))});
}

void RotateByTouchDirectItem::OnMouseDown() {
  if (!ACTIVE) return;
  PlaySoundPickItem();
  // A return left over from the last release would pull against the finger, so it is stopped
  // before the dial is turned.
  StopAllCoroutines();
  StopRotateToSnapAngle();
  // Only the first press records the position; later presses keep it.
  if (!firstTouch) {
    startDragPos = transform()->position();
    firstTouch = true;
  }
  IncreaseLayerOrderSprite();
  DoScaleOnStartDrag();
  // The dial turns before m_OnStartDrag is invoked, so listeners already read the angle under the
  // finger.
  TurnToFinger();
  IS_DRAGGING = true;
  PressEffects();
  MyDeviceVibrationManager::getInstance()->DoVibration(false);
  m_OnStartDrag.Invoke(this);
}

void RotateByTouchDirectItem::OnMouseDrag() {
  if (!ACTIVE || !IS_DRAGGING) return;
  TurnToFinger();
  m_OnUpdatePosition.Invoke(this);
  // A listener of m_OnUpdatePosition may have cleared ACTIVE or called ReleaseItem, so both flags
  // are tested again before the held effects run.
  if (!ACTIVE || !IS_DRAGGING) return;
  FlipbookWhileHeld();
  StartHeldLoops();
}

void RotateByTouchDirectItem::DoMouseUp() {
  // A release with no drag in progress, for example after ReleaseItem, plays no sound and reports
  // nothing.
  if (!ACTIVE || !IS_DRAGGING) return;
  PlaySoundDropItem();
  IS_DRAGGING = false;
  StartActions(m_ListTweenEndDrag);
  // The return is requested before the listeners run. A step that accepts the angle therefore has
  // to stop the return itself before it snaps the dial.
  CheckRotateToSnapAngle();
  ReleaseEffects();
  m_OnEndDrag.Invoke(this);
  m_EndDrag.Invoke(this);
}

// The tween works on local rotation because startRot was read as a local rotation.
engine::tween::Tween RotateByTouchDirectItem::MakeReturnTween() {
  return engine::tween::DOLocalRotate(transform(), startRot.eulerAngles(), returnDuration);
}

void RotateByTouchDirectItem::OnItemTriggerEnter(engine::Collider2D* other) {
  // The flag changes before the actions and listeners run, so they see the new state.
  isTrigger = true;
  StartActions(m_ListTweenOnTrigger);
  m_OnTriggerEnter.Invoke(other);
}

// Leaving starts no actions; it updates the flag and tells the listeners.
void RotateByTouchDirectItem::OnItemTriggerExit(engine::Collider2D* other) {
  isTrigger = false;
  m_OnTriggerExit.Invoke(other);
}

// startRot and IS_DRAGGING are left out because they are set while the game runs.
void RotateByTouchDirectItem::Reflect(engine::TypeBuilder<RotateByTouchDirectItem>& t) {
  using R = RotateByTouchDirectItem;
  t.Field("INFINITY_ACTIVE", &R::INFINITY_ACTIVE)
      .Field("ACTIVE", &R::ACTIVE)
      .Field("snapDrag", &R::snapDrag)
      .Field("m_WaitTimeToSnapBaseRot", &R::m_WaitTimeToSnapBaseRot)
      .Field("snapToBaseRot", &R::snapToBaseRot)
      .Field("m_DragCollider", &R::m_DragCollider)
      .Field("m_ListTweenStartDrag", &R::m_ListTweenStartDrag)
      .Field("m_ListTweenEndDrag", &R::m_ListTweenEndDrag)
      .Field("m_ListTweenOnTrigger", &R::m_ListTweenOnTrigger)
      .Field("m_OnDragOffset", &R::m_OnDragOffset)
      .Field("showWhenStartDrag", &R::showWhenStartDrag)
      .Field("isVibrationWhileActive", &R::isVibrationWhileActive)
      .Field("m_Animation", &R::m_Animation)
      .Field("playOnAwake", &R::playOnAwake)
      .Field("particle", &R::particle)
      .Field("playParticle", &R::playParticle)
      .Field("m_SkeletonAnimation", &R::m_SkeletonAnimation)
      .Field("m_AnimName", &R::m_AnimName)
      .Field("playSkeletonAnim", &R::playSkeletonAnim)
      .Field("hasAnimEnd", &R::hasAnimEnd)
      .Field("m_AnimEndName", &R::m_AnimEndName)
      .Field("isLoopAnimSkeleton", &R::isLoopAnimSkeleton)
      .Field("changeSpriteRunTime", &R::changeSpriteRunTime)
      .Field("listSprite", &R::listSprite)
      .Field("spriteAnimation", &R::spriteAnimation)
      .Field("timeCount", &R::timeCount)
      .Field("m_SpriteInSide", &R::m_SpriteInSide)
      .Field("m_ListTweenOnDoneSnapToBasePos", &R::m_ListTweenOnDoneSnapToBasePos)
      .Field("m_Audio", &R::m_Audio)
      .Field("m_AudioOnStartDrag", &R::m_AudioOnStartDrag)
      .Field("m_AudioOnEndDrag", &R::m_AudioOnEndDrag)
      .Field("m_RotationThreshold", &R::m_RotationThreshold)
      .Field("maxRotation", &R::maxRotation)
      .Field("minRotation", &R::minRotation)
      .Field("m_DoRotationOnEndDrag", &R::m_DoRotationOnEndDrag)
      .Field("m_RotationOnEndDrag", &R::m_RotationOnEndDrag)
      .Field("returnDuration", &R::returnDuration)
      .Field("m_LimitBy180", &R::m_LimitBy180)
      .Field("returnCurve", &R::returnCurve)
      .Field("m_DoOffsetRotation", &R::m_DoOffsetRotation)
      .Field("m_OffsetRotation", &R::m_OffsetRotation)
      .Field("m_ListSpriteRender", &R::m_ListSpriteRender)
      .Field("m_ListAnimRender", &R::m_ListAnimRender)
      .Field("m_ListObjFXOnDrag", &R::m_ListObjFXOnDrag)
      .Method("DoMouseUp", &R::DoMouseUp)
      .Method("ReleaseItem", &R::ReleaseItem)
      .Method("StopRotateToSnapAngle", &R::StopRotateToSnapAngle)
      .Method("ModOnStartDrag", &R::ModOnStartDrag)
      .Method("ModOnEndDrag", &R::ModOnEndDrag);
}

ENGINE_REGISTER(RotateByTouchDirectItem)

}  // namespace game
