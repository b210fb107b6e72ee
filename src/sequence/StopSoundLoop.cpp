/*
 * Asks the sound manager to stop the loop of each clip, by clip and not by source; without a
 * manager it does nothing.
 */
#include "sequence/StopSoundLoop.h"

#include "engine/core/Serialize.h"
#include "foundation/sound/SoundManager.h"

namespace game {

void StopSoundLoop::PlayAction() {
  SoundManager* sound = SoundManager::instance.get();
  if (!m_Audio || !sound) return;
  for (auto& clip : m_Audio->m_Clips)
    if (clip) sound->StopSoundLoop(clip);
}

void StopSoundLoop::Reflect(engine::TypeBuilder<StopSoundLoop>& t) { t.Field("m_Audio", &StopSoundLoop::m_Audio); }

ENGINE_REGISTER(StopSoundLoop)

}  // namespace game
