#pragma once
// The sounds of the egg-catch game, shared by the stage and its eggs: the
// drop when a chicken lays, the catch and the break. Any of them may be
// missing; a missing clip plays nothing.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Script.h"

namespace game {

class EggPrefabData : public engine::Script {
  ENGINE_OBJECT(EggPrefabData, engine::Script)
 public:
  std::shared_ptr<engine::AudioClip> eggDropSound;
  std::shared_ptr<engine::AudioClip> eggCollectSound;
  std::shared_ptr<engine::AudioClip> eggBreakSound;

  static void Reflect(engine::TypeBuilder<EggPrefabData>& t);
};

// Plays `clip` once at volume 1 through the sound manager; nothing when it
// is missing.
void PlayEggSound(const std::shared_ptr<engine::AudioClip>& clip);

}  // namespace game
