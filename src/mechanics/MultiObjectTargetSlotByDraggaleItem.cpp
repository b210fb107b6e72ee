/*
 * Passes the tool's entry into and exit from a slot to two callbacks, either of which may be
 * unset.
 */
#include "mechanics/MultiObjectTargetSlotByDraggaleItem.h"

#include "engine/core/Serialize.h"
#include "engine/physics/Collider2D.h"

namespace game {

namespace {
bool IsTool(engine::Collider2D* c) { return c && c->gameObject()->tag == "DraggableItemCollider"; }
}  // namespace

void MultiObjectTargetSlotByDraggaleItem::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!IsTool(other)) return;
  // The flag is serialized, so a template that stores false makes the very first entry count.
  if (flag1) {
    flag1 = false;
    return;
  }
  if (m_OnTrigger) m_OnTrigger(this);
}

void MultiObjectTargetSlotByDraggaleItem::OnTriggerExit2D(engine::Collider2D* other) {
  // Exits do not look at flag1, so leaving after the ignored entry is still reported.
  if (IsTool(other) && OnEndTrigger) OnEndTrigger(this);
}

void MultiObjectTargetSlotByDraggaleItem::Reflect(engine::TypeBuilder<MultiObjectTargetSlotByDraggaleItem>& t) {
  t.Field("flag1", &MultiObjectTargetSlotByDraggaleItem::flag1);
}

ENGINE_REGISTER(MultiObjectTargetSlotByDraggaleItem)

}  // namespace game
