/*
 * Runs the ordering step: it wires the objects to itself, follows the one being held and checks
 * the row after each release. Start installs the callbacks through which objects report drags and
 * slot contacts. The contact handlers keep the list of hovered slots and the current target, which
 * OnEndDrag uses and then clears. The objects swap their place numbers themselves; this class only
 * reads those numbers to decide whether the row is in order.
 */
#include "mechanics/DragObjectMultiInOrder.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "engine/physics/Collider2D.h"
#include "foundation/utils/SimpleLog.h"
#include "mechanics/DragObjectMultiInOrderItem.h"
#include "mechanics/DragObjectMultiInOrderSlot.h"
#include "mechanics/SlotHoverInternal.h"

namespace game {

using slothover::Contains;
using slothover::Distance;

void DragObjectMultiInOrder::Start() {
  engine::Ref<DragObjectMultiInOrder> self = this;
  for (auto& item : m_ListDragItem) {
    if (!item) continue;
    // Such an object is still wired and can be dragged, but CheckTaskDone stays false while it is
    // in the list, so no release can end the step.
    if (item->m_AcceptSlot.empty())
      SimpleLog::LogError("DragObjectMultiInOrder on '" + GetName() + "': object '" + item->GetName() +
                          "' has an empty field m_AcceptSlot; it can never stand on its place");
    item->m_DragObjectMulti = this;
    item->ACTIVE = true;
    item->m_OnStartDrag.Assign([self](DraggableItem* i) {
      if (self) self->OnStartDrag(i);
    });
    item->m_OnEndDrag.Assign([self](DraggableItem* i) {
      if (self) self->OnEndDrag(i);
    });
    item->m_TriggerEnter = [self](int i, engine::Collider2D* c) {
      if (self) self->OnObjectTriggerEnter(i, c);
    };
    item->m_TriggerExit = [self](int i, engine::Collider2D* c) {
      if (self) self->OnObjectTriggerExit(i, c);
    };
  }
  auto fill = [](std::vector<engine::Ref<TweenEventModel>>& list, engine::GameObject* holder) {
    auto a = HolderActions(holder);
    list.assign(a.begin(), a.end());
  };
  fill(m_ListTweenOnStartDrag, m_TweenStartDragHolder.get());
  fill(m_ListTweenOnEndDrag, m_TweenEndDragHolder.get());
  for (auto& slot : m_ListSlot)
    if (slot) slot->ACTIVE = true;
}

// One object is held at a time: the first one picked stays selected until OnEndDrag clears it, and
// a different object picked meanwhile is let go. Picking an object up also withdraws its earlier
// done state.
void DragObjectMultiInOrder::OnStartDrag(DraggableItem* item) {
  m_ListHoverSlot.clear();
  m_SelectedTargetSlot = nullptr;
  auto* picked = dynamic_cast<DragObjectMultiInOrderItem*>(item);
  if (!m_SelectedDragItem && picked) {
    m_SelectedDragItem = picked;
    picked->SetUndoneTask();
  } else if (item && item != m_SelectedDragItem.get()) {
    item->ReleaseItem();  // a second finger
  }
  StartActions(m_ListTweenOnStartDrag);
}

// Makes a slot the target only if it belongs to this step, is active and accepts the held object.
// Among several hovered slots the nearer wins: one at distance 0.4 replaces a target at 0.9, while
// a tie keeps the current one. A slot refused here can still make the object swap places, since
// the object does that itself.
void DragObjectMultiInOrder::OnObjectTriggerEnter(int, engine::Collider2D* collider) {
  if (!collider || !m_SelectedDragItem) return;
  auto* slot = collider->GetComponent<DragObjectMultiInOrderSlot>();
  if (!slot || !Contains(m_ListSlot, slot) || !slot->ACTIVE || !m_SelectedDragItem->Accepts(slot->m_SlotIndex)) return;
  if (!Contains(m_ListHoverSlot, slot)) m_ListHoverSlot.emplace_back(slot);
  if (!m_SelectedTargetSlot ||
      Distance(slot, m_SelectedDragItem.get()) < Distance(m_SelectedTargetSlot.get(), m_SelectedDragItem.get()))
    m_SelectedTargetSlot = slot;
}

void DragObjectMultiInOrder::OnObjectTriggerExit(int, engine::Collider2D* collider) {
  if (!collider || !m_SelectedDragItem || !m_SelectedDragItem->ACTIVE) return;
  auto* slot = collider->GetComponent<DragObjectMultiInOrderSlot>();
  if (!slot || !Contains(m_ListSlot, slot) || !slot->ACTIVE) return;
  m_SelectedTargetSlot = slothover::AfterExit(m_ListHoverSlot, slot, m_SelectedDragItem.get());
}

// The selection is cleared before the Ended check, so even a release after the end leaves no
// object marked as held.
void DragObjectMultiInOrder::OnEndDrag(DraggableItem* item) {
  m_SelectedDragItem = nullptr;
  if (Ended()) return;
  auto* released = dynamic_cast<DragObjectMultiInOrderItem*>(item);
  if (released && m_SelectedTargetSlot && released->Accepts(m_SelectedTargetSlot->m_SlotIndex)) {
    m_SelectedTargetSlot->PlayDropActions();
    // A unique slot takes no further drops, because OnObjectTriggerEnter skips inactive slots.
    if (m_SelectedTargetSlot->m_IsUnique) m_SelectedTargetSlot->ACTIVE = false;
    released->SetDoneTask(m_SelectedTargetSlot.get());
  }
  StartActions(m_ListTweenOnEndDrag);
  m_ListHoverSlot.clear();
  m_SelectedTargetSlot = nullptr;
  if (CheckTaskDone()) OnEndInterativeTask();
}

// Judges by the place numbers, not by m_TaskDone, so an object moved by a swap counts without
// being dropped itself. With m_AcceptSlot {0, 2}, place 0 is right and place 2 is not, although
// the object accepts both. A null entry gives false; an empty list gives true.
bool DragObjectMultiInOrder::CheckTaskDone() const {
  return std::all_of(m_ListDragItem.begin(), m_ListDragItem.end(), [](auto& i) {
    return i && !i->m_AcceptSlot.empty() && i->m_CurSlot == i->m_AcceptSlot.front();
  });
}

void DragObjectMultiInOrder::OnEndInterativeTask() {
  // When Latch returns false, the objects and slots keep their state and nothing is reported.
  if (!Latch()) return;
  // Objects marked INFINITY_ACTIVE keep their ACTIVE state after the step has ended.
  for (auto& item : m_ListDragItem)
    if (item && !item->INFINITY_ACTIVE) item->ACTIVE = false;
  for (auto& slot : m_ListSlot)
    if (slot) slot->ACTIVE = false;
  Report();
}

void DragObjectMultiInOrder::Reflect(engine::TypeBuilder<DragObjectMultiInOrder>& t) {
  t.Field("m_ListDragItem", &DragObjectMultiInOrder::m_ListDragItem)
      .Field("m_ListSlot", &DragObjectMultiInOrder::m_ListSlot)
      .Field("m_ListSlotPos", &DragObjectMultiInOrder::m_ListSlotPos)
      .Field("m_TweenStartDragHolder", &DragObjectMultiInOrder::m_TweenStartDragHolder)
      .Field("m_TweenEndDragHolder", &DragObjectMultiInOrder::m_TweenEndDragHolder);
}

ENGINE_REGISTER(DragObjectMultiInOrder)

}  // namespace game
