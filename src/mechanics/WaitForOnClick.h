#pragma once
// Holds its step list until the player has tapped the step's own collider a
// number of times. Taps count whenever the collider is on, also before the
// step list has started the step; a count reached early ends the step, and
// its list goes on when it reaches the step.
#include <vector>

#include "mechanics/WaitStep.h"

namespace engine {
class Collider2D;
}

namespace game {

class WaitForOnClick : public WaitStep {
  ENGINE_OBJECT(WaitForOnClick, WaitStep)
 public:
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenDefault;  // at every tap
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnDone;   // when the count is reached
  int CountNeeded = 1;
  int m_Counter = 0;                         // run-time: taps so far
  engine::Ref<engine::Collider2D> m_Collider;  // run-time: own collider, off when the count is reached
  bool m_ResetAfterDone = false;             // reaching the count resets the counter instead of ending
  bool m_ActionPerClick = false;
  std::vector<engine::Ref<engine::GameObject>> m_ActionHolderPerClick;  // holder n-1 plays at tap n

  // Counter back to 0; takes the object's own 2D collider.
  void Start() override;
  // One tap.
  void OnMouseDown() override;
  void PlayAction() override {}
  // The completion part of a tap without counting: when the count is
  // reached and the step has not ended, its done actions and its end.
  void RecheckTaskDone();

  static void Reflect(engine::TypeBuilder<WaitForOnClick>& t);

 private:
  void Complete();
};

}  // namespace game
