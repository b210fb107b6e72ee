#pragma once
// A hint controller tied to no step, with fixed positions, for the first
// moments of a level: after m_Time idle seconds (scaled) it shows the hand
// sliding from m_StartPos to m_EndPos (or tapping on m_StartPos), any touch
// hides it. While it is enabled it blocks a linked step controller.
#include <string>

#include "engine/core/Script.h"

namespace game {

class HandTut;
class HandTutModeSortObject;

class HandTutNoSequenceNeeded : public engine::Script {
  ENGINE_OBJECT(HandTutNoSequenceNeeded, engine::Script)
 public:
  engine::Ref<HandTut> m_HandTut;
  bool m_IsShowTut = false;
  float m_Time = 5;
  float m_CurrentTime = 5;
  engine::Ref<engine::GameObject> m_StartPos, m_EndPos;
  engine::Ref<HandTutModeSortObject> m_TweenTut;  // the controller it blocks
  bool clickAnim = false;                         // tap instead of slide
  std::string m_TutObject = "Object";
  int m_TutStep = 0;

  void Awake() override;
  // Blocks the linked controller.
  void OnEnable() override;
  void Update() override;
  void ShowHandTut();
  // Hides the hand; "tutorial_complete" only when it was shown.
  void HideHandTut();
  void PauseTweenTut();
  void ContinueTweenTut();

  static void Reflect(engine::TypeBuilder<HandTutNoSequenceNeeded>& t);
};

}  // namespace game
