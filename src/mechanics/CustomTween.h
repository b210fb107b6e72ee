#pragma once
// A step action that pokes other parts of the level when its step reaches
// it, each line only for a set field, in this order: a slot drag sets its
// data up anew; a second slot drag and a multi-item drag end their task when
// it is complete; a tap counter ends when its count is reached; a skeleton's
// animation time scale goes back to 1; every routine of a draggable item (a
// pending snap-back or push back) stops; the tutorial hand is unblocked; a
// waiting-for-a-landing step ends at once.
#include "sequence/TweenEventModel.h"

namespace engine {
class SkeletonAnimation;
}

namespace game {

class DraggableItem;
class DragObjectMultiSlot;
class DragObjectMulti;
class WaitForOnClick;
class HandTutModeSortObject;
class WaitDragItemOnSlot;

class CustomTween : public TweenEventModel {
  ENGINE_OBJECT(CustomTween, TweenEventModel)
 public:
  engine::Ref<DragObjectMultiSlot> m_DragObjectMultiSlot;
  engine::Ref<DragObjectMultiSlot> m_DragObjectMultiSlot_1;
  engine::Ref<DragObjectMulti> m_DragObjectMulti;
  engine::Ref<WaitForOnClick> m_WaitForOnClick;
  engine::Ref<engine::SkeletonAnimation> m_SkeletonAnimation;
  engine::Ref<DraggableItem> m_DraggableItem;
  engine::Ref<HandTutModeSortObject> m_HandTutTween;
  engine::Ref<WaitDragItemOnSlot> m_WaitDragItemOnSlot;
  void PlayAction() override;
  static void Reflect(engine::TypeBuilder<CustomTween>& t);
};

}  // namespace game
