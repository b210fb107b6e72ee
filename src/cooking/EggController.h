#pragma once
// One falling egg of the egg-catch game. The stage creates it and starts its
// fall; the first trigger contact with the stage's basket object catches it
// (the stage counts it), a contact with the stage's ground collider breaks
// it. Either way the egg shows its effect and is destroyed 1.5 s later (game
// time). A caught egg ignores every later contact, and a broken egg can no
// longer be caught.
#include <string>

#include "engine/core/Script.h"
#include "engine/tween/Tween.h"

namespace engine {
class Collider2D;
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace engine

namespace game {

class EggCatchTweenSequence;
class EggPrefabData;

class EggController : public engine::Script {
  ENGINE_OBJECT(EggController, engine::Script)
 public:
  static constexpr float kDestroyDelay = 1.5f;

  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;     // catch and break effect
  engine::Ref<engine::SkeletonAnimation> addSkeletonAnimation;  // miss effect
  std::string eggBreakAnimation = "broken_eggs";
  std::string eggCollectAnimation = "egg_collect";
  std::string eggMissAnimation = "egg_miss";
  engine::Ref<EggCatchTweenSequence> gameController;
  engine::Ref<EggPrefabData> eggData;
  bool isCollected = false;
  bool isFailing = false;
  engine::tween::Tween fallTween;

  // Sets the stage and the sounds (the stage usually sets the fields itself).
  void Initialize(EggCatchTweenSequence* controller, EggPrefabData* data);
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  static void Reflect(engine::TypeBuilder<EggController>& t);

 private:
  void Catch();
  void Break();
  void KillFall();
  // Shows `fx`, plays `animation` once on track 0 and hides `fx` when an
  // animation of its state completes.
  static void PlayEffect(engine::SkeletonAnimation* fx, const std::string& animation);
};

}  // namespace game
