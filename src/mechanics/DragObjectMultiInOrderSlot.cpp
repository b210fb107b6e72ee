/*
 * Fills the slot's drop actions once, at Start, from the object set as their holder;
 * PlayDropActions then starts that stored list, so before Start has run nothing has been copied
 * into it.
 */
#include "mechanics/DragObjectMultiInOrderSlot.h"

#include "engine/core/Serialize.h"

namespace game {

void DragObjectMultiInOrderSlot::Start() {
  auto a = HolderActions(m_TweenOnDropHolder.get());
  m_ListTweenOnDrop.assign(a.begin(), a.end());
}

void DragObjectMultiInOrderSlot::Reflect(engine::TypeBuilder<DragObjectMultiInOrderSlot>& t) {
  t.Field("ACTIVE", &DragObjectMultiInOrderSlot::ACTIVE)
      .Field("m_SlotIndex", &DragObjectMultiInOrderSlot::m_SlotIndex)
      .Field("m_IsUnique", &DragObjectMultiInOrderSlot::m_IsUnique)
      .Field("m_TweenOnDropHolder", &DragObjectMultiInOrderSlot::m_TweenOnDropHolder);
}

ENGINE_REGISTER(DragObjectMultiInOrderSlot)

}  // namespace game
