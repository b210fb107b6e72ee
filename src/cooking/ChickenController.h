#pragma once
// A chicken of the egg-catch game. Asked to lay, it plays its laying
// animation once (then idles, looping) and hands over the egg when that
// animation raises its "laying_hens" event. It stays busy for 1 s (game
// time) from the request, whatever the animation's length: a request while
// busy, or without a skeleton, lays nothing.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Script.h"

namespace engine {
class Prefab;
class SkeletonAnimation;
}  // namespace engine

namespace game {

class ChickenController : public engine::Script {
  ENGINE_OBJECT(ChickenController, engine::Script)
 public:
  static constexpr float kBusyTime = 1;         // seconds from a request
  static constexpr float kEffectLifetime = 2;   // seconds the laying effect stays

  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  std::string layEggAnimationTrigger = "laying_hens";
  std::string idleAnimationName = "idle";
  engine::Ref<engine::Transform> eggSpawnPoint;
  std::shared_ptr<engine::Prefab> eggLayEffect;       // optional
  std::shared_ptr<engine::AudioClip> chickenSound;    // optional, at volume 0.2
  bool isAnimating = false;

  // Lays unless busy or without a skeleton: `spawnEgg` runs at the laying
  // event of the animation.
  void PlayLayEggAnimation(std::function<void()> spawnEgg);
  // Bound to the animation's end in templates: the chicken is free again.
  void OnEggLayAnimationComplete();

  static void Reflect(engine::TypeBuilder<ChickenController>& t);

 private:
  engine::Routine ResetAnimating();
};

}  // namespace game
