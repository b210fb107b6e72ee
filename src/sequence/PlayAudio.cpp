/*
 * Starts a set of clips and remembers their sources in audioListSource, which StopSound and
 * OnDestroy later work through. Each run appends to that list, so it can hold sources from several
 * runs.
 */
#include "sequence/PlayAudio.h"

#include "engine/core/Serialize.h"
#include "foundation/sound/SoundManager.h"

namespace game {

void PlayAudio::PlayAction() {
  if (GateClosed()) return;
  SoundManager* sound = SoundManager::getInstance();
  for (auto& clip : m_Clips)
    audioListSource.emplace_back(
        sound ? sound->PlaySound(clip, LOOP, m_Volume, m_IsControlledEndTime, m_ControlledEndTime) : nullptr);
}

void PlayAudio::StopSound() {
  // Empty entries go first because the loop below dereferences each one. Live sources stay listed,
  // so OnDestroy can still hand them back.
  std::erase_if(audioListSource, [](const auto& s) { return !s; });
  for (auto& s : audioListSource) s->Stop();
}

void PlayAudio::OnDestroy() {
  // The manager may already be gone at shutdown; then there is nobody to hand sources to.
  SoundManager* sound = SoundManager::instance.get();
  if (!sound) return;
  for (auto& s : audioListSource)
    if (s) sound->StopSound(s.get());
}

void PlayAudio::Reflect(engine::TypeBuilder<PlayAudio>& t) {
  t.Field("m_Clips", &PlayAudio::m_Clips)
      .Field("LOOP", &PlayAudio::LOOP)
      .Field("m_Volume", &PlayAudio::m_Volume)
      .Field("m_IsControlledEndTime", &PlayAudio::m_IsControlledEndTime)
      .Field("m_ControlledEndTime", &PlayAudio::m_ControlledEndTime)
      .Method("StopSound", &PlayAudio::StopSound);
}

ENGINE_REGISTER(PlayAudio)

}  // namespace game
