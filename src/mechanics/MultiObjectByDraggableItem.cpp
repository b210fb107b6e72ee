/*
 * Turns a trigger entry by the tool's collider into a report to subscribers and a taken mark.
 */
#include "mechanics/MultiObjectByDraggableItem.h"

#include "engine/core/Serialize.h"
#include "engine/physics/Collider2D.h"

namespace game {

void MultiObjectByDraggableItem::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || other->gameObject()->tag != "DraggableItemCollider") return;
  // Subscribers run before the mark is set, so on the first touch they still read hasTaken as
  // false. The mark does not stop later entries from being reported again.
  m_OnTrigger.Invoke(this);
  hasTaken = true;
}

void MultiObjectByDraggableItem::Reflect(engine::TypeBuilder<MultiObjectByDraggableItem>& t) {
  t.Field("ActionDraggableItemTriggered", &MultiObjectByDraggableItem::ActionDraggableItemTriggered)
      .Field("ActionDraggableItemTriggered2", &MultiObjectByDraggableItem::ActionDraggableItemTriggered2)
      .Field("ActionTargetSlotTriggered", &MultiObjectByDraggableItem::ActionTargetSlotTriggered)
      .Field("offSpriteOnTrigger", &MultiObjectByDraggableItem::offSpriteOnTrigger)
      .Field("offColliderOnTrigger", &MultiObjectByDraggableItem::offColliderOnTrigger);
}

ENGINE_REGISTER(MultiObjectByDraggableItem)

}  // namespace game
