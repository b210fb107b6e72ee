/*
 * Passes one action call on to whichever targets are set, one after another and without waiting
 * between them. It keeps no state of its own, so playing it again repeats the same calls.
 */
#include "mechanics/CustomTween.h"

#include "engine/core/Serialize.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "mechanics/DragObjectMulti.h"
#include "mechanics/DragObjectMultiSlot.h"
#include "mechanics/HandTutModeSortObject.h"
#include "mechanics/WaitDragItemOnSlot.h"
#include "mechanics/WaitForOnClick.h"
#include "sequence/DraggableItem.h"

namespace game {

void CustomTween::PlayAction() {
  // Comes before the completeness checks, so if both slot fields name the same object, the check
  // sees the data just set up anew.
  if (m_DragObjectMultiSlot) m_DragObjectMultiSlot->ResetData();
  if (m_DragObjectMultiSlot_1) m_DragObjectMultiSlot_1->CheckTaskDone();
  if (m_DragObjectMulti) m_DragObjectMulti->CheckTaskDone();
  if (m_WaitForOnClick) m_WaitForOnClick->RecheckTaskDone();
  // Writes a plain 1 whatever the scale was, so an earlier slow-down or pause of the skeleton is
  // not remembered.
  if (m_SkeletonAnimation) m_SkeletonAnimation->timeScale = 1;
  if (m_DraggableItem) m_DraggableItem->StopAllCoroutines();
  if (m_HandTutTween) m_HandTutTween->ContinueTut();
  // Called last, so whatever this ending sets off finds the other targets already updated.
  if (m_WaitDragItemOnSlot) m_WaitDragItemOnSlot->OnEndInterativeTask();
}

void CustomTween::Reflect(engine::TypeBuilder<CustomTween>& t) {
  t.Field("m_DragObjectMultiSlot", &CustomTween::m_DragObjectMultiSlot)
      .Field("m_DragObjectMultiSlot_1", &CustomTween::m_DragObjectMultiSlot_1)
      .Field("m_DragObjectMulti", &CustomTween::m_DragObjectMulti)
      .Field("m_WaitForOnClick", &CustomTween::m_WaitForOnClick)
      .Field("m_SkeletonAnimation", &CustomTween::m_SkeletonAnimation)
      .Field("m_DraggableItem", &CustomTween::m_DraggableItem)
      .Field("m_HandTutTween", &CustomTween::m_HandTutTween)
      .Field("m_WaitDragItemOnSlot", &CustomTween::m_WaitDragItemOnSlot);
}

ENGINE_REGISTER(CustomTween)

}  // namespace game
