#pragma once
// The sorting step: several objects must each be dropped into a slot that
// accepts them. Done when enough objects sit in accepting slots, or, in slot
// mode, when the accepted drops reach the number of slots; the step then
// turns every object and slot off and ends 0.25 s later.
#include <functional>
#include <vector>

#include "mechanics/DragStep.h"

namespace engine {
class Collider2D;
}

namespace game {

class DraggableItem;
class DragObjectMultiDragItem;
class DragObjectMultiTargetSlot;

class DragObjectMulti : public DragStep {
  ENGINE_OBJECT(DragObjectMulti, DragStep)
 public:
  static constexpr float kEndDelay = 0.25f;

  std::vector<engine::Ref<DragObjectMultiDragItem>> m_ListDragItem;
  std::vector<engine::Ref<DragObjectMultiTargetSlot>> m_ListSlot;
  bool m_TaskDone = false;
  int m_MinRequireItems = 0;  // 0: every object
  engine::Ref<engine::GameObject> m_TweenStartDragHolder, m_TweenEndDragHolder, m_TweenDoneDragHolder;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnStartDrag, m_ListTweenOnEndDrag, m_ListTweenOnDoneDrag;
  std::vector<engine::Ref<DragObjectMultiTargetSlot>> m_ListHoverSlot;
  engine::Ref<DragObjectMultiDragItem> m_SelectedDragItem;
  engine::Ref<DragObjectMultiTargetSlot> m_SelectedTargetSlot;
  // The step's own done report (hides InteractiveItem::onDone, which takes
  // the step and is invoked when the task ends).
  std::function<void()> onDone;
  int totalSlotDone = 0;
  bool m_TaskDoneBySlot = false;
  std::function<void()> onItemDone;

  // Wires every object and slot; the objects are usable from then on.
  void Start() override;
  void OnEndInterativeTask() override;
  virtual void OnEndDrag(DraggableItem* item);
  void OnStartDrag(DraggableItem* item);
  void OnObjectTriggerEnter(engine::Collider2D* collider);
  void OnObjectTriggerExit(engine::Collider2D* collider);
  void SlotDone() { ++totalSlotDone; }
  bool CheckTaskDone();

  static void Reflect(engine::TypeBuilder<DragObjectMulti>& t);

 protected:
  DragObjectMultiDragItem* AsListed(DraggableItem* item) const;
  // The accepted drop of `item` into `slot`; `beforeDone` runs after the
  // slot's drop actions.
  void AcceptDrop(DragObjectMultiDragItem* item, DragObjectMultiTargetSlot* slot,
                  const std::function<void()>& beforeDone = {});
  void ClearHover();
  int DoneCount() const;
};

}  // namespace game
