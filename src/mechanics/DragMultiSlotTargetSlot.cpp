/*
 * Narrows trigger events down to those of m_DragItem and passes them on through m_OnTrigger and
 * m_OnTriggerExit. Awake caches the actions and the collider that the later calls use.
 */
#include "mechanics/DragMultiSlotTargetSlot.h"

#include "engine/core/Serialize.h"
#include "engine/physics/Collider2D.h"
#include "mechanics/DraggableItemMultiSlot.h"

namespace game {

void DragMultiSlotTargetSlot::Awake() {
  auto a = HolderActions(m_TweenOnTriggerHolder.get());
  m_ListTweenOnTrigger.assign(a.begin(), a.end());
  collider = GetComponent<engine::Collider2D>();
}

// The collider's own object must carry a Collider2DController, and the DraggableItemMultiSlot
// found from there must be m_DragItem itself. Until m_DragItem is set, no collider matches.
bool DragMultiSlotTargetSlot::IsMyItem(engine::Collider2D* other) const {
  if (!other || !m_DragItem) return false;
  auto* controller = other->GetComponent<Collider2DController>();
  return controller && controller->GetComponentInParent<DraggableItemMultiSlot>() == m_DragItem.get();
}

void DragMultiSlotTargetSlot::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!IsMyItem(other)) return;
  // The listener hears of the touch before the slot's actions start.
  if (m_OnTrigger) m_OnTrigger(this);
  PlayTriggerActions();
}

void DragMultiSlotTargetSlot::OnTriggerExit2D(engine::Collider2D* other) {
  if (!IsMyItem(other)) return;
  if (m_OnTriggerExit) m_OnTriggerExit(this);
}

void DragMultiSlotTargetSlot::DisableCollider() {
  if (collider) collider->SetEnabled(false);
}

void DragMultiSlotTargetSlot::Reflect(engine::TypeBuilder<DragMultiSlotTargetSlot>& t) {
  t.Field("m_TweenOnTriggerHolder", &DragMultiSlotTargetSlot::m_TweenOnTriggerHolder)
      .Method("DisableCollider", &DragMultiSlotTargetSlot::DisableCollider);
}

ENGINE_REGISTER(DragMultiSlotTargetSlot)

}  // namespace game
