/*
 * Moves an item with the pointer and reports each stage of the drag to its listeners. A press
 * records the grab offset and sets IS_DRAGGING, which the drag and release handlers require before
 * they do anything. A release clears that flag, asks for the return to base, and then notifies
 * listeners and the sad callback. Sounds, tweens and the timing of the return come from
 * TouchFeedback, which gets its move tween from MakeReturnTween. Trigger contacts arrive
 * separately through m_DragCollider and are passed on whether or not a drag is running.
 */
#include "cooking/RollCreamDraggableItem.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Shortcuts.h"
#include "foundation/application/MyDeviceVibrationManager.h"
#include "sequence/DraggableItem.h"

namespace game {

using engine::Vector3;
namespace tw = engine::tween;

void RollCreamDraggableItem::Awake() {
  RecordFeedback();
  if (m_DragCollider) {
    engine::Ref<RollCreamDraggableItem> self = this;
    m_DragCollider->m_OnTriggerEnter = [self](engine::Collider2D* c) {
      if (self) self->M_OnTriggerEnter2D(c);
    };
    m_DragCollider->m_OnTriggerExit = [self](engine::Collider2D* c) {
      if (self) self->M_OnTriggerExit2D(c);
    };
  }
  if (m_RotateOnDragObject) {
    // Brings the angle into 0..360, as fmod keeps the sign of its input: 400 becomes 40, and -30
    // stays -30 and is then raised to 330.
    float z = std::fmod(m_RotateOnDragObject->transform()->localEulerAngles().z, 360.f);
    m_StartAngle = z < 0 ? z + 360.f : z;
  }
}

void RollCreamDraggableItem::Start() { m_HasReturnRoutine = true; }

// Asks again for a return that OnDisable may have cut short, so the item need not stay stranded
// halfway.
void RollCreamDraggableItem::OnEnable() { CheckMoveToSnapPos(); }

void RollCreamDraggableItem::OnDisable() {
  StopScratchSoundFX();
  StopMoveToSnapPos();
}

Vector3 RollCreamDraggableItem::GetMousePos() const {
  engine::Camera* cam = engine::Camera::main();
  Vector3 p = transform()->position();
  // Without a main camera the world position is returned unchanged.
  return cam ? cam->WorldToScreenPoint(p) : p;
}

void RollCreamDraggableItem::RotateTo(float z) {
  if (!m_RotateOnDrag || !m_RotateOnDragObject) return;
  engine::Transform* t = m_RotateOnDragObject->transform();
  // The current x and y are read back so that the tween changes z alone.
  Vector3 e = t->localEulerAngles();
  tw::DOLocalRotate(t, {e.x, e.y, z}, m_RotateTime);
}

void RollCreamDraggableItem::OnMouseDown() {
  if (!ACTIVE) return;
  PlaySoundPickItem();
  // Keeps the distance between pointer and item for the whole drag. With the pointer at (300, 200)
  // and the item at (280, 190) the offset is (20, 10), so moving the pointer to (400, 250) puts
  // the item at (380, 240), plus m_OnDragOffset.
  mousePosition = engine::Input::mousePosition() - GetMousePos();
  TakeUpOnPress();
  IS_DRAGGING = true;
  StartActions(m_ListTweenStartDrag);
  RotateTo(m_RotateAngle);
  MyDeviceVibrationManager::getInstance()->DoVibration(false);
  m_OnStartDrag.Invoke(this);
}

void RollCreamDraggableItem::OnMouseDrag() {
  if (!ACTIVE || !IS_DRAGGING) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  Vector3 m = engine::Input::mousePosition();
  // Subtracting the offset also restores the item's screen depth, because the offset holds the
  // pointer's z minus the item's; the conversion to world space needs that depth.
  transform()->SetPosition(cam->ScreenToWorldPoint(m - mousePosition + m_OnDragOffset));
  m_OnUpdatePosition.Invoke(this);
  StartHeldLoops();
}

void RollCreamDraggableItem::OnMouseUp() {
  // After ReleaseItem the flag is already false, so this release plays no sound, starts no return
  // and notifies no one.
  if (!ACTIVE || !IS_DRAGGING) return;
  PlaySoundDropItem();
  // Cleared before the listeners run, so IsDragging is false for them.
  IS_DRAGGING = false;
  StartActions(m_ListTweenEndDrag);
  // The return is requested before m_OnEndDrag, so a listener that hides the item comes after it
  // and OnDisable can stop the movement.
  CheckMoveToSnapPos();
  RotateTo(m_StartAngle);
  StopScratchSoundFX();
  if (isVibrationWhileActive) MyDeviceVibrationManager::getInstance()->StopVibration();
  m_OnEndDrag.Invoke(this);
  if (_showSadEmojiOnEndDrag) _showSadEmojiOnEndDrag(!ON_USED);
}

void RollCreamDraggableItem::M_OnTriggerEnter2D(engine::Collider2D* other) {
  // The flag does not say which collider was touched; listeners that care, such as
  // RollCreamDragItem, compare the collider they are given.
  isTrigger = true;
  StartActions(m_ListTweenOnTrigger);
  m_OnTriggerEnter.Invoke(other);
}

void RollCreamDraggableItem::M_OnTriggerExit2D(engine::Collider2D* other) {
  isTrigger = false;
  m_OnTriggerExit.Invoke(other);
}

void RollCreamDraggableItem::ForceSetToSnapPos() {
  // An item that has never been picked up stays where it is.
  if (!firstTouch) return;
  transform()->SetPosition(startDragPos);
  // A return still running would go on moving the item after it was placed.
  StopMoveToSnapPos();
}

void RollCreamDraggableItem::CheckMoveToSnapPos() { CheckReturnToBase(snapToBasePos, m_WaitTimeToSnapBasePos); }

void RollCreamDraggableItem::StartMoveToSnapPos() { StartReturnToBase(); }

void RollCreamDraggableItem::StopMoveToSnapPos() { StopReturnToBase(); }

engine::tween::Tween RollCreamDraggableItem::MakeReturnTween() {
  // The duration is fixed, so a longer way back means a faster move, not a later arrival.
  return tw::DOMove(transform(), startDragPos, kSnapBackTime);
}

void RollCreamDraggableItem::Reflect(engine::TypeBuilder<RollCreamDraggableItem>& t) {
  // ON_USED and m_StartAngle are not registered: the first is set by the drag items at run time,
  // the second measured in Awake.
  t.Field("ACTIVE", &RollCreamDraggableItem::ACTIVE)
      .Field("snapToBasePos", &RollCreamDraggableItem::snapToBasePos)
      .Field("m_DragCollider", &RollCreamDraggableItem::m_DragCollider)
      .Field("m_ListTweenStartDrag", &RollCreamDraggableItem::m_ListTweenStartDrag)
      .Field("m_ListTweenEndDrag", &RollCreamDraggableItem::m_ListTweenEndDrag)
      .Field("m_ListTweenOnTrigger", &RollCreamDraggableItem::m_ListTweenOnTrigger)
      .Field("m_OnDragOffset", &RollCreamDraggableItem::m_OnDragOffset)
      .Field("isVibrationWhileActive", &RollCreamDraggableItem::isVibrationWhileActive)
      .Field("m_RotateOnDrag", &RollCreamDraggableItem::m_RotateOnDrag)
      .Field("m_RotateAngle", &RollCreamDraggableItem::m_RotateAngle)
      .Field("m_RotateTime", &RollCreamDraggableItem::m_RotateTime)
      .Field("m_RotateOnDragObject", &RollCreamDraggableItem::m_RotateOnDragObject)
      .Field("m_WaitTimeToSnapBasePos", &RollCreamDraggableItem::m_WaitTimeToSnapBasePos)
      .Field("m_ListTweenOnDoneSnapToBasePos", &RollCreamDraggableItem::m_ListTweenOnDoneSnapToBasePos)
      .Field("m_Audio", &RollCreamDraggableItem::m_Audio)
      .Field("m_AudioOnStartDrag", &RollCreamDraggableItem::m_AudioOnStartDrag)
      .Field("m_AudioOnEndDrag", &RollCreamDraggableItem::m_AudioOnEndDrag)
      .Field("m_ListSpriteRender", &RollCreamDraggableItem::m_ListSpriteRender)
      .Field("m_ListAnimRender", &RollCreamDraggableItem::m_ListAnimRender)
      .Field("m_ListObjFXOnDrag", &RollCreamDraggableItem::m_ListObjFXOnDrag)
      .Method("ForceSetToSnapPos", &RollCreamDraggableItem::ForceSetToSnapPos)
      .Method("CheckMoveToSnapPos", &RollCreamDraggableItem::CheckMoveToSnapPos)
      .Method("ModOnStartDrag", &RollCreamDraggableItem::ModOnStartDrag)
      .Method("ModOnEndDrag", &RollCreamDraggableItem::ModOnEndDrag);
}

ENGINE_REGISTER(RollCreamDraggableItem)

}  // namespace game
