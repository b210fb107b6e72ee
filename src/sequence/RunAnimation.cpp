/*
 * Plays the named animation on the listed skeletons and passes the end on through a single gate.
 * Each start re-arms m_EndReported and EndAnim and waits out the delay, then PlayAction picks
 * normal playback or the frozen last frame by the effects setting. The end comes back through
 * EndAnim, from a track's completion, from the timer in IEEndAfter, or directly when there is
 * nothing to play. EndAnimation lets just the first of these calls through to OnEndAction.
 */
#include "sequence/RunAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/skeleton/AnimationState.h"
#include "foundation/application/GameSetting.h"

namespace game {

engine::Routine RunAnimation::IETween() {
  m_EndReported = false;
  engine::Ref<RunAnimation> self = this;
  EndAnim = [self] {
    if (self) self->EndAnimation();
  };
  if (m_Delay > 0) co_await engine::Seconds{m_Delay};
  PlayAction();
}

void RunAnimation::EndAnimation() {
  // A looping follow-up animation raises Complete after every pass; without this check OnEndAction
  // would run again each time.
  if (m_EndReported) return;
  m_EndReported = true;
  OnEndAction();
}

engine::SkeletonAnimation* RunAnimation::LastSkeleton() const {
  // Searched from the back so that empty trailing entries are passed over: for {A, B, null} the
  // result is B.
  for (auto it = skeletonAnimation.rbegin(); it != skeletonAnimation.rend(); ++it)
    if (*it) return it->get();
  return nullptr;
}

void RunAnimation::PlayAction() {
  GameSetting* setting = GameSetting::getInstance();
  // Without a settings object, effects count as switched on.
  if (ignoreVFXSetting || !setting || setting->VFX)
    PlayWithEffects();
  else
    ShowLastFrame();
}

void RunAnimation::PlayWithEffects() {
  if (anim_name.empty() || !LastSkeleton()) {
    if (EndAnim) EndAnim();
    return;
  }
  engine::SkeletonAnimation* last = LastSkeleton();
  engine::Ref<RunAnimation> self = this;
  for (auto& ref : skeletonAnimation) {
    engine::SkeletonAnimation* ske = ref.get();
    if (!ske || !ske->AnimationState()) continue;
    // ClearTracks leaves a skeleton in the pose it had, so this reset is what removes the
    // leftovers of an earlier animation.
    if (SetToSetupPoseEachTime) ske->Skeleton()->SetToSetupPose();
    auto* state = ske->AnimationState();
    state->ClearTracks();
    engine::Ref<engine::SkeletonAnimation> skeRef = ske;
    bool isLast = ske == last;
    // Each skeleton switches off its own object, but just the last one ends the action, and it
    // reports the end before its object goes inactive.
    auto onComplete = [self, skeRef, isLast](engine::spine::TrackEntry*) {
      if (!self) return;
      if (isLast && self->EndAnim) self->EndAnim();
      if (self->DisableOnDone && skeRef) skeRef->gameObject()->SetActive(false);
    };
    if (isLoop) {
      // No completion is hooked for a loop, because it would fire after the first pass; the timer
      // below ends it when m_Time is above 0.
      state->SetAnimation(0, anim_name, true);
      if (isAddtionAnim) state->AddAnimation(0, anim_name_additional, isLoop_AdditionalAnim, 0);
    } else if (isAddtionAnim) {
      state->SetAnimation(0, anim_name, false);
      // The callback sits on the queued entry, so the end waits for the follow-up and not for the
      // first animation.
      state->AddAnimation(0, anim_name_additional, isLoop_AdditionalAnim, 0)->Complete.Add(onComplete);
    } else {
      state->SetAnimation(0, anim_name, false)->Complete.Add(onComplete);
    }
    state->TimeScale = timeScale;
  }
  if (isLoop && m_Time > 0) StartCoroutine(IEEndAfter(m_Time));
}

void RunAnimation::ShowLastFrame() {
  // A timer still running from an earlier start would otherwise end this one too soon.
  StopAllCoroutines();
  for (auto& ref : skeletonAnimation) {
    engine::SkeletonAnimation* ske = ref.get();
    if (!ske || !ske->AnimationState()) continue;
    if (SetToSetupPoseEachTime) ske->Skeleton()->SetToSetupPose();
    auto* state = ske->AnimationState();
    state->ClearTracks();
    if (!SkipTolastFrameOnDisableVFX) continue;
    auto entry = state->SetAnimation(0, anim_name, false);
    // Jumping to the full duration and then stopping the entry's clock holds the final pose.
    entry->TrackTime = entry->AnimationDuration();
    entry->TimeScale = 0;
    engine::Ref<RunAnimation> self = this;
    engine::Ref<engine::SkeletonAnimation> skeRef = ske;
    state->Complete.Add([self, skeRef](engine::spine::TrackEntry*) {
      if (self && self->DisableOnDone && skeRef) skeRef->gameObject()->SetActive(false);
    });
  }
  StartCoroutine(IEEndAfter(2));
}

engine::Routine RunAnimation::IEEndAfter(float seconds) {
  co_await engine::Seconds{seconds};
  if (EndAnim) EndAnim();
}

void RunAnimation::Reflect(engine::TypeBuilder<RunAnimation>& t) {
  t.Field("skeletonAnimation", &RunAnimation::skeletonAnimation)
      .Field("anim_name", &RunAnimation::anim_name)
      .Field("anim_name_additional", &RunAnimation::anim_name_additional)
      .Field("isLoop", &RunAnimation::isLoop)
      .Field("isAddtionAnim", &RunAnimation::isAddtionAnim)
      .Field("isLoop_AdditionalAnim", &RunAnimation::isLoop_AdditionalAnim)
      .Field("timeScale", &RunAnimation::timeScale)
      .Field("ignoreVFXSetting", &RunAnimation::ignoreVFXSetting)
      .Field("SkipTolastFrameOnDisableVFX", &RunAnimation::SkipTolastFrameOnDisableVFX)
      .Field("DisableOnDone", &RunAnimation::DisableOnDone)
      .Field("SetToSetupPoseEachTime", &RunAnimation::SetToSetupPoseEachTime)
      .Method("EndAnimation", &RunAnimation::EndAnimation);
}

ENGINE_REGISTER(RunAnimation)

}  // namespace game
