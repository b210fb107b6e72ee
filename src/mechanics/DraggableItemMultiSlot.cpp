/*
 * Picks up, turns and drags one object while isInSlot follows the slot colliders it enters and
 * leaves. The press is handled here in full, without the base's version; dragging passes to the
 * base unless a freeze is on, and the release passes to it in either case. OnFreeze sets the
 * freeze at once and a coroutine lifts it after the given time.
 */
#include "mechanics/DraggableItemMultiSlot.h"

#include "engine/core/Serialize.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Shortcuts.h"
#include "mechanics/DragMultiSlotTargetSlot.h"
#include "foundation/sound/SoundConfig.h"
#include "foundation/application/MyDeviceVibrationManager.h"

namespace game {

void DraggableItemMultiSlot::OnMouseDown() {
  if (!ACTIVE) return;
  SoundConfig::getInstance()->PlaySoundPickItem();
  mousePosition = engine::Input::mousePosition() - GetMousePos();
  // The start position is taken at the first press only, so later pick-ups keep the first place.
  if (!firstTouch) {
    startDragPos = transform()->position();
    firstTouch = true;
  }
  IS_DRAGGING = true;
  PressEffects();
  if (m_RotateOnDrag && m_SpriteInSide) {
    engine::Transform* t = m_SpriteInSide->transform();
    engine::Vector3 e = t->eulerAngles();
    engine::tween::DORotate(t, {e.x, e.y, m_RotateAngle}, m_RotateTime);
  }
  MyDeviceVibrationManager::getInstance()->DoVibration(false);
  m_OnStartDrag.Invoke(this);
}

void DraggableItemMultiSlot::OnMouseDrag() {
  if (!isFreeze) DraggableItem::OnMouseDrag();
}

void DraggableItemMultiSlot::OnMouseUp() { DraggableItem::OnMouseUp(); }

void DraggableItemMultiSlot::OnItemTriggerEnter(engine::Collider2D* other) {
  // isInSlot is set before the listeners run, so they read the new state; isTrigger is set for any
  // collider, slot or not.
  if (other && other->GetComponent<DragMultiSlotTargetSlot>()) isInSlot = true;
  isTrigger = true;
  m_OnTriggerEnter.Invoke(other);
}

void DraggableItemMultiSlot::OnItemTriggerExit(engine::Collider2D* other) {
  if (other && other->GetComponent<DragMultiSlotTargetSlot>()) isInSlot = false;
  DraggableItem::OnItemTriggerExit(other);
}

void DraggableItemMultiSlot::OnFreeze(float time) {
  isFreeze = true;
  StartCoroutine(OnWait(time));
}

engine::Routine DraggableItemMultiSlot::OnWait(float time) {
  co_await engine::Seconds{time};
  isFreeze = false;
}

void DraggableItemMultiSlot::Reflect(engine::TypeBuilder<DraggableItemMultiSlot>& t) {
  t.Method("OnFreeze", &DraggableItemMultiSlot::OnFreeze);
}

ENGINE_REGISTER(DraggableItemMultiSlot)

}  // namespace game
