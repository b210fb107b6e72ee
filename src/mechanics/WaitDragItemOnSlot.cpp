/*
 * Hooks the watched objects' landing callbacks to OnSlot, which starts the done actions and ends
 * the step through WaitStep. OnSlot is also registered as a method, so it can be invoked by name.
 */
#include "mechanics/WaitDragItemOnSlot.h"

#include "engine/core/Serialize.h"
#include "mechanics/DraggableItemWithoutSequence.h"

namespace game {

void WaitDragItemOnSlot::Start() {
  engine::Ref<WaitDragItemOnSlot> self = this;
  for (auto& item : m_ListItem) {
    if (!item) continue;
    item->m_InSlot2 = [self] {
      if (self) self->OnSlot();
    };
  }
}

void WaitDragItemOnSlot::OnSlot() {
  if (Ended()) return;
  StartActions(m_ListTweenOnDone);
  // Set before the end, so a receiver of onDone already reads it as true.
  isItemInSlot = true;
  OnEndInterativeTask();
}

void WaitDragItemOnSlot::Reflect(engine::TypeBuilder<WaitDragItemOnSlot>& t) {
  t.Field("m_ListItem", &WaitDragItemOnSlot::m_ListItem)
      .Field("m_ListTweenOnDone", &WaitDragItemOnSlot::m_ListTweenOnDone)
      .Method("OnSlot", &WaitDragItemOnSlot::OnSlot);
}

ENGINE_REGISTER(WaitDragItemOnSlot)

}  // namespace game
