/*
 * Ties a skeletal animation to a hold step: it moves while the object is held and freezes on
 * release. Awake hooks the two callbacks and queues the animation frozen; from then on PlayAnim
 * and PauseAnim only switch the time scale.
 */
#include "mechanics/RunAnimationByDragProgress.h"

#include "engine/core/Serialize.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/utils/SimpleLog.h"
#include "mechanics/HoldProgressSource.h"
#include "sequence/TweenEventModel.h"

namespace game {

void RunAnimationByDragProgress::Awake() {
  auto* hold = dynamic_cast<HoldProgressSource*>(m_DragHold.get());
  // Without both fields nothing is hooked or queued, and the error names the object to look at.
  if (!hold || !m_Anim) {
    SimpleLog::LogError(GetType().name + " on '" + GetName() + "': fields m_DragHold (a hold step) and m_Anim must be set");
    return;
  }
  engine::Ref<RunAnimationByDragProgress> self = this;
  hold->AssignHoldCallbacks(
      [self] {
        if (self) self->PlayAnim();
      },
      [self] {
        if (self) self->PauseAnim();
      });
  // Queued on track 0 without looping, so it plays through once over however many holds that
  // takes.
  if (auto* st = m_Anim->AnimationState()) st->AddAnimation(0, anim_name, false, 0);
  m_Anim->timeScale = 0;
}

// Only the speed changes, not the track position, so a later hold carries on where the last one
// paused.
void RunAnimationByDragProgress::PlayAnim() {
  if (m_Anim) m_Anim->timeScale = 1;
}

void RunAnimationByDragProgress::PauseAnim() {
  if (m_Anim) m_Anim->timeScale = 0;
}

void RunAnimationByDragProgress::Reflect(engine::TypeBuilder<RunAnimationByDragProgress>& t) {
  t.Field("m_DragHold", &RunAnimationByDragProgress::m_DragHold)
      .Field("m_Anim", &RunAnimationByDragProgress::m_Anim)
      .Field("anim_name", &RunAnimationByDragProgress::anim_name)
      .Field("progress", &RunAnimationByDragProgress::progress)
      .Method("PlayAnim", &RunAnimationByDragProgress::PlayAnim)
      .Method("PauseAnim", &RunAnimationByDragProgress::PauseAnim);
}

ENGINE_REGISTER(RunAnimationByDragProgress)

}  // namespace game
