#pragma once
// Plays a clip again and again while enabled, counted in physics steps: the
// first play in the first step, each later one a clip length plus
// m_TimePerPlayTime after the previous one; with m_UseTime it stops and
// deactivates its object after m_Time seconds in total (counted across
// enablings).
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Script.h"

namespace game {

class PlayAudioWithDelayTime : public engine::Script {
  ENGINE_OBJECT(PlayAudioWithDelayTime, engine::Script)
 public:
  std::shared_ptr<engine::AudioClip> m_Audio;
  float m_TimePerPlayTime = 0;  // pause between plays
  bool m_UseTime = false;
  float m_Time = 0;  // how long to keep playing
  bool m_PlaySound = false;
  float m_CurTime = 0;
  int playTimes = 0;
  engine::Ref<engine::AudioSource> m_Source;  // the last source

  void OnEnable() override;
  void FixedUpdate() override;
  // Stops playing, hands the last source back and deactivates the object.
  void Disablee();

  static void Reflect(engine::TypeBuilder<PlayAudioWithDelayTime>& t);
};

}  // namespace game
