#pragma once
// A squash-and-spring each time the object is enabled: its local y scale
// drops to m_ScaleAnim of the scale it woke with in 0.2 s, then springs back
// in 0.5 s (OutBack), scaled time. Enabling it again mid-way restarts the
// squash from the current scale.
#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "engine/tween/Tween.h"

namespace game {

class AnimAppearance : public engine::Script {
  ENGINE_OBJECT(AnimAppearance, engine::Script)
 public:
  engine::tween::Sequence m_Sequence;
  engine::Vector3 m_OriginSize;  // the local scale at wake
  float m_ScaleAnim = 0.8f;      // the squash factor

  void Awake() override;
  void OnEnable() override;
  // Kills a running squash where it is and plays a new one.
  void DoAnimBlink();

  static void Reflect(engine::TypeBuilder<AnimAppearance>& t);
};

}  // namespace game
