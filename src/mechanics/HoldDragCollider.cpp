/*
 * Listens to a dragged object's trigger and release callbacks: an entry activates a listed target
 * and may set m_TaskDone, and a later release ends the step. Completion is thus remembered on
 * touch but acted on only when the drag ends.
 */
#include "mechanics/HoldDragCollider.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "engine/physics/Collider2D.h"
#include "mechanics/DragColliderTarget.h"
#include "sequence/DraggableItem.h"

namespace game {

void HoldDragCollider::Start() {
  m_TaskDone = false;
  if (!m_DragItem) return;
  engine::Ref<HoldDragCollider> self = this;
  m_DragItem->m_OnTriggerEnter.Assign([self](engine::Collider2D* c) {
    if (self) self->OnDragTriggerEnter(c);
  });
  m_DragItem->m_OnEndDrag.Assign([self](DraggableItem* i) {
    if (self) self->OnEndDrag(i);
  });
}

void HoldDragCollider::OnDragTriggerEnter(engine::Collider2D* collider) {
  if (!collider) return;
  auto* target = collider->GetComponent<DragColliderTarget>();
  // Colliders without a target component, and targets of other lists, are ignored.
  if (!target || m_ListTarget.empty() ||
      std::none_of(m_ListTarget.begin(), m_ListTarget.end(), [&](auto& t) { return t.get() == target; }))
    return;
  // Touching an active target again does not replay its actions.
  if (!target->IS_ACTIVE) target->DoActiveTween();
  if (CheckTaskProgress()) m_TaskDone = true;
}

bool HoldDragCollider::CheckTaskProgress() const {
  // An unset entry counts as untouched and so keeps the step from ending.
  return std::all_of(m_ListTarget.begin(), m_ListTarget.end(), [](auto& t) { return t && t->IS_ACTIVE; });
}

void HoldDragCollider::OnEndDrag(DraggableItem*) {
  if (ACTIVE && gameObject()->activeInHierarchy() && m_TaskDone) OnEndInterativeTask();
}

void HoldDragCollider::Reflect(engine::TypeBuilder<HoldDragCollider>& t) {
  t.Field("m_DragItem", &HoldDragCollider::m_DragItem).Field("m_ListTarget", &HoldDragCollider::m_ListTarget);
}

ENGINE_REGISTER(HoldDragCollider)

}  // namespace game
