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

  bool Play();
  void Stop();
  bool isPlaying() const { return m_Playing; }
  float time() const { return m_Time; }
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
