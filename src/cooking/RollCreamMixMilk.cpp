/*
 * Turns the tool's trigger and drag callbacks into a zone flag and a measured speed that run or
 * freeze the mixing. Awake subscribes to the tool, entering the zone seeds the measurement, and
 * FixedUpdate then picks DoProgress or StopProgress from the speed. StartActive has to come before
 * the tool enters the zone, because an entry while unarmed is dropped and is not looked up later.
 * OnDonePhase ends the cycle.
 */
#include "cooking/RollCreamMixMilk.h"

#include "cooking/RollCreamDraggableItem.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/sound/SoundManager.h"

namespace game {

void RollCreamMixMilk::Awake() {
  if (!m_Dragitem) return;
  engine::Ref<RollCreamMixMilk> self = this;
  m_HEnter = m_Dragitem->m_OnTriggerEnter.Add([self](engine::Collider2D* c) {
    if (self) self->OnToolTriggerEnter(c);
  });
  m_HExit = m_Dragitem->m_OnTriggerExit.Add([self](engine::Collider2D* c) {
    if (self) self->OnToolTriggerExit(c);
  });
  m_HStart = m_Dragitem->m_OnStartDrag.Add([](RollCreamDraggableItem*) {});
  m_HEnd = m_Dragitem->m_OnEndDrag.Add([self](RollCreamDraggableItem*) {
    if (self) self->OnToolEndDrag();
  });
}

void RollCreamMixMilk::OnDestroy() {
  if (!m_Dragitem) return;
  m_Dragitem->m_OnTriggerEnter.Remove(m_HEnter);
  m_Dragitem->m_OnTriggerExit.Remove(m_HExit);
  m_Dragitem->m_OnStartDrag.Remove(m_HStart);
  m_Dragitem->m_OnEndDrag.Remove(m_HEnd);
}

engine::Vector2 RollCreamMixMilk::ToolPos() const {
  engine::Vector3 p = m_Dragitem->transform()->position();
  return {p.x, p.y};
}

void RollCreamMixMilk::StartActive() { ACTIVE = true; }

void RollCreamMixMilk::OnToolTriggerEnter(engine::Collider2D* other) {
  if (!ACTIVE || !other || other != m_DragCollider.get()) return;
  m_InDragZone = true;
  // The entry counts as a measurement, so movement made before reaching the zone adds nothing to
  // the first speed.
  m_LastPos = ToolPos();
  m_MeasuredFrame = engine::Time::frameCount;
  m_StepsSinceMeasure = 0;
}

void RollCreamMixMilk::OnToolTriggerExit(engine::Collider2D* other) {
  if (!ACTIVE || !other || other != m_DragCollider.get()) return;
  m_InDragZone = false;
  StopProgress();
}

void RollCreamMixMilk::OnToolEndDrag() {
  // The zone flag stays set, so a tool released inside the zone can stir again without a new
  // entry.
  if (ACTIVE && gameObject()->activeInHierarchy()) StopProgress();
}

void RollCreamMixMilk::FixedUpdate() { CheckDraggingInZone(); }

void RollCreamMixMilk::CheckDraggingInZone() {
  if (!ACTIVE || !m_InDragZone || !m_Dragitem) return;
  // Counted before the frame check, so that skipped steps still enter the next elapsed time. With
  // 0.02 s steps, two in one frame, the next measurement divides by 0.04 s: a move of 0.05 units
  // gives 1.25 units per second, above the default threshold of 1.
  ++m_StepsSinceMeasure;
  if (engine::Time::frameCount == m_MeasuredFrame) return;
  engine::Vector2 p = ToolPos();
  float elapsed = static_cast<float>(m_StepsSinceMeasure) * engine::Time::fixedDeltaTime;
  m_DragVelocity = elapsed > 0 ? (p - m_LastPos).magnitude() / elapsed : 0;
  if (m_DragVelocity >= m_DragThreshold)
    DoProgress();
  else
    StopProgress();
  m_LastPos = p;
  m_MeasuredFrame = engine::Time::frameCount;
  m_StepsSinceMeasure = 0;
}

void RollCreamMixMilk::DoProgress() {
  if (m_AnimMixMilk) m_AnimMixMilk->timeScale = 1;
  if (m_SoundMixMilk) SoundManager::getInstance()->PlaySound(m_SoundMixMilk, true, 1, false, 3);
}

void RollCreamMixMilk::StopProgress() {
  if (m_AnimMixMilk) m_AnimMixMilk->timeScale = 0;
  if (m_SoundMixMilk) SoundManager::getInstance()->StopSoundLoop(m_SoundMixMilk);
}

void RollCreamMixMilk::OnDonePhase() {
  // With the flag cleared, arming the mixer again requires a fresh zone entry before anything is
  // measured.
  m_InDragZone = false;
  ACTIVE = false;
  if (m_AnimMixMilk) m_AnimMixMilk->timeScale = 1;
  if (m_SoundMixMilk) SoundManager::getInstance()->StopSoundLoop(m_SoundMixMilk);
}

void RollCreamMixMilk::Reflect(engine::TypeBuilder<RollCreamMixMilk>& t) {
  t.Field("m_DragCollider", &RollCreamMixMilk::m_DragCollider)
      .Field("m_Dragitem", &RollCreamMixMilk::m_Dragitem)
      .Field("m_AnimMixMilk", &RollCreamMixMilk::m_AnimMixMilk)
      .Field("m_SoundMixMilk", &RollCreamMixMilk::m_SoundMixMilk)
      .Field("m_DragThreshold", &RollCreamMixMilk::m_DragThreshold)
      .Method("StartActive", &RollCreamMixMilk::StartActive)
      .Method("OnDonePhase", &RollCreamMixMilk::OnDonePhase);
}

ENGINE_REGISTER(RollCreamMixMilk)

}  // namespace game
