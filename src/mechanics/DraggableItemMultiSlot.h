#pragma once
// The object of the drag-into-slots step: a lighter pick-up than the plain
// draggable object (no raise, no loop sound) and a freeze during which it
// does not follow the pointer.
#include "sequence/DraggableItem.h"

namespace game {

class DraggableItemMultiSlot : public DraggableItem {
  ENGINE_OBJECT(DraggableItemMultiSlot, DraggableItem)
 public:
  bool isFreeze = false;
  bool isInSlot = false;

  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  void OnItemTriggerEnter(engine::Collider2D* other) override;
  void OnItemTriggerExit(engine::Collider2D* other) override;
  // No following of the pointer for `time` seconds of scaled time.
  void OnFreeze(float time);
  void CheckInSlot() {}

  static void Reflect(engine::TypeBuilder<DraggableItemMultiSlot>& t);

 private:
  engine::Routine OnWait(float time);
};

}  // namespace game
