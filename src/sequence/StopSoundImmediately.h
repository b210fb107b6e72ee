#pragma once
// A step action that stops and hands back every live source a PlayAudio
// started (its list stays as it is).
#include "sequence/PlayAudio.h"
#include "sequence/TweenEventModel.h"

namespace game {

class StopSoundImmediately : public TweenEventModel {
  ENGINE_OBJECT(StopSoundImmediately, TweenEventModel)
 public:
  engine::Ref<PlayAudio> m_Audio;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<StopSoundImmediately>& t);
};

}  // namespace game
