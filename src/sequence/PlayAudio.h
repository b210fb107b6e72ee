#pragma once
// A step action that plays its clips through the sound manager after its
// delay, unless its gate is closed, and keeps every source it started; the
// live ones are stopped and handed back when the action is destroyed.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "sequence/TweenEventModel.h"

namespace game {

class PlayAudio : public TweenEventModel {
  ENGINE_OBJECT(PlayAudio, TweenEventModel)
 public:
  std::vector<std::shared_ptr<engine::AudioClip>> m_Clips;
  bool LOOP = false;
  float m_Volume = 1;
  bool m_IsControlledEndTime = false;
  float m_ControlledEndTime = 0;
  std::vector<engine::Ref<engine::AudioSource>> audioListSource;  // an empty entry for a clip that did not start

  void PlayAction() override;
  // Stops every live source it started (they are not handed back).
  void StopSound();
  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<PlayAudio>& t);
};

}  // namespace game
