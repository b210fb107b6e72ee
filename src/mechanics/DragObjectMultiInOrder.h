#pragma once
// The ordering step: a row of objects on numbered places; the player swaps
// them by dragging until each stands on its own place (the first place it
// accepts). The step ends on that release.
#include <vector>

#include "mechanics/DragStep.h"

namespace engine {
class Collider2D;
}

namespace game {

class DraggableItem;
class DragObjectMultiInOrderItem;
class DragObjectMultiInOrderSlot;

class DragObjectMultiInOrder : public DragStep {
  ENGINE_OBJECT(DragObjectMultiInOrder, DragStep)
 public:
  std::vector<engine::Ref<DragObjectMultiInOrderItem>> m_ListDragItem;
  std::vector<engine::Ref<DragObjectMultiInOrderSlot>> m_ListSlot;
  std::vector<engine::Ref<engine::GameObject>> m_ListSlotPos;  // entry i is place i
  engine::Ref<engine::GameObject> m_TweenStartDragHolder, m_TweenEndDragHolder;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnStartDrag, m_ListTweenOnEndDrag;
  std::vector<engine::Ref<DragObjectMultiInOrderSlot>> m_ListHoverSlot;
  engine::Ref<DragObjectMultiInOrderItem> m_SelectedDragItem;
  engine::Ref<DragObjectMultiInOrderSlot> m_SelectedTargetSlot;

  // Wires every object (its callbacks replaced) and opens every slot.
  void Start() override;
  void OnEndInterativeTask() override;
  void OnStartDrag(DraggableItem* item);
  void OnEndDrag(DraggableItem* item);
  void OnObjectTriggerEnter(int index, engine::Collider2D* collider);
  void OnObjectTriggerExit(int index, engine::Collider2D* collider);
  bool CheckTaskDone() const;

  static void Reflect(engine::TypeBuilder<DragObjectMultiInOrder>& t);
};

}  // namespace game
