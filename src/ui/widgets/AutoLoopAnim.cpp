/*
 * Hides its object at the start, then shows it after a delay and plays animations on up to two
 * skeletons. PlayAnim makes the same choice for the world and the interface skeleton and skips one
 * that is unset or has no animation state.
 */
#include "ui/widgets/AutoLoopAnim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/skeleton/AnimationState.h"
#include "foundation/utils/CallFuncDelay.h"
#include "engine/skeleton/SkeletonHost.h"

namespace game {

void AutoLoopAnim::Start() {
  gameObject()->SetActive(false);
  engine::Ref<AutoLoopAnim> self = this;
  // The wait is left to CallFuncDelay while this object is inactive; the reference is tested when
  // it ends, as the component may be gone by then.
  CallFuncDelay::CallFunc(delayShowAnim, true, [self] {
    if (self) self->PlayAnim();
  });
}

void AutoLoopAnim::PlayAnim() {
  gameObject()->SetActive(true);
  auto play = [this](engine::SkeletonHost* host) {
    engine::spine::AnimationState* state = host ? host->AnimationState() : nullptr;
    if (!state) return;
    // Drops what was playing or queued, so a repeated PlayAnim starts afresh.
    state->ClearTracks();
    // playBoth wins over onlyPlayStart, which wins over onlyPlayIdle. With all three false the
    // tracks stay empty.
    if (playBoth) {
      state->SetAnimation(0, anim_start, false);
      // Queued on the same track, so the loop follows the start animation instead of replacing it.
      state->AddAnimation(0, anim_loop, true, delayShowIdle);
    } else if (onlyPlayStart) {
      state->SetAnimation(0, anim_start, false);
    } else if (onlyPlayIdle) {
      state->SetAnimation(0, anim_loop, true);
    }
  };
  play(skeletonAnimation.get());
  play(skeletonGraphic.get());
}

void AutoLoopAnim::Reflect(engine::TypeBuilder<AutoLoopAnim>& t) {
  t.Field("skeletonAnimation", &AutoLoopAnim::skeletonAnimation)
      .Field("skeletonGraphic", &AutoLoopAnim::skeletonGraphic)
      .Field("anim_start", &AutoLoopAnim::anim_start)
      .Field("anim_loop", &AutoLoopAnim::anim_loop)
      .Field("playBoth", &AutoLoopAnim::playBoth)
      .Field("onlyPlayStart", &AutoLoopAnim::onlyPlayStart)
      .Field("onlyPlayIdle", &AutoLoopAnim::onlyPlayIdle)
      .Field("delayShowIdle", &AutoLoopAnim::delayShowIdle)
      .Field("delayShowAnim", &AutoLoopAnim::delayShowAnim)
      .Method("PlayAnim", &AutoLoopAnim::PlayAnim);
}

ENGINE_REGISTER(AutoLoopAnim)

}  // namespace game
