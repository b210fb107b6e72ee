#pragma once
// An idle floating animation of a food object around its origin: three
// endless sequences that bob its local y, rock its local z rotation and sway
// its local x, each easing in-out sine.
#include "engine/core/Script.h"
#include "engine/tween/Tween.h"

namespace game {

class AnimFoodFloating : public engine::Script {
  ENGINE_OBJECT(AnimFoodFloating, engine::Script)
 public:
  float m_FloatingRange = 0.5f;
  float m_FloatingDuration = 2;
  float m_RotationRange = 5;
  float m_RotationDuration = 3;
  float m_HorizontalRange = 0.2f;
  float m_HorizontalDuration = 4;
  // The local position and local rotation angles read when the object starts.
  engine::Vector3 m_OriginPosition;
  engine::Vector3 m_OriginRotation;

  void Start() override;
  // Starts again, unless the origin has not been read yet (still (0, 0, 0)).
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Stops a running animation, then starts the three sequences from the
  // origin: vertical at once, rotation after 0.5 s, horizontal after 1 s
  // (scaled time).
  void StartFloatingAnimation();
  // Kills the sequences where they are; the object keeps its current pose.
  void StopFloatingAnimation();
  // Tones the motion down: the intensity, limited to 0..1, multiplies the
  // three ranges (repeated calls multiply again; durations stay); an object
  // active in the hierarchy restarts its sequences with them.
  void SetFloatingIntensity(float intensity);
  // Any of the three sequences is alive.
  bool IsFloating() const;

  static void Reflect(engine::TypeBuilder<AnimFoodFloating>& t);

 private:
  engine::tween::Sequence m_Vertical, m_Rotation, m_Horizontal;
};

}  // namespace game
