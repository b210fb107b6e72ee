/*
 * Stops each source in a PlayAudio's list through the sound manager.
 */
#include "sequence/StopSoundImmediately.h"

#include "engine/core/Serialize.h"
#include "foundation/sound/SoundManager.h"

namespace game {

void StopSoundImmediately::PlayAction() {
  SoundManager* sound = SoundManager::instance.get();
  if (!m_Audio || !sound) return;
  // The copy keeps the loop valid should stopping a sound change audioListSource.
  auto sources = m_Audio->audioListSource;
  for (auto& s : sources)
    if (s) sound->StopSound(s.get());
}

void StopSoundImmediately::Reflect(engine::TypeBuilder<StopSoundImmediately>& t) {
  t.Field("m_Audio", &StopSoundImmediately::m_Audio);
}

ENGINE_REGISTER(StopSoundImmediately)

}  // namespace game
