/*
 * Gathers the drop actions from the holder object at Start and starts them when PlayDropActions is
 * called for a drop.
 */
#include "mechanics/DragObjectMultiTargetSlot.h"

#include "engine/core/Serialize.h"

namespace game {

void DragObjectMultiTargetSlot::Start() {
  auto actions = HolderActions(m_TweenOnDropHolder.get());
  m_ListTweenOnDrop.assign(actions.begin(), actions.end());
}

void DragObjectMultiTargetSlot::PlayDropActions() {
  // Listeners of SlotDone are called before the actions start, so they run ahead of the slot's
  // tweens.
  SlotDone.Invoke();
  StartActions(m_ListTweenOnDrop);
}

void DragObjectMultiTargetSlot::Reflect(engine::TypeBuilder<DragObjectMultiTargetSlot>& t) {
  t.Field("ACTIVE", &DragObjectMultiTargetSlot::ACTIVE)
      .Field("m_SlotIndex", &DragObjectMultiTargetSlot::m_SlotIndex)
      .Field("m_IsUnique", &DragObjectMultiTargetSlot::m_IsUnique)
      .Field("m_TweenOnDropHolder", &DragObjectMultiTargetSlot::m_TweenOnDropHolder);
}

ENGINE_REGISTER(DragObjectMultiTargetSlot)

}  // namespace game
