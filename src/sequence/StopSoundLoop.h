#pragma once
// A step action that stops the loop of each clip of a PlayAudio.
#include "sequence/PlayAudio.h"
#include "sequence/TweenEventModel.h"

namespace game {

class StopSoundLoop : public TweenEventModel {
  ENGINE_OBJECT(StopSoundLoop, TweenEventModel)
 public:
  engine::Ref<PlayAudio> m_Audio;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<StopSoundLoop>& t);
};

}  // namespace game
