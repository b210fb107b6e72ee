#pragma once
// The per-world particle system: simulates every enabled ParticleSystem in
// the animate phase.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class ParticleSystem;

class ParticleSystemManager : public WorldSystem {
 public:
  // Adds a system (once); systems do it when played or emitting.
  void Add(ParticleSystem* ps);
  // Removes a system; stopped and destroyed ones drop out by themselves.
  void Remove(ParticleSystem* ps);
  void Animate() override;

 private:
  std::vector<Ref<ParticleSystem>> m_Systems;
};

}  // namespace engine
