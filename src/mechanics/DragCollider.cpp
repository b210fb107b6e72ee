/*
 * Tracks which listed targets the dragged item has touched and ends the step on a release once all
 * are active. Touches arrive through the item's trigger callback, activate a target and may start
 * a cooldown that FixedUpdate counts down. The touch that completes the list just sets m_TaskDone;
 * the release callback reads it, so the step does not end in mid-drag.
 */
#include "mechanics/DragCollider.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "mechanics/DragColliderTarget.h"
#include "sequence/DraggableItem.h"

namespace game {

void DragCollider::Start() {
  m_TaskDone = false;
  if (m_DragItem) {
    m_DragItem->ACTIVE = true;
    engine::Ref<DragCollider> self = this;
    m_DragItem->m_OnTriggerEnter.Assign([self](engine::Collider2D* c) {
      if (self) self->OnDragTriggerEnter(c);
    });
    m_DragItem->m_OnEndDrag.Assign([self](DraggableItem* i) {
      if (self) self->OnEndDrag(i);
    });
    m_DragItem->m_OnStartDrag.Assign([self](DraggableItem* i) {
      if (self) self->OnStartDrag(i);
    });
  }
  m_ActiveCooldown = m_CooldownAfterTriggerCollider > 0;
}

void DragCollider::FixedUpdate() {
  // The timer may run below 0, since a value above 0 is what blocks touches. A cooldown of 0.5
  // with a fixed step of 0.02 takes about 25 steps.
  if (ACTIVE && m_ActiveCooldown) m_CurrentCooldownAfterTriggerCollider -= engine::Time::fixedDeltaTime;
}

void DragCollider::OnDragTriggerEnter(engine::Collider2D* collider) {
  // A touch during the cooldown is dropped, not queued: the item has to enter that target again.
  if (!ACTIVE || !collider || m_CurrentCooldownAfterTriggerCollider > 0) return;
  auto* target = collider->GetComponent<DragColliderTarget>();
  if (!target || std::none_of(m_ListTarget.begin(), m_ListTarget.end(), [&](auto& t) { return t.get() == target; }))
    return;
  // Touching an active target again neither replays its actions nor restarts the cooldown.
  if (!target->IS_ACTIVE) {
    target->DoActiveTween();
    m_CurrentCooldownAfterTriggerCollider = m_CooldownAfterTriggerCollider;
  }
  if (CheckTaskProgress()) m_TaskDone = true;
}

bool DragCollider::CheckTaskProgress() const {
  // An empty entry counts as not done and so holds the step open. An empty list would pass, but
  // the touch handler returns before asking, as no target can be listed.
  return std::all_of(m_ListTarget.begin(), m_ListTarget.end(), [](auto& t) { return t && t->IS_ACTIVE; });
}

void DragCollider::OnEndDrag(DraggableItem*) {
  if (!ACTIVE || !gameObject()->activeInHierarchy() || !m_TaskDone || Ended()) return;
  // An item marked INFINITY_ACTIVE stays draggable after the step; others are switched off before
  // the end is reported.
  if (m_DragItem && !m_DragItem->INFINITY_ACTIVE) m_DragItem->ACTIVE = false;
  ReportEnd();
}

void DragCollider::OnStartDrag(DraggableItem*) { OnEndMiniTask(); }

void DragCollider::Reflect(engine::TypeBuilder<DragCollider>& t) {
  t.Field("m_DragItem", &DragCollider::m_DragItem)
      .Field("m_ListTarget", &DragCollider::m_ListTarget)
      .Field("m_CooldownAfterTriggerCollider", &DragCollider::m_CooldownAfterTriggerCollider)
      .Method("ResetCooldowntrigger", &DragCollider::ResetCooldowntrigger);
}

ENGINE_REGISTER(DragCollider)

}  // namespace game
