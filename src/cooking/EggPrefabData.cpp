/*
 * Plays the egg game's clips through the sound manager and registers them as fields of a shared
 * component.
 */
#include "cooking/EggPrefabData.h"

#include "engine/core/Serialize.h"
#include "foundation/sound/SoundManager.h"

namespace game {

void PlayEggSound(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!clip) return;
  // Without a sound manager the call does nothing.
  if (auto* sm = SoundManager::getInstance()) sm->PlaySound(clip, false, 1);
}

void EggPrefabData::Reflect(engine::TypeBuilder<EggPrefabData>& t) {
  t.Field("eggDropSound", &EggPrefabData::eggDropSound)
      .Field("eggCollectSound", &EggPrefabData::eggCollectSound)
      .Field("eggBreakSound", &EggPrefabData::eggBreakSound);
}

ENGINE_REGISTER(EggPrefabData)

}  // namespace game
