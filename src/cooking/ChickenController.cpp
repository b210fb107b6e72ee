/*
 * Plays the laying animation on request and hands over the egg from inside it. PlayLayEggAnimation
 * sets isAnimating, queues laying and idle on track 0, and hooks the laying entry's event, which
 * runs the callback, the effect and the sound. Separately, a timer clears isAnimating, so the busy
 * state does not depend on the event being raised.
 */
#include "cooking/ChickenController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/sound/SoundManager.h"

namespace game {

namespace {
constexpr const char* kLayEvent = "laying_hens";
}

void ChickenController::PlayLayEggAnimation(std::function<void()> spawnEgg) {
  if (isAnimating || !skeletonAnimation || !skeletonAnimation->AnimationState()) return;
  isAnimating = true;
  auto* state = skeletonAnimation->AnimationState();
  auto entry = state->SetAnimation(0, layEggAnimationTrigger, false);
  // Queued behind the laying animation; a delay of 0 makes it follow when that one ends.
  state->AddAnimation(0, idleAnimationName, true, 0);
  engine::Ref<ChickenController> self = this;
  // Hooked to this entry rather than the whole state, so idle's events don't reach it and handlers
  // from earlier requests don't pile up. If the chicken is gone by then, no egg is spawned either.
  entry->Event.Add([self, spawnEgg](engine::spine::TrackEntry*, engine::spine::Event* e) {
    if (!self || !e || !e->Data || e->Name() != kLayEvent) return;
    if (spawnEgg) spawnEgg();
    if (self->eggLayEffect && self->eggSpawnPoint) {
      if (engine::GameObject* fx = self->eggLayEffect->Instantiate()) {
        fx->transform()->SetPosition(self->eggSpawnPoint->position());
        Destroy(fx, kEffectLifetime);
      }
    }
    if (self->chickenSound)
      if (auto* sm = SoundManager::getInstance()) sm->PlaySound(self->chickenSound, false, 0.2f);
  });
  StartCoroutine(ResetAnimating());
}

engine::Routine ChickenController::ResetAnimating() {
  co_await engine::Seconds{kBusyTime};
  isAnimating = false;
}

void ChickenController::OnEggLayAnimationComplete() { isAnimating = false; }

void ChickenController::Reflect(engine::TypeBuilder<ChickenController>& t) {
  t.Field("skeletonAnimation", &ChickenController::skeletonAnimation)
      .Field("layEggAnimationTrigger", &ChickenController::layEggAnimationTrigger)
      .Field("idleAnimationName", &ChickenController::idleAnimationName)
      .Field("eggSpawnPoint", &ChickenController::eggSpawnPoint)
      .Field("eggLayEffect", &ChickenController::eggLayEffect)
      .Field("chickenSound", &ChickenController::chickenSound)
      .Field("isAnimating", &ChickenController::isAnimating)
      .Method("OnEggLayAnimationComplete", &ChickenController::OnEggLayAnimationComplete);
}

ENGINE_REGISTER(ChickenController)

}  // namespace game
