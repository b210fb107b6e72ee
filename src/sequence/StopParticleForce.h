#pragma once
// A step action that stops a particle effect's emission (with its children);
// the particles already out live on, unless its gate is closed.
#include "engine/particles/ParticleSystem.h"
#include "sequence/TweenEventModel.h"

namespace game {

class StopParticleForce : public TweenEventModel {
  ENGINE_OBJECT(StopParticleForce, TweenEventModel)
 public:
  engine::Ref<engine::ParticleSystem> m_PS;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<StopParticleForce>& t);
};

}  // namespace game
