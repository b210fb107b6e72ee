/*
 * Decides the fate of one egg from its trigger contacts. OnTriggerEnter2D compares the other
 * collider with the stage's basket and ground, sets isCollected or isFailing, stops the fall and
 * plays the matching sound and effect. The two flags make the outcomes exclusive, and the stage
 * reads them to count the eggs still falling.
 */
#include "cooking/EggController.h"

#include "cooking/EggCatchTweenSequence.h"
#include "cooking/EggPrefabData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace game {

void EggController::Initialize(EggCatchTweenSequence* controller, EggPrefabData* data) {
  gameController = controller;
  eggData = data;
}

void EggController::OnTriggerEnter2D(engine::Collider2D* other) {
  // An egg without its stage has no basket or ground to compare with, so the contact is ignored.
  if (isCollected || !other || !gameController) return;
  if (!isFailing && gameController->basketObject && other->gameObject() == gameController->basketObject.get()) {
    // Set before the stage is told, because that call may complete the game and start its
    // clean-up.
    isCollected = true;
    gameController->EggCollected();
    KillFall();
    Catch();
    Destroy(gameObject(), kDestroyDelay);
    return;
  }
  if (!isFailing && gameController->groundCollider && other == gameController->groundCollider.get()) {
    isFailing = true;
    KillFall();
    Break();
    Destroy(gameObject(), kDestroyDelay);
  }
}

void EggController::KillFall() {
  // The fall may already have finished or may not have been started, so just a running tween is
  // stopped.
  if (fallTween.IsActive()) fallTween.Kill(false);
}

void EggController::Catch() {
  if (eggData) PlayEggSound(eggData->eggCollectSound);
  if (spriteRenderer) spriteRenderer->SetEnabled(false);
  // An empty name skips the effect; the sound and the hidden sprite still mark the catch.
  if (!eggCollectAnimation.empty()) PlayEffect(skeletonAnimation.get(), eggCollectAnimation);
}

void EggController::Break() {
  if (eggData) PlayEggSound(eggData->eggBreakSound);
  if (spriteRenderer) spriteRenderer->SetEnabled(false);
  // Break and miss effects use separate skeletons, so both can play at the same time.
  PlayEffect(skeletonAnimation.get(), eggBreakAnimation);
  PlayEffect(addSkeletonAnimation.get(), eggMissAnimation);
}

void EggController::PlayEffect(engine::SkeletonAnimation* fx, const std::string& animation) {
  if (!fx) return;
  fx->gameObject()->SetActive(true);
  auto* state = fx->AnimationState();
  if (!state) return;
  state->SetAnimation(0, animation, false);
  engine::Ref<engine::SkeletonAnimation> self = fx;
  // The handle is known only after Add returns, yet the callback needs it to remove itself;
  // sharing it through a pointer lets the callback read the value stored later. Without the
  // removal, old callbacks would pile up on each further play.
  auto handle = std::make_shared<engine::DelegateHandle>();
  *handle = state->Complete.Add([self, handle](engine::spine::TrackEntry*) {
    if (!self) return;
    self->gameObject()->SetActive(false);
    self->AnimationState()->Complete.Remove(*handle);
  });
}

void EggController::Reflect(engine::TypeBuilder<EggController>& t) {
  t.Field("spriteRenderer", &EggController::spriteRenderer)
      .Field("skeletonAnimation", &EggController::skeletonAnimation)
      .Field("addSkeletonAnimation", &EggController::addSkeletonAnimation)
      .Field("eggBreakAnimation", &EggController::eggBreakAnimation)
      .Field("eggCollectAnimation", &EggController::eggCollectAnimation)
      .Field("eggMissAnimation", &EggController::eggMissAnimation)
      .Field("gameController", &EggController::gameController)
      .Field("eggData", &EggController::eggData)
      .Field("isCollected", &EggController::isCollected)
      .Field("isFailing", &EggController::isFailing);
}

ENGINE_REGISTER(EggController)

}  // namespace game
