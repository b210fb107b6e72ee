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
  void Add(ParticleSystem* ps);
  void Remove(ParticleSystem* ps);
  void Animate() override;

 private:
  std::vector<Ref<ParticleSystem>> m_Systems;
};

}  // namespace engine
