#pragma once
// A draggable object that walks its own ordered list of slots, whether or
// not a step list waits on it: landing in the current slot tells a
// condition gate, and the release there runs the slot's actions, tells a
// waiting step and makes the next slot current.
#include <functional>
#include <vector>

#include "sequence/DraggableItem.h"

namespace game {

class DragObjectMultiTargetSlot;

class DraggableItemWithoutSequence : public DraggableItem {
  ENGINE_OBJECT(DraggableItemWithoutSequence, DraggableItem)
 public:
  std::vector<engine::Ref<DragObjectMultiTargetSlot>> m_ListTargetSlot;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnSlot;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnSlot2;
  bool m_SnapOnSlot = false;
  bool isInSlot = false;
  bool keepSlotAfterDone = false;
  engine::Ref<DragObjectMultiTargetSlot> m_CurTargetSlot;
  int m_CurTargetIndex = 0;
  bool m_IsOnTriggerTarget = false;
  std::function<void(bool)> m_InSlot;
  std::function<void()> m_InSlot2;

  // Takes over its drag collider's contacts; the first slot becomes current.
  void Start() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  void M_OnTriggerEnter(engine::Collider2D* collider);
  void M_OnTriggerExit(engine::Collider2D* collider);
  void OnSlot(engine::Vector3 position);

  static void Reflect(engine::TypeBuilder<DraggableItemWithoutSequence>& t);

 private:
  bool m_PulseOn = false;  // the repeating pulse runs until the release
};

}  // namespace game
