/*
 * Plays a particle effect after writing isLoop into its main settings, which replaces the loop
 * value set on the effect itself.
 */
#include "sequence/PlayParticle.h"

#include "engine/core/Serialize.h"

namespace game {

void PlayParticle::PlayAction() {
  if (GateClosed() || !m_PS) return;
  m_PS->main.loop = isLoop;
  m_PS->Play(true);
}

void PlayParticle::Reflect(engine::TypeBuilder<PlayParticle>& t) {
  t.Field("m_PS", &PlayParticle::m_PS).Field("isLoop", &PlayParticle::isLoop);
}

ENGINE_REGISTER(PlayParticle)

}  // namespace game
