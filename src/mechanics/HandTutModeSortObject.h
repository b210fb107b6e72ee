#pragma once
// The hint controller of a level's interactive steps: while every step it
// watches runs and nobody touches the screen for m_Time seconds (scaled), it
// shows the tutorial hand placed for those steps and sends
// "tutorial_begin"; any touch hides it (sending "tutorial_complete") and
// starts the count again.
#include <functional>
#include <string>

#include "engine/core/Script.h"

namespace game {

class DragObjectMulti;
class DragObject;
class DragObjectHold;
class DragMultiObjectByDraggableItem;
class DragObjectMultiSlot;
class WaitForOnClick;
class HandTut;
class TweenEventModel;

class HandTutModeSortObject : public engine::Script {
  ENGINE_OBJECT(HandTutModeSortObject, engine::Script)
 public:
  engine::Ref<DragObjectMulti> m_DragObjectMulti;
  engine::Ref<DragObject> m_DragObject;
  engine::Ref<DragObjectHold> m_DragObjectHold;
  engine::Ref<DragMultiObjectByDraggableItem> m_DragObjectByDragItem;
  engine::Ref<DragObjectMultiSlot> m_DragObjectMultiSlot;
  engine::Ref<WaitForOnClick> m_WaitForOnClick;
  bool m_IsShowTut = false;
  bool m_IsBlocked = false;
  float m_Time = 5;         // idle seconds before the hint
  float m_CurrentTime = 5;  // idle seconds left
  engine::Ref<HandTut> m_HandTut;
  std::string m_TutObject = "Object";  // the placement sent with the events
  int m_TutStep = 0;                   // the step sent with "tutorial_begin"

  // Unset step references take the same object's component of their type.
  void Awake() override;
  void Update() override;
  // Shows the hand for the watched steps and sends "tutorial_begin".
  void ShowHandTut();
  // Hides the hand; when it was shown, one "tutorial_complete" per running
  // watched step (one when the touch has just ended them all).
  void HideHandTut();
  // Blocks the controller and hides the hand.
  void PauseTut();
  void ContinueTut() { m_IsBlocked = false; }

  static void Reflect(engine::TypeBuilder<HandTutModeSortObject>& t);

 private:
  // Every set step reference, in field order (null for unset ones).
  void ForEachStep(const std::function<void(TweenEventModel*)>& fn) const;
  void ShowHand();
};

}  // namespace game
