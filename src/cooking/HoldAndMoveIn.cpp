/*
 * Turns the movement of a dragged item inside a zone into progress. Awake subscribes to the item's
 * contact and drag events; entering the zone starts a speed measure, FixedUpdate refreshes it and
 * passes fast enough steps to AddProgress. That marks the step done once enough time has been
 * gathered, and OnEndDrag then ends it.
 */
#include "cooking/HoldAndMoveIn.h"

#include "cooking/CookingProgress.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "sequence/DraggableItem.h"

namespace game {

void HoldAndMoveIn::Awake() {
  InteractiveItem::Awake();
  if (m_Dragitem) {
    // The item may outlive this object, so each callback tests the reference first.
    engine::Ref<HoldAndMoveIn> self = this;
    m_HEnter = m_Dragitem->m_OnTriggerEnter.Add([self](engine::Collider2D* c) {
      if (self) self->OnDragTriggerEnter(c);
    });
    m_HExit = m_Dragitem->m_OnTriggerExit.Add([self](engine::Collider2D* c) {
      if (self) self->OnDragTriggerExit(c);
    });
    m_HStart = m_Dragitem->m_OnStartDrag.Add([self](DraggableItem* i) {
      if (self) self->OnStartDrag(i);
    });
    m_HEnd = m_Dragitem->m_OnEndDrag.Add([self](DraggableItem* i) {
      if (self) self->OnEndDrag(i);
    });
  }
  if (!m_CookingProgress) {
    // A progress already on this object is preferred, so a second one is not added beside it.
    m_CookingProgress = GetComponent<CookingProgress>();
    if (!m_CookingProgress) m_CookingProgress = gameObject()->AddComponent<CookingProgress>();
  }
}

void HoldAndMoveIn::OnDestroy() {
  if (!m_Dragitem) return;
  m_Dragitem->m_OnTriggerEnter.Remove(m_HEnter);
  m_Dragitem->m_OnTriggerExit.Remove(m_HExit);
  m_Dragitem->m_OnStartDrag.Remove(m_HStart);
  m_Dragitem->m_OnEndDrag.Remove(m_HEnd);
}

engine::Routine HoldAndMoveIn::IETween() {
  co_await engine::NextFrame{};
  TweenEventModel::PlayAction();
}

void HoldAndMoveIn::OnDragTriggerEnter(engine::Collider2D* c) {
  if (!ACTIVE || !c || c != m_DragCollider.get()) return;
  m_InDragZone = true;
  engine::Vector3 p = m_Dragitem->transform()->position();
  // Measuring starts from the entry point, so travel outside the zone does not count. With the
  // current frame noted and the speed at zero, further physics steps of this frame add nothing.
  m_LastPos = {p.x, p.y};
  m_MeasuredFrame = engine::Time::frameCount;
  m_MeasuredAt = engine::Time::fixedTime;
  m_DragVelocity = 0;
}

void HoldAndMoveIn::OnDragTriggerExit(engine::Collider2D* c) {
  // Leaving any collider clears the flag, not only the zone.
  if (ACTIVE && c && m_DragCollider) m_InDragZone = false;
}

void HoldAndMoveIn::FixedUpdate() {
  if (!m_InDragZone || m_IsDone || !m_Dragitem) return;
  float step = engine::Time::fixedDeltaTime;
  // The item moves once per drawn frame: the first physics step of a frame
  // measures the speed over the physics time since the last measure, and the
  // further steps of a slow frame keep that speed instead of reading zero.
  if (engine::Time::frameCount != m_MeasuredFrame) {
    engine::Vector3 p3 = m_Dragitem->transform()->position();
    engine::Vector2 p{p3.x, p3.y};
    double elapsed = engine::Time::fixedTime - m_MeasuredAt;
    // Falls back to one step when there is no earlier measure or no physics time has passed, which
    // avoids dividing by zero. Normally, 0.06 units over two steps of 0.02 s give 1.5 units per
    // second.
    if (m_MeasuredFrame < 0 || elapsed <= 0) elapsed = step;
    m_DragVelocity = static_cast<float>((p - m_LastPos).magnitude() / elapsed);
    m_LastPos = p;
    m_MeasuredFrame = engine::Time::frameCount;
    m_MeasuredAt = engine::Time::fixedTime;
  }
  // A small tolerance: a speed meant to equal the threshold counts.
  if (m_DragVelocity >= m_DragThreshold * (1 - 1e-4f)) AddProgress(step);
}

void HoldAndMoveIn::AddProgress(float seconds) {
  if (m_IsDone) return;
  m_CurrentProgress += seconds;
  // With 2 s needed, 0.5 s moved shows 0.25. A needed time of zero shows 1 without dividing, and
  // the step is done on this first call.
  if (m_CookingProgress) m_CookingProgress->SetProgress(m_ProgressTime > 0 ? m_CurrentProgress / m_ProgressTime : 1.f);
  if (m_CurrentProgress < m_ProgressTime) return;
  // Must be set before the OnEndDrag call below, which ends nothing while it is false.
  m_IsDone = true;
  StartActions(m_ListTweenOnDoneProgress);
  // The last step can overshoot, such as 2.01 / 2 = 1.005, so the shown progress is set to exactly
  // 1.
  if (m_CookingProgress) m_CookingProgress->SetProgress(1);
  if (m_ForceDoneByProgress) OnEndDrag(m_Dragitem.get());
}

void HoldAndMoveIn::OnStartDrag(DraggableItem*) { OnEndMiniTask(); }

void HoldAndMoveIn::OnEndDrag(DraggableItem*) {
  // A release before completion leaves the step open and keeps the time gathered so far.
  if (ACTIVE && gameObject()->activeInHierarchy() && m_IsDone) OnEndInterativeTask();
}

void HoldAndMoveIn::OnEndInterativeTask() {
  // After a forced end the player still releases the item, which can lead here a second time.
  if (m_Ended) return;
  m_Ended = true;
  InteractiveItem::OnEndInterativeTask();
}

// The zone flag, the speed and its measuring state are not registered; they are worked out during
// play.
void HoldAndMoveIn::Reflect(engine::TypeBuilder<HoldAndMoveIn>& t) {
  t.Field("m_Dragitem", &HoldAndMoveIn::m_Dragitem)
      .Field("m_CookingProgress", &HoldAndMoveIn::m_CookingProgress)
      .Field("m_DragCollider", &HoldAndMoveIn::m_DragCollider)
      .Field("m_ForceDoneByProgress", &HoldAndMoveIn::m_ForceDoneByProgress)
      .Field("m_ProgressTime", &HoldAndMoveIn::m_ProgressTime)
      .Field("m_CurrentProgress", &HoldAndMoveIn::m_CurrentProgress)
      .Field("m_DragThreshold", &HoldAndMoveIn::m_DragThreshold)
      .Field("m_ListTweenOnDoneProgress", &HoldAndMoveIn::m_ListTweenOnDoneProgress);
}

ENGINE_REGISTER(HoldAndMoveIn)

}  // namespace game
