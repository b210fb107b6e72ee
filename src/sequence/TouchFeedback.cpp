/*
 * Gives a touched item its feedback: raised draw order, growing effects, sounds, animations,
 * vibration and a delayed return to base. RecordFeedback has to run first, since raising,
 * resetting and scaling work from the orders and scales it stores. TakeUpOnPress cancels a return
 * that CheckReturnToBase began, and that return runs as a coroutine on the owner script, then as a
 * tween. Draw order and effects go back to rest when the return completes, or at once when there
 * is none.
 */
#include "sequence/TouchFeedback.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "foundation/sound/SoundConfig.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/application/MyDeviceVibrationManager.h"
#include "sequence/TweenEventModel.h"

namespace game {

namespace tw = engine::tween;

void TouchFeedback::RecordFeedback() {
  m_DictSpriteLayerOrder.clear();
  m_DictAnimLayerOrder.clear();
  m_DictSortingGroupLayerOrder.clear();
  for (auto& r : m_ListSpriteRender)
    if (r) m_DictSpriteLayerOrder.emplace_back(r, r->sortingOrder);
  for (auto& a : m_ListAnimRender)
    if (a) m_DictAnimLayerOrder.emplace_back(a, a->sortingOrder);
  for (auto& g : m_ListSortingGroup)
    if (g) m_DictSortingGroupLayerOrder.emplace_back(g, g->sortingOrder);
  // Each effect's full scale is stored before it is shrunk to zero. A second run while the effects
  // are at zero would store zero as full size, so record only at rest.
  m_DictObjScaleFxOnDrag.clear();
  for (auto& fx : m_ListObjFXOnDrag) {
    if (!fx) continue;
    m_DictObjScaleFxOnDrag.emplace_back(fx, fx->transform()->localScale());
    fx->transform()->SetLocalScale({0, 0, 0});
  }
  if (!playOnAwake && m_Animation) m_Animation->SetEnabled(false);
  m_Sprite = FeedbackOwner().GetComponent<engine::SpriteRenderer>();
  progress = 0;
  if (m_SpriteInSide) {
    // Brings the angle into the range from 0 to 360: fmod keeps the sign, so -450 gives -90 and
    // then 270, while 400 gives 40.
    float z = std::fmod(m_SpriteInSide->transform()->localEulerAngles().z, 360.f);
    m_SpriteAngleZ = z < 0 ? z + 360.f : z;
  }
}

// Adds kLayerRaise to the recorded order, not the current one, so two raises in a row give the
// same result as one.
void TouchFeedback::IncreaseLayerOrderSprite() {
  for (auto& [r, order] : m_DictSpriteLayerOrder)
    if (r) r->sortingOrder = order + kLayerRaise;
  for (auto& [a, order] : m_DictAnimLayerOrder)
    if (a) a->sortingOrder = order + kLayerRaise;
  for (auto& [g, order] : m_DictSortingGroupLayerOrder)
    if (g) g->sortingOrder = order + kLayerRaise;
}

void TouchFeedback::ResetLayerOrderSprite() {
  for (auto& [r, order] : m_DictSpriteLayerOrder)
    if (r) r->sortingOrder = order;
  for (auto& [a, order] : m_DictAnimLayerOrder)
    if (a) a->sortingOrder = order;
  for (auto& [g, order] : m_DictSortingGroupLayerOrder)
    if (g) g->sortingOrder = order;
}

void TouchFeedback::DoScaleOnStartDrag() {
  for (auto& [fx, scale] : m_DictObjScaleFxOnDrag)
    if (fx) tw::DOScale(fx->transform(), scale, kEffectTime);
}

void TouchFeedback::DoResizeonEndDrag() {
  for (auto& [fx, scale] : m_DictObjScaleFxOnDrag)
    if (fx) tw::DOScale(fx->transform(), engine::Vector3{0, 0, 0}, kEffectTime);
}

void TouchFeedback::ModOnStartDrag() {
  IncreaseLayerOrderSprite();
  DoScaleOnStartDrag();
}

void TouchFeedback::ModOnEndDrag() {
  ResetLayerOrderSprite();
  DoResizeonEndDrag();
}

void TouchFeedback::PlaySoundPickItem() {
  // The item's own clip takes the place of the shared pick sound.
  if (m_AudioOnStartDrag)
    SoundManager::getInstance()->PlaySound(m_AudioOnStartDrag, false, 1, false, 3);
  else
    SoundConfig::getInstance()->PlaySoundPickItem();
}

void TouchFeedback::PlaySoundDropItem() {
  if (m_AudioOnEndDrag)
    SoundManager::getInstance()->PlaySound(m_AudioOnEndDrag, false, 1, false, 3);
  else
    SoundConfig::getInstance()->PlaySoundDropItem();
}

// StopScratchSoundFX finds this sound by its clip, so m_Audio must stay the same until the stop.
void TouchFeedback::PlayScratchSoundFX() {
  if (m_Audio) SoundManager::getInstance()->PlaySound(m_Audio, true, 1, false, 3);
}

void TouchFeedback::StopScratchSoundFX() {
  if (m_Audio) SoundManager::getInstance()->StopSoundLoop(m_Audio);
}

// Needs a call per frame, as it adds up deltaTime. Time beyond kSpriteChangeTime is dropped at the
// reset, and the random pick may repeat the last sprite.
void TouchFeedback::ChangeSprite() {
  timeCount += engine::Time::deltaTime;
  if (timeCount < kSpriteChangeTime) return;
  if (spriteAnimation && !listSprite.empty())
    spriteAnimation->sprite =
        listSprite[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(listSprite.size())))];
  timeCount = 0;
}

void TouchFeedback::TakeUpOnPress() {
  engine::Script& owner = FeedbackOwner();
  // Stops all the owner's coroutines, not just a waiting return.
  owner.StopAllCoroutines();
  StopReturnToBase();
  // The start position is taken on the first press only, so grabbing the item again elsewhere
  // doesn't move it.
  if (!firstTouch) {
    startDragPos = owner.transform()->position();
    firstTouch = true;
  }
  ModOnStartDrag();
}

void TouchFeedback::PressEffects() {
  if (showWhenStartDrag && m_Sprite && !m_Sprite->enabled()) m_Sprite->SetEnabled(true);
  StartActions(m_ListTweenStartDrag);
  if (playParticle && particle) particle->Play();
  if (m_Animation) m_Animation->SetEnabled(true);
  if (playSkeletonAnim && m_SkeletonAnimation && m_SkeletonAnimation->gameObject()->activeSelf()) {
    if (auto* sk = m_SkeletonAnimation->Skeleton()) sk->SetToSetupPose();
    if (auto* st = m_SkeletonAnimation->AnimationState()) {
      // Old tracks are cleared before the new animation is set; clearing afterwards would remove
      // it too.
      st->ClearTracks();
      st->SetAnimation(0, m_AnimName, isLoopAnimSkeleton);
    }
  }
}

void TouchFeedback::FlipbookWhileHeld() {
  if (!changeSpriteRunTime) return;
  if (spriteAnimation) spriteAnimation->gameObject()->SetActive(true);
  ChangeSprite();
}

// ReleaseEffects ends both the sound and the vibration begun here.
void TouchFeedback::StartHeldLoops() {
  if (m_Audio) PlayScratchSoundFX();
  if (isVibrationWhileActive) MyDeviceVibrationManager::getInstance()->StartVibration(kPulsePeriod, 0);
}

void TouchFeedback::ReleaseEffects() {
  if (playParticle) {
    if (particle) particle->Stop();
    if (spriteAnimation) spriteAnimation->gameObject()->SetActive(false);
  }
  if (m_Animation) m_Animation->SetEnabled(false);
  if (playSkeletonAnim && m_SkeletonAnimation && m_SkeletonAnimation->gameObject()->activeSelf()) {
    if (auto* sk = m_SkeletonAnimation->Skeleton()) sk->SetToSetupPose();
    if (auto* st = m_SkeletonAnimation->AnimationState()) {
      st->ClearTracks();
      if (hasAnimEnd) st->SetAnimation(0, m_AnimEndName, false);
    }
  }
  if (m_Audio) StopScratchSoundFX();
  if (isVibrationWhileActive) MyDeviceVibrationManager::getInstance()->StopVibration();
}

void TouchFeedback::EndHeldFeedback() {
  ReleaseEffects();
  ResetLayerOrderSprite();
  DoResizeonEndDrag();
}

void TouchFeedback::CheckReturnToBase(bool snapBack, float wait) {
  // An item that was never picked up has nothing to return from.
  if (!firstTouch) return;
  if (snapBack) {
    // Drops an earlier return, so two waits can't run side by side.
    StopReturnToBase();
    m_ReturnRoutine = FeedbackOwner().StartCoroutine(ReturnAfter(wait));
    m_HasReturnRoutine = true;
  } else {
    ResetLayerOrderSprite();
    DoResizeonEndDrag();
  }
}

engine::Routine TouchFeedback::ReturnAfter(float wait) {
  co_await engine::Seconds{wait};
  // The item may have been picked up during the wait, and must not be pulled from the player's
  // hand.
  if (!IS_DRAGGING) StartReturnToBase();
}

void TouchFeedback::StartReturnToBase() {
  SetReturning(true);
  engine::Ref<engine::Script> owner = &FeedbackOwner();
  // The callback holds this as a plain pointer, so the owner reference is tested before any member
  // is used.
  MakeReturnTween().OnComplete([owner, this] {
    if (!owner) return;
    SetReturning(false);
    ResetLayerOrderSprite();
    DoResizeonEndDrag();
    StartActions(m_ListTweenOnDoneSnapToBasePos);
  });
}

void TouchFeedback::StopReturnToBase() {
  SetReturning(false);
  if (!m_HasReturnRoutine) return;
  engine::Script& owner = FeedbackOwner();
  if (m_ReturnRoutine) owner.StopCoroutine(m_ReturnRoutine);
  // Stopping the routine ends only the wait; a return tween already under way has to be killed on
  // the transform.
  if (engine::World::CurrentOrNull()) tw::Tweens::Kill(owner.transform());
}

}  // namespace game
