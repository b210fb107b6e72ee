/*
 * Copies m_Active into the ACTIVE flag of one item and of a list of items. The two targets are
 * independent: either may be unset or empty, and null entries are skipped.
 */
#include "sequence/SetActiveDraggableItem.h"

#include "engine/core/Serialize.h"

namespace game {

void SetActiveDraggableItem::PlayAction() {
  if (m_DraggableItem) m_DraggableItem->ACTIVE = m_Active;
  for (auto& item : m_ListDraggableItem)
    if (item) item->ACTIVE = m_Active;
}

void SetActiveDraggableItem::Reflect(engine::TypeBuilder<SetActiveDraggableItem>& t) {
  t.Field("m_DraggableItem", &SetActiveDraggableItem::m_DraggableItem)
      .Field("m_ListDraggableItem", &SetActiveDraggableItem::m_ListDraggableItem)
      .Field("m_Active", &SetActiveDraggableItem::m_Active);
}

ENGINE_REGISTER(SetActiveDraggableItem)

}  // namespace game
