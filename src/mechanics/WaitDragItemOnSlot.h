#pragma once
// Holds its step list until one of the free-standing draggable objects it
// watches lands on its current slot. The first landing ends the step; later
// landings are ignored.
#include <vector>

#include "mechanics/WaitStep.h"

namespace game {

class DraggableItemWithoutSequence;

class WaitDragItemOnSlot : public WaitStep {
  ENGINE_OBJECT(WaitDragItemOnSlot, WaitStep)
 public:
  bool isItemInSlot = false;  // run-time: an object has landed
  std::vector<engine::Ref<DraggableItemWithoutSequence>> m_ListItem;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnDone;

  // Every watched object tells this step of its landings (replacing any
  // earlier listener).
  void Start() override;
  // A watched object landed: the done actions, then the end.
  void OnSlot();

  static void Reflect(engine::TypeBuilder<WaitDragItemOnSlot>& t);
};

}  // namespace game
