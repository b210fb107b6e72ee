/*
 * Counts the releases of one object made while it touches a slot of the step, and ends the step
 * when the count reaches the number of slots. SetData wires the slots' enter and exit callbacks,
 * which only set a flag; the release callback reads that flag, raises the count, starts the
 * release actions and checks for the end. ReportEnd in the base lets the end out once, until
 * ResetData arms it again.
 */
#include "mechanics/DragObjectMultiSlot.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "mechanics/DragMultiSlotTargetSlot.h"
#include "mechanics/DraggableItemMultiSlot.h"

namespace game {

void DragObjectMultiSlot::Awake() { SetData(); }

void DragObjectMultiSlot::SetData() {
  curTaskDone = 0;
  // The callbacks test this reference before use, so one whose reference has become empty does
  // nothing.
  engine::Ref<DragObjectMultiSlot> self = this;
  for (auto& slot : m_ListSlot) {
    if (!slot) continue;
    slot->m_OnTrigger = [self](DragMultiSlotTargetSlot* s) {
      if (self) self->OnObjectTriggerEnter(s);
    };
    slot->m_OnTriggerExit = [self](DragMultiSlotTargetSlot* s) {
      if (self) self->OnObjectTriggerExit(s);
    };
    slot->m_DragItem = m_DragItem;
  }
  if (m_DragItem)
    m_DragItem->m_OnEndDrag.Assign([self](DraggableItem* i) {
      if (self) self->OnEndDrag(i);
    });
}

void DragObjectMultiSlot::ResetData() {
  SetData();
  m_TaskDone = false;
  m_IsDone = false;
  Rearm();
}

bool DragObjectMultiSlot::Listed(const DragMultiSlotTargetSlot* slot) const {
  return std::any_of(m_ListSlot.begin(), m_ListSlot.end(), [slot](auto& s) { return s.get() == slot; });
}

void DragObjectMultiSlot::OnObjectTriggerEnter(DragMultiSlotTargetSlot* slot) {
  if (Listed(slot)) m_IsDragItemInSlot = true;
}

void DragObjectMultiSlot::OnObjectTriggerExit(DragMultiSlotTargetSlot* slot) {
  if (Listed(slot)) m_IsDragItemInSlot = false;
}

void DragObjectMultiSlot::OnEndDrag(DraggableItem*) {
  // After the end the object stays draggable; its releases count no more.
  if (Ended()) return;
  if (m_IsDragItemInSlot) ++curTaskDone;
  StartActions(m_ListTweenOnEndDrag);
  CheckTaskDone();
}

void DragObjectMultiSlot::CheckTaskDone() {
  // With three slots, counts 1 and 2 leave the step open and 3 ends it. The size of the list is
  // used, so null entries count too, and an empty list ends at the first release.
  m_TaskDone = curTaskDone >= static_cast<int>(m_ListSlot.size());
  if (m_TaskDone) OnEndInterativeTask();
}

void DragObjectMultiSlot::OnEndInterativeTask() { ReportEnd(); }

void DragObjectMultiSlot::Reflect(engine::TypeBuilder<DragObjectMultiSlot>& t) {
  t.Field("m_DragItem", &DragObjectMultiSlot::m_DragItem)
      .Field("m_ListSlot", &DragObjectMultiSlot::m_ListSlot)
      .Field("m_ListTweenOnEndDrag", &DragObjectMultiSlot::m_ListTweenOnEndDrag)
      .Method("ResetData", &DragObjectMultiSlot::ResetData)
      .Method("CheckTaskDone", &DragObjectMultiSlot::CheckTaskDone);
}

ENGINE_REGISTER(DragObjectMultiSlot)

}  // namespace game
