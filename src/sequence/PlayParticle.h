#pragma once
// A step action that plays a particle effect (with its children), looping or
// not, unless its gate is closed.
#include "engine/particles/ParticleSystem.h"
#include "sequence/TweenEventModel.h"

namespace game {

class PlayParticle : public TweenEventModel {
  ENGINE_OBJECT(PlayParticle, TweenEventModel)
 public:
  engine::Ref<engine::ParticleSystem> m_PS;
  bool isLoop = false;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<PlayParticle>& t);
};

}  // namespace game
