/*
 * Alternates between grabbing and throwing. Start routes the listed objects to OnGrab and the
 * slots to OnThrow, and isGrabbing decides which of the two is accepted, so a second grab before a
 * throw is ignored, as is a throw with nothing held. OnGrab stores the object in curItem, and
 * OnThrow plays that object's actions whichever slot was hit.
 */
#include "mechanics/DragMultiObjectByDraggableItem.h"

#include "engine/core/Serialize.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanics/MultiObjectByDraggableItem.h"
#include "mechanics/MultiObjectTargetSlotByDraggaleItem.h"
#include "sequence/DraggableItem.h"

namespace game {

void DragMultiObjectByDraggableItem::Start() {
  engine::Ref<DragMultiObjectByDraggableItem> self = this;
  for (auto& o : m_ListItemDrag)
    if (o)
      o->m_OnTrigger.Add([self](MultiObjectByDraggableItem* x) {
        if (self) self->OnGrab(x);
      });
  // Assigned, not added as for the objects above, so this replaces a handler the slot already had.
  for (auto& s : m_ListSlot)
    if (s)
      s->m_OnTrigger = [self](MultiObjectTargetSlotByDraggaleItem* x) {
        if (self) self->OnThrow(x);
      };
  if (m_DragItem) m_DragItem->m_TweenOwner = this;
}

void DragMultiObjectByDraggableItem::OnGrab(MultiObjectByDraggableItem* object) {
  if (isGrabbing || !object) return;
  curItem = object;
  if (object->ActionDraggableItemTriggered) StartActions(HolderActions(object->ActionDraggableItemTriggered.get()));
  if (object->ActionDraggableItemTriggered2) StartActions(HolderActions(object->ActionDraggableItemTriggered2.get()));
  if (object->offSpriteOnTrigger)
    if (auto* r = object->GetComponent<engine::SpriteRenderer>()) r->SetEnabled(false);
  if (object->offColliderOnTrigger)
    if (auto* c = object->GetComponent<engine::BoxCollider2D>()) c->SetEnabled(false);
  isGrabbing = true;
}

void DragMultiObjectByDraggableItem::OnThrow(MultiObjectTargetSlotByDraggaleItem*) {
  if (!isGrabbing) return;
  isGrabbing = false;
  ++m_dragObjectCount;
  if (curItem && curItem->ActionTargetSlotTriggered) StartActions(HolderActions(curItem->ActionTargetSlotTriggered.get()));
  // Throws are counted, not distinct objects: with three listed, the third throw makes 3 >= 3 and
  // ends the step.
  if (m_dragObjectCount >= static_cast<int>(m_ListItemDrag.size())) ReportEnd();
}

void DragMultiObjectByDraggableItem::Reflect(engine::TypeBuilder<DragMultiObjectByDraggableItem>& t) {
  t.Field("m_ListItemDrag", &DragMultiObjectByDraggableItem::m_ListItemDrag)
      .Field("m_ListSlot", &DragMultiObjectByDraggableItem::m_ListSlot)
      .Field("m_DragItem", &DragMultiObjectByDraggableItem::m_DragItem);
}

ENGINE_REGISTER(DragMultiObjectByDraggableItem)

}  // namespace game
