#pragma once
// Grab and throw: a dragged tool touches objects to pick them up one at a
// time and a target to throw each in; the step ends when there have been
// as many throws as objects.
#include <vector>

#include "mechanics/DragStep.h"

namespace game {

class DraggableItem;
class MultiObjectByDraggableItem;
class MultiObjectTargetSlotByDraggaleItem;

class DragMultiObjectByDraggableItem : public DragStep {
  ENGINE_OBJECT(DragMultiObjectByDraggableItem, DragStep)
 public:
  std::vector<engine::Ref<MultiObjectByDraggableItem>> m_ListItemDrag;
  std::vector<engine::Ref<MultiObjectTargetSlotByDraggaleItem>> m_ListSlot;
  engine::Ref<DraggableItem> m_DragItem;  // the tool
  bool isGrabbing = false;
  int m_dragObjectCount = 0;
  engine::Ref<MultiObjectByDraggableItem> curItem;

  void Start() override;
  void OnGrab(MultiObjectByDraggableItem* object);
  void OnThrow(MultiObjectTargetSlotByDraggaleItem* target);
  static void Reflect(engine::TypeBuilder<DragMultiObjectByDraggableItem>& t);
};

}  // namespace game
