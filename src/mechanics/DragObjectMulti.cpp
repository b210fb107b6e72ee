/*
 * Runs a step in which several objects are dropped into slots. Start hooks the objects' drag and
 * trigger events to this class; m_SelectedDragItem is the object held, m_ListHoverSlot gathers the
 * slots it touches and m_SelectedTargetSlot is the one a drop would use. A release goes through
 * OnEndDrag to AcceptDrop and then CheckTaskDone, which judges the end by the number of done
 * objects or, with m_TaskDoneBySlot, by totalSlotDone. OnEndInterativeTask then deactivates
 * objects and slots and reports after kEndDelay.
 */
#include "mechanics/DragObjectMulti.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/utils/CallFuncDelay.h"
#include "mechanics/DragObjectMultiDragItem.h"
#include "mechanics/DragObjectMultiTargetSlot.h"
#include "mechanics/SlotHoverInternal.h"

namespace game {

namespace {
using slothover::Contains;
using slothover::Distance;
engine::SpriteRenderer* FirstSprite(engine::Component* c) {
  auto all = c->GetComponentsInChildren<engine::SpriteRenderer>();
  return all.empty() ? nullptr : all.front();
}
}  // namespace

void DragObjectMulti::Start() {
  engine::Ref<DragObjectMulti> self = this;
  for (auto& item : m_ListDragItem) {
    if (!item) continue;
    item->m_DragObjectMulti = this;
    item->m_TweenOwner = this;
    item->ACTIVE = true;
    item->m_OnStartDrag.Add([self](DraggableItem* i) {
      if (self) self->OnStartDrag(i);
    });
    item->m_OnEndDrag.Add([self](DraggableItem* i) {
      if (self) self->OnEndDrag(i);
    });
    item->m_OnTriggerEnter.Add([self](engine::Collider2D* c) {
      if (self) self->OnObjectTriggerEnter(c);
    });
    item->m_OnTriggerExit.Add([self](engine::Collider2D* c) {
      if (self) self->OnObjectTriggerExit(c);
    });
  }
  for (auto& slot : m_ListSlot)
    if (slot)
      slot->SlotDone.Add([self] {
        if (self) self->SlotDone();
      });
  auto fill = [](std::vector<engine::Ref<TweenEventModel>>& list, engine::GameObject* holder) {
    auto a = HolderActions(holder);
    list.assign(a.begin(), a.end());
  };
  fill(m_ListTweenOnStartDrag, m_TweenStartDragHolder.get());
  fill(m_ListTweenOnEndDrag, m_TweenEndDragHolder.get());
  fill(m_ListTweenOnDoneDrag, m_TweenDoneDragHolder.get());
  for (auto& slot : m_ListSlot)
    if (slot) slot->ACTIVE = true;
}

// Gives null for an object of another type or one missing from m_ListDragItem, so callers can take
// null as not theirs.
DragObjectMultiDragItem* DragObjectMulti::AsListed(DraggableItem* item) const {
  auto* m = dynamic_cast<DragObjectMultiDragItem*>(item);
  return m && Contains(m_ListDragItem, m) ? m : nullptr;
}

void DragObjectMulti::ClearHover() {
  m_ListHoverSlot.clear();
  m_SelectedTargetSlot = nullptr;
}

void DragObjectMulti::OnStartDrag(DraggableItem* item) {
  OnEndMiniTask();
  ClearHover();
  auto* picked = AsListed(item);
  if (!picked) return;
  if (!m_SelectedDragItem) {
    m_SelectedDragItem = picked;
    picked->SetUndoneTask();
  } else if (m_SelectedDragItem.get() != picked) {
    // A second finger: only the object drawn on top stays held.
    auto* held = FirstSprite(m_SelectedDragItem.get());
    auto* mine = FirstSprite(picked);
    // Strictly greater: with order 5 held and 7 new, the new object takes over, while 5 against 5,
    // or a missing sprite, lets go of the new one.
    if (held && mine && mine->sortingOrder > held->sortingOrder) {
      // The release comes before the assignment, since OnEndDrag clears m_SelectedDragItem and
      // would wipe the new choice if the release reached it afterwards.
      m_SelectedDragItem->ReleaseItem();
      m_SelectedDragItem = picked;
      picked->SetUndoneTask();
    } else {
      picked->ReleaseItem();
    }
  }
  picked->m_IsInSlot = false;
  StartActions(m_ListTweenOnStartDrag);
}

void DragObjectMulti::OnObjectTriggerEnter(engine::Collider2D* collider) {
  if (!collider || !m_SelectedDragItem) return;
  auto* slot = collider->GetComponent<DragObjectMultiTargetSlot>();
  if (!slot || !Contains(m_ListSlot, slot) || !slot->ACTIVE || !m_SelectedDragItem->Accepts(slot->m_SlotIndex)) return;
  if (!Contains(m_ListHoverSlot, slot)) m_ListHoverSlot.emplace_back(slot);
  // The first slot touched is taken at once; a later one replaces it only if it is strictly nearer
  // to the object at that moment.
  if (!m_SelectedTargetSlot ||
      Distance(slot, m_SelectedDragItem.get()) < Distance(m_SelectedTargetSlot.get(), m_SelectedDragItem.get()))
    m_SelectedTargetSlot = slot;
}

void DragObjectMulti::OnObjectTriggerExit(engine::Collider2D* collider) {
  if (!collider || !m_SelectedDragItem || !m_SelectedDragItem->ACTIVE) return;
  auto* slot = collider->GetComponent<DragObjectMultiTargetSlot>();
  if (!slot || !Contains(m_ListSlot, slot) || !slot->ACTIVE) return;
  m_SelectedTargetSlot = slothover::AfterExit(m_ListHoverSlot, slot, m_SelectedDragItem.get());
}

void DragObjectMulti::AcceptDrop(DragObjectMultiDragItem* item, DragObjectMultiTargetSlot* slot,
                                 const std::function<void()>& beforeDone) {
  slot->PlayDropActions();
  if (beforeDone) beforeDone();
  // A unique slot records its object and closes; OnObjectTriggerEnter then skips it because ACTIVE
  // is false. Other slots stay open for further objects.
  if (slot->m_IsUnique) {
    slot->m_ListDragItemContain.emplace_back(item->gameObject());
    slot->ACTIVE = false;
  }
  item->SetDoneTask(slot);
  item->m_IsInSlot = true;
  if (onItemDone) {
    auto report = onItemDone;
    report();
  }
}

void DragObjectMulti::OnEndDrag(DraggableItem* item) {
  // Cleared before the ACTIVE test, so a release that the step ignores does not leave an object
  // marked as held.
  m_SelectedDragItem = nullptr;
  if (!ACTIVE || !gameObject()->activeInHierarchy()) return;
  auto* listed = AsListed(item);
  if (listed && m_SelectedTargetSlot && listed->Accepts(m_SelectedTargetSlot->m_SlotIndex))
    AcceptDrop(listed, m_SelectedTargetSlot.get());
  StartActions(m_ListTweenOnEndDrag);
  ClearHover();
  CheckTaskDone();
}

int DragObjectMulti::DoneCount() const {
  return static_cast<int>(std::count_if(m_ListDragItem.begin(), m_ListDragItem.end(), [](auto& i) { return i && i->m_TaskDone; }));
}

bool DragObjectMulti::CheckTaskDone() {
  if (!m_TaskDoneBySlot) {
    // Zero or less means as many as are listed: with five listed, a minimum of 3 needs three done
    // and 0 needs five.
    int needed = m_MinRequireItems > 0 ? m_MinRequireItems : static_cast<int>(m_ListDragItem.size());
    m_TaskDone = DoneCount() >= needed;
    if (!m_TaskDone) return false;
  } else if (totalSlotDone < static_cast<int>(m_ListSlot.size())) {
    return false;
  }
  // Repeated checks after the end get here too; the latch in OnEndInterativeTask stops the work,
  // yet true is still returned.
  OnEndInterativeTask();
  return true;
}

void DragObjectMulti::OnEndInterativeTask() {
  // A re-check from outside, or a release during the end delay, finds the
  // step ended and ends nothing again.
  if (!Latch()) return;
  StartActions(m_ListTweenOnDoneDrag);
  if (onDone) {
    // The copy lets the callback reassign onDone while it is running.
    auto report = onDone;
    report();
  }
  // Objects with INFINITY_ACTIVE keep their ACTIVE state past the end of the step.
  for (auto& item : m_ListDragItem)
    if (item && !item->INFINITY_ACTIVE) item->ACTIVE = false;
  for (auto& slot : m_ListSlot)
    if (slot) slot->ACTIVE = false;
  engine::Ref<DragObjectMulti> self = this;
  CallFuncDelay::CallFunc(kEndDelay, false, [self] {
    if (self) self->Report();
  });
}

void DragObjectMulti::Reflect(engine::TypeBuilder<DragObjectMulti>& t) {
  t.Field("m_ListDragItem", &DragObjectMulti::m_ListDragItem)
      .Field("m_ListSlot", &DragObjectMulti::m_ListSlot)
      .Field("m_MinRequireItems", &DragObjectMulti::m_MinRequireItems)
      .Field("m_TweenStartDragHolder", &DragObjectMulti::m_TweenStartDragHolder)
      .Field("m_TweenEndDragHolder", &DragObjectMulti::m_TweenEndDragHolder)
      .Field("m_TweenDoneDragHolder", &DragObjectMulti::m_TweenDoneDragHolder)
      .Field("m_TaskDoneBySlot", &DragObjectMulti::m_TaskDoneBySlot);
}

ENGINE_REGISTER(DragObjectMulti)

}  // namespace game
