#pragma once
// The tutorial hand: a hand sprite that slides from a start object to an end
// object (there and back, or there and jump back, for ever), or a skeletal
// hand that taps in place.
#include "engine/core/Script.h"
#include "engine/tween/Tween.h"

namespace engine {
class SkeletonAnimation;
}

namespace game {

class HandTut : public engine::Script {
  ENGINE_OBJECT(HandTut, engine::Script)
 public:
  engine::Ref<engine::GameObject> m_Hand;  // the sliding hand sprite
  engine::Ref<engine::SkeletonAnimation> m_AnimationSkeleton;  // the tapping hand
  engine::Ref<engine::GameObject> m_StartPos, m_EndPos;
  engine::Ref<engine::GameObject> m_OriginStartPos, m_OriginEndPos;  // the template's, taken at wake
  bool m_Loop = false;             // slide there and back; otherwise there and jump back
  bool m_UseBaseSetUpPos = false;  // custom positions are ignored
  engine::tween::Sequence handSequence;  // the running slide

  void Awake() override;
  // Every enabling starts the slide.
  void OnEnable() override;
  // Shows the sliding hand and starts its endless slide (the previous one
  // stops).
  void StartAnim();
  // Shows the tapping hand ("Open_tool", looped, track 0).
  void StartAnimPointing();
  // Unless m_UseBaseSetUpPos: moves the start and end objects to these
  // world positions.
  void SetCustomPosition(engine::Vector3 start, engine::Vector3 end);
  // Unless m_UseBaseSetUpPos: the start and end objects become these.
  void SetCustomGameObjectPos(engine::GameObject* start, engine::GameObject* end);
  // Back to the template's start and end objects.
  void ResetCustomPos();
  // Hides both hands (the skeleton back to its setup pose, its tracks
  // cleared).
  void HideHandTut();

  static void Reflect(engine::TypeBuilder<HandTut>& t);
};

}  // namespace game
