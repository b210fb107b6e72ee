/*
 * Turns the contacts and drags of a carried object into at most one action per drag. Contact
 * events keep m_Holding up to date, the start of a drag clears m_OnDoingAction, and the end of a
 * drag calls DoAction if the object is in use and over the target. DoActive and DoInactive switch
 * this item's ACTIVE and the carried object's ON_USED together, so the two flags agree.
 */
#include "cooking/RollCreamDragItem.h"

#include "cooking/RollCreamDraggableItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/physics/Collider2D.h"

namespace game {

void RollCreamDragItem::Awake() {
  if (!m_DragItem) return;
  engine::Ref<RollCreamDragItem> self = this;
  // The handles are kept so that OnDestroy can remove exactly these four subscriptions and leave
  // other listeners in place.
  m_HEnter = m_DragItem->m_OnTriggerEnter.Add([self](engine::Collider2D* c) {
    if (self) self->OnItemTriggerEnter(c);
  });
  m_HExit = m_DragItem->m_OnTriggerExit.Add([self](engine::Collider2D* c) {
    if (self) self->OnItemTriggerExit(c);
  });
  m_HEnd = m_DragItem->m_OnEndDrag.Add([self](RollCreamDraggableItem* i) {
    if (self) self->OnItemEndDrag(i);
  });
  m_HStart = m_DragItem->m_OnStartDrag.Add([self](RollCreamDraggableItem* i) {
    if (self) self->OnItemStartDrag(i);
  });
}

void RollCreamDragItem::OnDestroy() {
  if (!m_DragItem) return;
  m_DragItem->m_OnTriggerEnter.Remove(m_HEnter);
  m_DragItem->m_OnTriggerExit.Remove(m_HExit);
  m_DragItem->m_OnEndDrag.Remove(m_HEnd);
  m_DragItem->m_OnStartDrag.Remove(m_HStart);
}

void RollCreamDragItem::OnItemTriggerEnter(engine::Collider2D* other) {
  // The carried object reports contacts with other colliders too, so m_Holding follows the target
  // alone.
  if (other && m_Collider && other == m_Collider.get()) m_Holding = true;
}

void RollCreamDragItem::OnItemTriggerExit(engine::Collider2D* other) {
  if (other && m_Collider && other == m_Collider.get()) m_Holding = false;
}

void RollCreamDragItem::OnItemStartDrag(RollCreamDraggableItem*) { m_OnDoingAction = false; }

void RollCreamDragItem::OnItemEndDrag(RollCreamDraggableItem*) {
  if (m_DragItem && m_DragItem->ON_USED && m_Holding) DoAction();
}

void RollCreamDragItem::DoAction() {
  if (!ACTIVE || m_OnDoingAction) return;
  // Set before the callbacks, so a nested DoAction call returns at once.
  m_OnDoingAction = true;
  if (m_DragItem) m_DragItem->DoResizeOnEndDrag();
  if (onDoAction) onDoAction(m_ActionType);
  m_Event.Invoke();
  // Hiding comes last, after the FX shrink has been requested and the listeners have run.
  if (m_DisableItemOnAction && m_DragItem) m_DragItem->gameObject()->SetActive(false);
}

void RollCreamDragItem::DoActive() {
  ACTIVE = true;
  if (m_DragItem) m_DragItem->ON_USED = true;
}

void RollCreamDragItem::DoInactive() {
  ACTIVE = false;
  if (m_DragItem) m_DragItem->ON_USED = false;
}

void RollCreamDragItem::Reflect(engine::TypeBuilder<RollCreamDragItem>& t) {
  t.Field("m_ActionType", &RollCreamDragItem::m_ActionType)
      .Field("m_DragItem", &RollCreamDragItem::m_DragItem)
      .Field("m_Collider", &RollCreamDragItem::m_Collider)
      .Field("m_DisableItemOnAction", &RollCreamDragItem::m_DisableItemOnAction)
      .Field("m_Event", &RollCreamDragItem::m_Event)
      .Method("DoAction", &RollCreamDragItem::DoAction)
      .Method("DoActive", &RollCreamDragItem::DoActive)
      .Method("DoInactive", &RollCreamDragItem::DoInactive);
}

ENGINE_REGISTER(RollCreamDragItem)

}  // namespace game
