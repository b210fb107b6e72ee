#pragma once
// A step action that turns a repeating sound off.
#include "sequence/PlayAudioWithDelayTime.h"
#include "sequence/TweenEventModel.h"

namespace game {

class StopPlayAudioWithDelayTime : public TweenEventModel {
  ENGINE_OBJECT(StopPlayAudioWithDelayTime, TweenEventModel)
 public:
  engine::Ref<PlayAudioWithDelayTime> m_Audio;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<StopPlayAudioWithDelayTime>& t);
};

}  // namespace game
