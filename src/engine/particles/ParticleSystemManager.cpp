/*
 * Holds the systems that need ticking. Add and Remove edit the list; Animate simulates the enabled
 * ones, then prunes it.
 */
#include "engine/particles/ParticleSystemManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

void ParticleSystemManager::Add(ParticleSystem* ps) {
  for (auto& r : m_Systems)
    if (r.get() == ps) return;
  m_Systems.emplace_back(ps);
}

void ParticleSystemManager::Remove(ParticleSystem* ps) {
  m_Systems.erase(std::remove_if(m_Systems.begin(), m_Systems.end(),
                                 [&](const Ref<ParticleSystem>& r) { return !r || r.get() == ps; }),
                  m_Systems.end());
}

void ParticleSystemManager::Animate() {
  // Loops over a copy, so changes to m_Systems during a Simulate call cannot invalidate the
  // iteration.
  auto systems = m_Systems;
  for (auto& r : systems) {
    ParticleSystem* ps = r.get();
    if (!ps || !ps->isActiveAndEnabled()) continue;
    ps->Simulate(ps->main.useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
  }
  // Paused systems and those with live particles stay listed, as isStopped is false for them.
  m_Systems.erase(std::remove_if(m_Systems.begin(), m_Systems.end(),
                                 [](const Ref<ParticleSystem>& r) { return !r || r->isStopped(); }),
                  m_Systems.end());
}

}  // namespace engine
