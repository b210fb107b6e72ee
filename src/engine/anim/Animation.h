#pragma once
// Animation: the legacy one-clip player (Play, Stop, isPlaying, wrap mode),
// advanced in the animate phase by scaled time (or unscaled).
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

class Animation : public Behaviour {
  ENGINE_OBJECT(Animation, Behaviour)
 public:
  std::shared_ptr<AnimationClip> clip;
  bool playAutomatically = true;
  ClipWrapMode wrapMode = ClipWrapMode::Default;  // Default: the clip's own
  bool unscaledTime = false;

  // Starts the clip from time 0 and applies its first frame; false (and a warning) without a clip.
  bool Play();
  // Stops and rewinds to time 0; the pose stays as it is.
  void Stop();
  // Playing the clip; a once clip stops at its end.
  bool isPlaying() const { return m_Playing; }
  // Seconds played since Play.
  float time() const { return m_Time; }
  // Moves the play time to `t` seconds; the pose follows at the next update.
  void SetTime(float t) { m_Time = t; }
  // Advances by `dt` seconds and applies the clip.
  void Update(float dt);

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(TypeBuilder<Animation>& t);

 private:
  bool m_Playing = false;
  float m_Time = 0;
};

}  // namespace engine
