/*
 * Counts additions in m_ItemToCollect and collected items in m_ItemCollected, and ends the step
 * once the second catches up with the first. A drop travels from the item's release callback
 * through OnEndDrag and DoEndDrag to CollectItem, which queues the end through SetDone. The list
 * of items still waiting is the gate on that path, so an item must be added before its drags
 * count.
 */
#include "mechanics/CollectObject.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "engine/physics/Collider2D.h"
#include "foundation/utils/CallFuncDelay.h"
#include "mechanics/CollectObjectItem.h"
#include "sequence/DraggableItem.h"

namespace game {

engine::Routine CollectObject::IETween() {
  ACTIVE = true;
  if (m_Target) m_Target->SetEnabled(true);
  // With nothing added yet, 0 >= 0 holds and the end is queued right away.
  if (m_ItemCollected >= m_ItemToCollect) SetDone();
  co_return;
}

void CollectObject::AddItemToCollect(CollectObjectItem* item) {
  if (!item) return;
  if (auto* d = item->GetComponent<DraggableItem>()) {
    d->ACTIVE = true;
    d->m_TweenOwner = this;
    engine::Ref<CollectObject> self = this;
    // Add, unlike Assign, leaves the item's other subscribers in place.
    d->m_OnStartDrag.Add([self](DraggableItem* i) {
      if (self) self->OnStartDrag(i);
    });
    d->m_OnEndDrag.Add([self](DraggableItem* i) {
      if (self) self->OnEndDrag(i);
    });
  }
  m_CollectObjectItems.emplace_back(item);
  m_IsDone = false;
  ACTIVE = true;
  ++m_ItemToCollect;
  Rearm();  // a collectable added after the end is collected and ends the step again
}

CollectObjectItem* CollectObject::Listed(DraggableItem* d) const {
  if (!d) return nullptr;
  auto* item = d->GetComponent<CollectObjectItem>();
  bool in = std::any_of(m_CollectObjectItems.begin(), m_CollectObjectItems.end(), [item](auto& i) { return i.get() == item; });
  // The test on item matters when the draggable has no CollectObjectItem: a null could otherwise
  // match an empty entry of the list.
  return item && in ? item : nullptr;
}

void CollectObject::DoStartDrag(DraggableItem* d) {
  if (Listed(d) && ACTIVE && gameObject()->activeInHierarchy()) OnEndMiniTask();
}

void CollectObject::DoEndDrag(DraggableItem* d) {
  auto* item = Listed(d);
  if (item && ACTIVE && gameObject()->activeInHierarchy() && IsInTargetSlot(d)) CollectItem(item);
}

bool CollectObject::IsInTargetSlot(DraggableItem* d) const {
  if (!d || !d->m_DragCollider || !m_Target) return false;
  auto* c = d->m_DragCollider->GetComponent<engine::Collider2D>();
  // The bounding boxes are compared, so touching boxes are enough even where the shapes themselves
  // do not meet.
  return c && c->bounds().Intersects(m_Target->bounds());
}

void CollectObject::CollectItem(CollectObjectItem* item) {
  if (!item) return;
  auto it = std::find_if(m_CollectObjectItems.begin(), m_CollectObjectItems.end(), [item](auto& i) { return i.get() == item; });
  if (it == m_CollectObjectItems.end()) return;
  ++m_ItemCollected;
  // Taken off the list before its actions start, so a further drop of the same item is no longer
  // found and cannot count twice.
  m_CollectObjectItems.erase(it);
  item->OnCollected();
  if (m_ItemCollected >= m_ItemToCollect) SetDone();
}

void CollectObject::SetDone() {
  engine::Ref<CollectObject> self = this;
  // The counts are compared again after the delay: with 2 of 2 collected and one more added
  // meanwhile, 2 < 3 and this queued end does nothing.
  CallFuncDelay::CallFunc(kEndDelay, false, [self] {
    if (self) self->OnEndInterativeTask();
  });
}

void CollectObject::OnEndInterativeTask() {
  // A later end (the start's check and the last drop both queue one) finds
  // the step ended, unless an addition re-armed it meanwhile.
  if (m_ItemCollected < m_ItemToCollect) return;
  ReportEnd();
}

void CollectObject::Reflect(engine::TypeBuilder<CollectObject>& t) {
  t.Field("m_Target", &CollectObject::m_Target).Method("SetDone", &CollectObject::SetDone);
}

ENGINE_REGISTER(CollectObject)

}  // namespace game
