/*
 * Asks a particle system to stop emitting; a closed gate or an unset system leaves everything as
 * it is.
 */
#include "sequence/StopParticleForce.h"

#include "engine/core/Serialize.h"

namespace game {

void StopParticleForce::PlayAction() {
  if (GateClosed() || !m_PS) return;
  m_PS->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
}

void StopParticleForce::Reflect(engine::TypeBuilder<StopParticleForce>& t) {
  t.Field("m_PS", &StopParticleForce::m_PS);
}

ENGINE_REGISTER(StopParticleForce)

}  // namespace game
