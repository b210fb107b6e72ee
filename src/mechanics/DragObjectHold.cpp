/*
 * Adds up the time during which the object is both dragged and on its target, and finishes on a
 * release once curTime has reached totalTime. Start feeds the item's drag events into m_IsDrag and
 * its trigger events into m_IsTrigger; FixedUpdate adds time while both are true. OnEndDrag
 * decides whether the hold is complete and calls SetDone, with isDone guarding against a repeat.
 * FixedUpdate, ExecuteAction and the two getters all write percentProgress.
 */
#include "mechanics/DragObjectHold.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "sequence/DraggableItem.h"
#include "foundation/sound/SoundManager.h"

namespace game {

void DragObjectHold::Awake() {
  curTime = 0;
  m_FirstHold = false;
}

void DragObjectHold::Start() {
  if (!m_DragItem) return;
  m_DragItem->ACTIVE = true;
  engine::Ref<DragObjectHold> self = this;
  m_DragItem->m_OnStartDrag.Add([self](DraggableItem* i) {
    if (self) self->OnStartDrag(i);
  });
  m_DragItem->m_OnEndDrag.Add([self](DraggableItem* i) {
    if (self) self->OnEndDrag(i);
  });
  m_DragItem->m_OnTriggerEnter.Add([self](engine::Collider2D* c) {
    if (self) self->OnObjectTriggerEnter(c);
  });
  m_DragItem->m_OnTriggerExit.Add([self](engine::Collider2D* c) {
    if (self) self->OnObjectExitEnter(c);
  });
}

void DragObjectHold::FixedUpdate() {
  if (m_IsDrag && m_IsTrigger) curTime += engine::Time::fixedDeltaTime;
  // With totalTime 4 the divisor is 3.6, so 1.8 s reads 0.5. The field itself may pass 1; the
  // getters limit just what they return.
  percentProgress = curTime / (kFullProgressShare * totalTime);
  if (percentProgress > 0 && !m_FirstHold) {
    StartActions(m_TweenOnFirstHold);
    m_FirstHold = true;
  }
  // Asks the item for a release once enough time has been held; isDone stops the requests after
  // completion.
  if (ACTIVE && !isDone && m_ReleaseOnDone && curTime >= totalTime && m_DragItem) m_DragItem->DoMouseUp();
}

float DragObjectHold::GetProgress() {
  percentProgress = curTime / (kFullProgressShare * totalTime);
  return std::min(percentProgress, 1.f);
}

float DragObjectHold::GetRealProgress() {
  // Measured against the whole time, so 3.6 s of 4 reads 0.9 here but 1 in GetProgress. It
  // overwrites the same percentProgress.
  percentProgress = curTime / totalTime;
  return std::min(percentProgress, 1.f);
}

void DragObjectHold::ExecuteAction() { percentProgress = curTime / (kFullProgressShare * totalTime); }

void DragObjectHold::OnStartDrag(DraggableItem* item) {
  if (item != m_DragItem.get()) return;
  m_IsDrag = true;
  if (m_IsTrigger && m_OnDragTriggerEnter) m_OnDragTriggerEnter();
}

void DragObjectHold::OnObjectTriggerEnter(engine::Collider2D* collider) {
  if (!collider || collider != m_Target.get()) return;
  if (m_IsDrag && m_Audio) SoundManager::getInstance()->PlaySound(m_Audio, true, 1, false, 3);
  m_IsTrigger = true;
}

void DragObjectHold::OnObjectExitEnter(engine::Collider2D* collider) {
  if (!collider || collider != m_Target.get()) return;
  StopLoop();
  m_IsTrigger = false;
}

void DragObjectHold::OnEndDrag(DraggableItem*) {
  if (!ACTIVE || !gameObject()->activeInHierarchy()) {
    // The object is no longer held: a release before the step starts must
    // not leave the hold time running.
    m_IsDrag = false;
    StopLoop();
    return;
  }
  if (curTime >= totalTime && !isDone) {
    // Set before SetDone runs its callbacks, so that a release arriving during them cannot
    // complete the step twice.
    isDone = true;
    SetDone();
  }
  m_IsDrag = false;
  StopLoop();
  if (m_OnDragTriggerExit) m_OnDragTriggerExit();
}

void DragObjectHold::SetDone() {
  if (OnDone) {
    // Called through a copy, so the callback may replace or clear OnDone while it runs.
    auto report = OnDone;
    report(true);
  }
  if (m_SnapOnDone && m_DragItem && m_Target) m_DragItem->transform()->SetPosition(m_Target->transform()->position());
  if (ActionsOnDoneHolder) StartActions(HolderActions(ActionsOnDoneHolder.get()));
  StopLoop();
  gameObject()->SetActive(false);
  ReportEnd();
}

void DragObjectHold::StopLoop() {
  if (m_Audio) SoundManager::getInstance()->StopSoundLoop(m_Audio);
}

void DragObjectHold::Reflect(engine::TypeBuilder<DragObjectHold>& t) {
  t.Field("m_DragItem", &DragObjectHold::m_DragItem)
      .Field("m_Target", &DragObjectHold::m_Target)
      .Field("m_SnapOnDone", &DragObjectHold::m_SnapOnDone)
      .Field("m_ReleaseOnDone", &DragObjectHold::m_ReleaseOnDone)
      .Field("m_Audio", &DragObjectHold::m_Audio)
      .Field("ActionsOnDoneHolder", &DragObjectHold::ActionsOnDoneHolder)
      .Field("totalTime", &DragObjectHold::totalTime)
      .Field("m_TweenOnFirstHold", &DragObjectHold::m_TweenOnFirstHold)
      .Method("ExecuteAction", &DragObjectHold::ExecuteAction);
}

ENGINE_REGISTER(DragObjectHold)

}  // namespace game
