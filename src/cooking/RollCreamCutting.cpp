/*
 * Takes one line through a cut, from arming to completion. StartActive or DoActive arms it, and a
 * contact by the carried spatula just raises onTriggerCutting; the cut itself begins when
 * StartShowCutting is called. OnCuttingDone ends the cycle by disarming the line before it
 * notifies listeners.
 */
#include "cooking/RollCreamCutting.h"

#include "cooking/RollCreamDraggableItem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/physics/Collider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/utils/CallFuncDelay.h"
#include "sequence/DraggableItem.h"

namespace game {

void RollCreamCutting::StartActive() {
  ACTIVE = true;
  if (m_Animator) m_Animator->Play("None");
}

void RollCreamCutting::OnTriggerEnter2D(engine::Collider2D* other) {
  // Requiring IsDragging means a released spatula gliding back across the line does not trigger a
  // cut.
  if (!ACTIVE || !m_Knife || !m_Knife->m_DragCollider || !m_Knife->IsDragging()) return;
  if (other != m_Knife->m_DragCollider->GetComponent<engine::Collider2D>()) return;
  onTriggerCutting.Invoke(this);
}

void RollCreamCutting::StartShowCutting() {
  if (m_Knife) m_Knife->gameObject()->SetActive(false);
  engine::Ref<RollCreamCutting> self = this;
  if (m_AnimCut) {
    m_AnimCut->gameObject()->SetActive(true);
    auto* state = m_AnimCut->AnimationState();
    // Emptying the track first leaves Cut_Cream no earlier animation to mix from.
    state->ClearTrack(0);
    auto entry = state->SetAnimation(0, "Cut_Cream", false);
    entry->Complete.Add([self](engine::spine::TrackEntry*) {
      if (self) self->OnCuttingDone();
    });
  } else {
    // With no skeleton there is no Complete event to wait for, so the line finishes within this
    // call, before the sound is scheduled.
    OnCuttingDone();
  }
  if (m_Animator) m_Animator->Play("Cut");
  CallFuncDelay::CallFunc(kSoundDelay, false, [self] {
    if (self && self->m_SoundCutCream) SoundManager::getInstance()->PlaySound(self->m_SoundCutCream, false, 1, false, 3);
  });
}

void RollCreamCutting::OnCuttingDone() {
  if (m_Knife) m_Knife->gameObject()->SetActive(true);
  if (m_AnimCut) m_AnimCut->gameObject()->SetActive(false);
  // Cleared before the delegate runs, so a listener that arms the line again is not overwritten.
  ACTIVE = false;
  onCuttingDone.Invoke();
}

void RollCreamCutting::Reflect(engine::TypeBuilder<RollCreamCutting>& t) {
  t.Field("m_AnimCut", &RollCreamCutting::m_AnimCut)
      .Field("m_Knife", &RollCreamCutting::m_Knife)
      .Field("m_SoundCutCream", &RollCreamCutting::m_SoundCutCream)
      .Field("m_Animator", &RollCreamCutting::m_Animator)
      .Method("StartActive", &RollCreamCutting::StartActive)
      .Method("DoActive", &RollCreamCutting::DoActive)
      .Method("OnCuttingDone", &RollCreamCutting::OnCuttingDone);
}

ENGINE_REGISTER(RollCreamCutting)

}  // namespace game
