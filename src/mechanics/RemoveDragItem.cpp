/*
 * Takes the listed items out of the drag list of another object when the action is played.
 */
#include "mechanics/RemoveDragItem.h"

#include <algorithm>

#include "engine/core/Serialize.h"

namespace game {

void RemoveDragItem::PlayAction() {
  if (!m_DragObjectMulti) return;
  auto& list = m_DragObjectMulti->m_ListDragItem;
  for (auto& item : m_ListDragItem) {
    if (!item) continue;
    auto it = std::find(list.begin(), list.end(), item);
    // Erases one match for each listed item; items not found are skipped, so playing the action
    // again is harmless unless duplicates remain.
    if (it != list.end()) list.erase(it);
  }
}

void RemoveDragItem::Reflect(engine::TypeBuilder<RemoveDragItem>& t) {
  t.Field("m_DragObjectMulti", &RemoveDragItem::m_DragObjectMulti).Field("m_ListDragItem", &RemoveDragItem::m_ListDragItem);
}

ENGINE_REGISTER(RemoveDragItem)

}  // namespace game
