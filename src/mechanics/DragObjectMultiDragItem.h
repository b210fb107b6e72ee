#pragma once
// An object of the sorting step: it lists the slot indices that accept it,
// may be parked in other slots without counting, and may wander along a
// path while nobody holds it.
#include <functional>
#include <vector>

#include "engine/tween/Tween.h"
#include "sequence/DraggableItem.h"

namespace game {

class DragObjectMulti;
class DragObjectMultiTargetSlot;

class DragObjectMultiDragItem : public DraggableItem {
  ENGINE_OBJECT(DragObjectMultiDragItem, DraggableItem)
 public:
  engine::Ref<DragObjectMulti> m_DragObjectMulti;
  std::vector<int> m_AcceptSlot;
  std::vector<int> m_OtherSlot;
  engine::Ref<engine::GameObject> m_TweenOnDoneHolder, m_TweenOnStartDragHolder, m_TweenOnEndDragHolder;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnDone, m_ListTweenOnStartDrag, m_ListTweenOnEndDrag;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnOtherSlots;
  engine::Ref<DragObjectMultiTargetSlot> m_SelectedSlot;
  std::function<void(bool)> m_TaskDoneAction, m_TaskUnDoneAction, m_CheckFirst;
  bool m_TaskDone = false;
  bool m_SnapOnSlot = false;
  bool m_HideOnDone = true;
  bool m_DisableOnDone = true;
  bool m_ReduceLayerOnDone = false;
  int m_OrderInLayer = 0;
  bool m_SnapToOtherSlots = false;
  engine::Ref<DragObjectMultiTargetSlot> m_CurOtherSlot;
  bool m_FreeMoveWithoutDrag = false;
  float m_TimeForAPath = 0;
  std::vector<engine::Vector3> m_FreeMovePath;
  engine::tween::Tween m_FreeMoveTweener;
  bool m_IsInSlot = false;
  bool m_CanFlip = false;
  float m_PrePosX = 0;

  void Start() override;
  void Update() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  void OnItemTriggerEnter(engine::Collider2D* other) override;
  void OnItemTriggerExit(engine::Collider2D* other) override;

  bool Accepts(int slotIndex) const;
  void SetDoneTask(DragObjectMultiTargetSlot* slot);
  void SetUndoneTask();
  void OnDoneTask();
  void SnapToTempSlot(engine::Vector3 position);
  // Starts the wander along the path (looping back and forth).
  void StartFreeMove();

  static void Reflect(engine::TypeBuilder<DragObjectMultiDragItem>& t);

 private:
  void KillFreeMove();
};

}  // namespace game
