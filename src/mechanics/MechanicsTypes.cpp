/*
 * Gathers the mechanics classes in one function that calls StaticType on each of them, after the
 * sequence types have been registered. The results are discarded, so the calls are made for their
 * effect and not for a value. A new mechanics class needs both its include and its own line in the
 * function to take part.
 */
#include "mechanics/MechanicsTypes.h"

#include "mechanics/CustomTween.h"
#include "mechanics/DragObject.h"
#include "mechanics/DragStep.h"
#include "mechanics/DragObjectHold.h"
#include "mechanics/DragCollider.h"
#include "mechanics/DragColliderTarget.h"
#include "mechanics/CutSpriteByDragProgress.h"
#include "mechanics/DragObjectMultiTargetSlot.h"
#include "mechanics/DragObjectMultiDragItem.h"
#include "mechanics/DragObjectMulti.h"
#include "mechanics/DragObjectMulti2.h"
#include "mechanics/DragObjectMultiInOrderSlot.h"
#include "mechanics/DragObjectMultiInOrderItem.h"
#include "mechanics/DragObjectMultiInOrder.h"
#include "mechanics/DragMultiSlotTargetSlot.h"
#include "mechanics/DraggableItemMultiSlot.h"
#include "mechanics/DragObjectMultiSlot.h"
#include "mechanics/DraggableItemWithoutSequence.h"
#include "mechanics/DragObjectExecuteDragMultiItem.h"
#include "mechanics/MultiObjectByDraggableItem.h"
#include "mechanics/MultiObjectTargetSlotByDraggaleItem.h"
#include "mechanics/DragMultiObjectByDraggableItem.h"
#include "mechanics/DragMultiWithoutSequence.h"
#include "mechanics/CollectObjectItem.h"
#include "mechanics/CollectObject.h"
#include "mechanics/CreateCollectObjectItem.h"
#include "mechanics/ChooseItemByDraggleObject.h"
#include "mechanics/ChooseOptionByDraggableObject.h"
#include "mechanics/PluckItem.h"
#include "mechanics/PluckObject.h"
#include "mechanics/PryItem.h"
#include "mechanics/PryObject.h"
#include "mechanics/RotateByTouchDirectItem.h"
#include "mechanics/RotateByTouchDirectObject.h"
#include "mechanics/ScratchCard.h"
#include "mechanics/ScratchObject.h"
#include "mechanics/PizzaCutter.h"
#include "mechanics/FadeSpriteByScratchProgress.h"
#include "mechanics/FadeSpriteByDragProgress.h"
#include "mechanics/MoveObjectByHoldProgress.h"
#include "mechanics/MoveObjByClickHold.h"
#include "mechanics/ScaleObjectByDragProgress.h"
#include "mechanics/RunAnimationByDragProgress.h"
#include "mechanics/RoundProgressByDragProgress.h"
#include "sequence/SequenceTypes.h"
#include "mechanics/SetScratchCardMode.h"
#include "mechanics/RemoveDragItem.h"
#include "mechanics/WaitStep.h"
#include "mechanics/WaitForOnClick.h"
#include "mechanics/WaitDragItemOnSlot.h"
#include "mechanics/ParallelInteractiveItem.h"
#include "mechanics/HoldDragCollider.h"
#include "mechanics/SlidePuzzleItem.h"
#include "mechanics/DragAndDrop.h"
#include "mechanics/DragAndDrop2.h"
#include "mechanics/DragAndDropWithPivot.h"
#include "mechanics/LineRendererSmoother.h"
#include "mechanics/HandTut.h"
#include "mechanics/HandTutModeSortObject.h"
#include "mechanics/HandTutNoSequenceNeeded.h"
#include "mechanics/HandTutNoSequenceOffline.h"
#include "mechanics/HintLine.h"
#include "mechanics/ShowEmoji.h"

namespace game {

// May be called repeatedly: the first call does the work and later ones return at once.
void RegisterMechanicsTypes() {
  // The flag is a plain bool with no lock, so the first call must not be made from two threads at
  // the same time.
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a nested call made during registration would return instead of
  // recursing.
  done = true;
  // Sequence types come first because mechanics classes build on them: HandTutNoSequenceOffline,
  // for one, derives from TweenEventModel.
  game::RegisterSequenceTypes();
  // DragOntoTarget, DragHoverObject and DragRotateObject have no include named after them above;
  // their declarations arrive through the other headers, so removing an include that looks
  // unrelated can break these lines.
  DragOntoTarget::StaticType();
  DragObject::StaticType();
  DragHoverObject::StaticType();
  DragRotateObject::StaticType();
  CustomTween::StaticType();
  DragStep::StaticType();
  DragObjectHold::StaticType();
  DragCollider::StaticType();
  DragColliderTarget::StaticType();
  CutSpriteByDragProgress::StaticType();
  DragObjectMultiTargetSlot::StaticType();
  DragObjectMultiDragItem::StaticType();
  DragObjectMulti::StaticType();
  DragObjectMulti2::StaticType();
  DragObjectMultiInOrderSlot::StaticType();
  DragObjectMultiInOrderItem::StaticType();
  DragObjectMultiInOrder::StaticType();
  DragMultiSlotTargetSlot::StaticType();
  DraggableItemMultiSlot::StaticType();
  DragObjectMultiSlot::StaticType();
  DraggableItemWithoutSequence::StaticType();
  DragObjectExecuteDragMultiItem::StaticType();
  // This class and the slot class on the next line only report the tool's touches through
  // callbacks; a step has to subscribe to them before a touch has any effect beyond their own
  // flags.
  MultiObjectByDraggableItem::StaticType();
  MultiObjectTargetSlotByDraggaleItem::StaticType();
  DragMultiObjectByDraggableItem::StaticType();
  DragMultiWithoutSequence::StaticType();
  CollectObjectItem::StaticType();
  CollectObject::StaticType();
  CreateCollectObjectItem::StaticType();
  ChooseItemByDraggleObject::StaticType();
  ChooseOptionByDraggableObject::StaticType();
  PluckItem::StaticType();
  PluckObject::StaticType();
  RotateByTouchDirectItem::StaticType();
  RotateByTouchDirectObject::StaticType();
  PryItem::StaticType();
  PryObject::StaticType();
  ScratchCard::StaticType();
  ScratchObject::StaticType();
  PizzaCutter::StaticType();
  FadeSpriteByScratchProgress::StaticType();
  FadeSpriteByDragProgress::StaticType();
  // Reads its step through HoldProgressSource, which has no line here because it is a plain C++
  // interface without ENGINE_OBJECT.
  MoveObjectByHoldProgress::StaticType();
  // Uses the movement helpers defined beside MoveObjectByHoldProgress, so a change to those
  // affects both followers.
  MoveObjByClickHold::StaticType();
  ScaleObjectByDragProgress::StaticType();
  RunAnimationByDragProgress::StaticType();
  RoundProgressByDragProgress::StaticType();
  SetScratchCardMode::StaticType();
  RemoveDragItem::StaticType();
  // Base class of ParallelInteractiveItem and HoldDragCollider, which are listed below it.
  WaitStep::StaticType();
  WaitForOnClick::StaticType();
  WaitDragItemOnSlot::StaticType();
  ParallelInteractiveItem::StaticType();
  HoldDragCollider::StaticType();
  SlidePuzzleItem::StaticType();
  DragAndDrop::StaticType();
  DragAndDrop2::StaticType();
  DragAndDropWithPivot::StaticType();
  LineRendererSmoother::StaticType();
  HandTut::StaticType();
  // The hint classes here are linked by reference fields: HandTutNoSequenceOffline switches off a
  // HandTutNoSequenceNeeded, which in turn blocks or releases a HandTutModeSortObject.
  HandTutModeSortObject::StaticType();
  HandTutNoSequenceNeeded::StaticType();
  HandTutNoSequenceOffline::StaticType();
  HintLine::StaticType();
  ShowEmoji::StaticType();
}

}  // namespace game
