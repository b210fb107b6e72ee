/*
 * Turns presses on one object into a facing angle, a stretch and a running sum of turning. Start
 * stores the rest scale and rotation that later steps restore; a press then stores the finger's
 * distance as the zero of the stretch, and drag frames measure against it before they tell
 * subscribers. A release restores the scale at once and leaves the rotation to the return check.
 * ACTIVE and IS_DRAGGING gate this path, and a subscriber may clear either one in the middle of a
 * drag frame.
 */
#include "mechanics/PluckItem.h"

#include <cmath>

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

// The collider handlers are assigned, not added, so they replace handlers set there before. Each
// tests its reference to the item before using it.
void PluckItem::Awake() {
  RecordFeedback();
  if (m_DragCollider) {
    engine::Ref<PluckItem> self = this;
    m_DragCollider->m_OnTriggerEnter = [self](engine::Collider2D* c) {
      if (self) self->OnItemTriggerEnter(c);
    };
    m_DragCollider->m_OnTriggerExit = [self](engine::Collider2D* c) {
      if (self) self->OnItemTriggerExit(c);
    };
  }
}

void PluckItem::Start() {
  originalScale = transform()->localScale();
  zValue = 0;
  distanceStretch = 0;
  startRot = transform()->localRotation();
  m_HasReturnRoutine = true;
}

void PluckItem::OnEnable() { CheckRotateToSnapAngle(); }

void PluckItem::OnDisable() {
  StopScratchSoundFX();
  StopRotateToSnapAngle();
}

Vector3 PluckItem::TouchPoint() const {
  return TouchPointWorld(m_OnDragOffset, mousePosition, snapDrag, transform()->position().z);
}

// Sets the world angles from the direction between the item's position and p; x and y rotation
// become 0, only z carries the facing.
void PluckItem::Face(Vector3 p) {
  Vector3 at = transform()->position();
  transform()->SetEulerAngles({0, 0, FacingAngle(p.x - at.x, p.y - at.y)});
}

void PluckItem::OnMouseDown() {
  if (!ACTIVE) return;
  PlaySoundPickItem();
  StopAllCoroutines();
  // A return still running would turn the item against the facing set below.
  StopRotateToSnapAngle();
  firstTouch = true;
  IncreaseLayerOrderSprite();
  DoScaleOnStartDrag();
  Vector3 p = TouchPoint(), at = transform()->position();
  startDragPos = p;
  // Pressing 2 units from the position makes 2 the baseline: a finger at 2 or nearer gives no
  // stretch, one at 3.5 gives 1.5.
  startDistance = std::hypot(p.x - at.x, p.y - at.y);
  Face(p);
  // Set before the start subscribers run, so one that calls ReleaseItem or EndHeldPress still
  // cancels this press.
  IS_DRAGGING = true;
  PressEffects();
  MyDeviceVibrationManager::getInstance()->DoVibration(false);
  m_OnStartDrag.Invoke(this);
}

void PluckItem::OnMouseDrag() {
  if (!ACTIVE || !IS_DRAGGING) return;
  float z0 = WorldZAngle(transform());
  Vector3 p = TouchPoint(), at = transform()->position();
  Face(p);
  float d = WorldZAngle(transform()) - z0;
  // Wraps the difference into one turn, then takes the shorter way round. From 350 to 10 the raw
  // -340 becomes 20; from 10 to 350 the raw 340 becomes -20. Both add 20 to zValue, so turning
  // back and forth adds up instead of cancelling.
  d = d - std::floor(d / 360.f) * 360.f;
  d = std::fmin(std::fmax(d, 0.f), 360.f);
  if (d > 180.f) d -= 360.f;
  zValue += std::fabs(d);
  float dist = std::hypot(at.x - p.x, at.y - p.y);
  if (dist <= startDistance) {
    transform()->SetLocalScale(originalScale);
    distanceStretch = 0;
  } else {
    distanceStretch = dist - startDistance;
    Vector3 s = transform()->localScale();
    // Linear from the rest scale, y and z untouched. With rest x 1, maxScale 2 and maxDistance 3,
    // a stretch of 1.5 gives 1.5 and a stretch of 6 gives 3. maxDistance must not be 0.
    s.x = originalScale.x + distanceStretch / maxDistance * (maxScale - originalScale.x);
    transform()->SetLocalScale(s);
  }
  // Runs after zValue and distanceStretch are updated, because PluckObject::OnDrag tests both for
  // completion.
  m_OnUpdatePosition.Invoke(this);
  // A success in the callback above ended this press: nothing is restarted.
  if (!ACTIVE || !IS_DRAGGING) return;
  FlipbookWhileHeld();
  StartHeldLoops();
}

// A press already ended by ReleaseItem or EndHeldPress is ignored here, so its end actions and
// delegates do not run. IS_DRAGGING is cleared before any of them starts.
void PluckItem::DoMouseUp() {
  if (!ACTIVE || !IS_DRAGGING) return;
  PlaySoundDropItem();
  IS_DRAGGING = false;
  StartActions(m_ListTweenEndDrag);
  CheckRotateToSnapAngle();
  transform()->SetLocalScale(originalScale);
  distanceStretch = 0;
  ReleaseEffects();
  m_OnEndDrag.Invoke(this);
  m_EndDrag.Invoke(this);
}

// Does not test ACTIVE, since PluckObject::SetDone may have cleared it just before the call.
// Unlike DoMouseUp it invokes no end-drag delegate and starts no return.
void PluckItem::EndHeldPress() {
  if (!IS_DRAGGING) return;
  IS_DRAGGING = false;
  EndHeldFeedback();
}

// The target is the local rotation stored by Start, whatever angle the item has when the tween is
// made.
engine::tween::Tween PluckItem::MakeReturnTween() {
  return engine::tween::DOLocalRotate(transform(), startRot.eulerAngles(), returnDuration);
}

void PluckItem::OnItemTriggerEnter(engine::Collider2D* other) {
  isTrigger = true;
  StartActions(m_ListTweenOnTrigger);
  m_OnTriggerEnter.Invoke(other);
}

void PluckItem::OnItemTriggerExit(engine::Collider2D* other) {
  // A flag, not a count: with two colliders inside, the first exit clears it.
  isTrigger = false;
  m_OnTriggerExit.Invoke(other);
}

// Run state such as zValue, startRot and startDistance is not registered; Start and the press set
// it.
void PluckItem::Reflect(engine::TypeBuilder<PluckItem>& t) {
  t.Field("INFINITY_ACTIVE", &PluckItem::INFINITY_ACTIVE)
      .Field("ACTIVE", &PluckItem::ACTIVE)
      .Field("snapDrag", &PluckItem::snapDrag)
      .Field("m_WaitTimeToSnapBaseRot", &PluckItem::m_WaitTimeToSnapBaseRot)
      .Field("snapToBaseRot", &PluckItem::snapToBaseRot)
      .Field("maxScale", &PluckItem::maxScale)
      .Field("maxDistance", &PluckItem::maxDistance)
      .Field("m_DragCollider", &PluckItem::m_DragCollider)
      .Field("m_ListTweenStartDrag", &PluckItem::m_ListTweenStartDrag)
      .Field("m_ListTweenEndDrag", &PluckItem::m_ListTweenEndDrag)
      .Field("m_ListTweenOnTrigger", &PluckItem::m_ListTweenOnTrigger)
      .Field("m_OnDragOffset", &PluckItem::m_OnDragOffset)
      .Field("showWhenStartDrag", &PluckItem::showWhenStartDrag)
      .Field("isVibrationWhileActive", &PluckItem::isVibrationWhileActive)
      .Field("m_Animation", &PluckItem::m_Animation)
      .Field("playOnAwake", &PluckItem::playOnAwake)
      .Field("particle", &PluckItem::particle)
      .Field("playParticle", &PluckItem::playParticle)
      .Field("m_SkeletonAnimation", &PluckItem::m_SkeletonAnimation)
      .Field("m_AnimName", &PluckItem::m_AnimName)
      .Field("playSkeletonAnim", &PluckItem::playSkeletonAnim)
      .Field("hasAnimEnd", &PluckItem::hasAnimEnd)
      .Field("m_AnimEndName", &PluckItem::m_AnimEndName)
      .Field("isLoopAnimSkeleton", &PluckItem::isLoopAnimSkeleton)
      .Field("changeSpriteRunTime", &PluckItem::changeSpriteRunTime)
      .Field("listSprite", &PluckItem::listSprite)
      .Field("spriteAnimation", &PluckItem::spriteAnimation)
      .Field("timeCount", &PluckItem::timeCount)
      .Field("m_SpriteInSide", &PluckItem::m_SpriteInSide)
      .Field("m_ListTweenOnDoneSnapToBasePos", &PluckItem::m_ListTweenOnDoneSnapToBasePos)
      .Field("m_Audio", &PluckItem::m_Audio)
      .Field("m_AudioOnStartDrag", &PluckItem::m_AudioOnStartDrag)
      .Field("m_AudioOnEndDrag", &PluckItem::m_AudioOnEndDrag)
      .Field("m_DoRotationOnEndDrag", &PluckItem::m_DoRotationOnEndDrag)
      .Field("m_RotationOnEndDrag", &PluckItem::m_RotationOnEndDrag)
      .Field("returnDuration", &PluckItem::returnDuration)
      .Field("returnCurve", &PluckItem::returnCurve)
      .Field("m_ListSpriteRender", &PluckItem::m_ListSpriteRender)
      .Field("m_ListAnimRender", &PluckItem::m_ListAnimRender)
      .Field("m_ListObjFXOnDrag", &PluckItem::m_ListObjFXOnDrag)
      .Method("DoMouseUp", &PluckItem::DoMouseUp)
      .Method("ReleaseItem", &PluckItem::ReleaseItem)
      .Method("StopRotateToSnapAngle", &PluckItem::StopRotateToSnapAngle)
      .Method("ModOnStartDrag", &PluckItem::ModOnStartDrag)
      .Method("ModOnEndDrag", &PluckItem::ModOnEndDrag);
}

ENGINE_REGISTER(PluckItem)

}  // namespace game
