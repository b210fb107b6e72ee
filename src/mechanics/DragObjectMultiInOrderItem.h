#pragma once
// An object of the ordering step: it stands on a numbered place; dragged
// over a place held by another object, the two swap places and the other
// glides to the dragged one's old place; released, it glides to its place.
#include <functional>
#include <vector>

#include "sequence/DraggableItem.h"

namespace game {

class DragObjectMultiInOrder;
class DragObjectMultiInOrderSlot;

class DragObjectMultiInOrderItem : public DraggableItem {
  ENGINE_OBJECT(DragObjectMultiInOrderItem, DraggableItem)
 public:
  static constexpr float kGlideTime = 0.15f;

  engine::Ref<DragObjectMultiInOrder> m_DragObjectMulti;
  int m_CurSlot = 0;
  std::vector<int> m_AcceptSlot;  // the first entry is the object's own place
  engine::Ref<engine::GameObject> m_TweenOnDoneHolder, m_TweenOnStartDragHolder, m_TweenOnEndDragHolder;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnDone, m_ListTweenOnStartDrag, m_ListTweenOnEndDrag;
  engine::Ref<DragObjectMultiInOrderSlot> m_SelectedSlot;
  bool m_TaskDone = false;
  bool m_SnapOnSlot = false;
  bool m_HideOnDone = true;
  bool m_DisableOnDone = true;
  bool m_ReduceLayerOnDone = false;
  int m_OrderInLayer = 0;
  std::function<void(int, engine::Collider2D*)> m_TriggerEnter, m_TriggerExit;
  bool SnapToNextSlot = true;

  void Start() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  void OnItemTriggerEnter(engine::Collider2D* other) override;
  void OnItemTriggerExit(engine::Collider2D* other) override;

  bool Accepts(int slotIndex) const;
  void OnDoneTask();
  void SetDoneTask(DragObjectMultiInOrderSlot* slot);
  void SetUndoneTask();
  // Glides to place `index` of the step.
  void GlideTo(int index);

  static void Reflect(engine::TypeBuilder<DragObjectMultiInOrderItem>& t);
};

}  // namespace game
