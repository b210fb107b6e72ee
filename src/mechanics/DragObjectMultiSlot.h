#pragma once
// Drag into slots: one object must be released inside the step's slots as
// many times as there are slots (the same slot may count again).
#include <vector>

#include "mechanics/DragStep.h"

namespace game {

class DraggableItem;
class DraggableItemMultiSlot;
class DragMultiSlotTargetSlot;

class DragObjectMultiSlot : public DragStep {
  ENGINE_OBJECT(DragObjectMultiSlot, DragStep)
 public:
  engine::Ref<DraggableItemMultiSlot> m_DragItem;
  std::vector<engine::Ref<DragMultiSlotTargetSlot>> m_ListSlot;
  bool m_TaskDone = false;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnEndDrag;
  int curTaskDone = 0;
  bool m_IsDragItemInSlot = false;

  // Wires the slots and the object's release (callbacks replaced).
  void Awake() override;
  void OnEndInterativeTask() override;
  void SetData();
  // The count restarts, and the step can end once more.
  void ResetData();
  void OnEndDrag(DraggableItem* item);
  void OnObjectTriggerEnter(DragMultiSlotTargetSlot* slot);
  void OnObjectTriggerExit(DragMultiSlotTargetSlot* slot);
  void CheckTaskDone();

  static void Reflect(engine::TypeBuilder<DragObjectMultiSlot>& t);

 private:
  bool Listed(const DragMultiSlotTargetSlot* slot) const;
};

}  // namespace game
