/*
 * Adds to the sorting step one action list per accepted drop, and a pause in which releases are
 * ignored. Start lets the base class wire the step, then builds the lists from their holders in
 * order. OnEndDrag picks a list by the done count and passes it to AcceptDrop as extra work, which
 * also sets the end of the pause.
 */
#include "mechanics/DragObjectMulti2.h"

#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "mechanics/DragObjectMultiDragItem.h"
#include "mechanics/DragObjectMultiTargetSlot.h"

namespace game {

void DragObjectMulti2::Start() {
  DragObjectMulti::Start();
  m_ListTweenOnDoneDragEach.clear();
  for (auto& holder : m_ListDoneDragEachItem) {
    auto a = HolderActions(holder.get());
    m_ListTweenOnDoneDragEach.emplace_back(a.begin(), a.end());
  }
  m_WaitDoneDragEach = engine::Time::time;
}

void DragObjectMulti2::OnEndDrag(DraggableItem* item) {
  m_SelectedDragItem = nullptr;
  if (!ACTIVE || !gameObject()->activeInHierarchy()) return;
  if (engine::Time::time < m_WaitDoneDragEach) return;
  // Read before AcceptDrop runs, so this drop does not shift the index: a count of 2 starts entry
  // 2, the third list. A count past the last holder starts neither actions nor a pause.
  int k = DoneCount();
  if (!m_SelectedTargetSlot) return;
  auto* listed = AsListed(item);
  if (listed && listed->Accepts(m_SelectedTargetSlot->m_SlotIndex)) {
    AcceptDrop(listed, m_SelectedTargetSlot.get(), [&] {
      if (!m_ListTweenOnDoneDragEach.empty() && k < static_cast<int>(m_ListDoneDragEachItem.size())) {
        StartActions(m_ListTweenOnDoneDragEach[static_cast<size_t>(k)]);
        m_WaitDoneDragEach = engine::Time::time + waitBetweenDoneDrag;
      }
    });
  }
  StartActions(m_ListTweenOnEndDrag);
  ClearHover();
  CheckTaskDone();
}

void DragObjectMulti2::Reflect(engine::TypeBuilder<DragObjectMulti2>& t) {
  t.Field("waitBetweenDoneDrag", &DragObjectMulti2::waitBetweenDoneDrag)
      .Field("m_ListDoneDragEachItem", &DragObjectMulti2::m_ListDoneDragEachItem);
}

ENGINE_REGISTER(DragObjectMulti2)

}  // namespace game
