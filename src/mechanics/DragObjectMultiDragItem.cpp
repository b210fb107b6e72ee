/*
 * Takes one object of the sorting step through being held, parked, accepted and left to wander.
 * The mouse handlers wrap the base class's dragging with tween actions, parking and the wander,
 * while the trigger handlers remember which parking slot lies under the object. SetDoneTask
 * records the accepting slot and applies the configured effects; SetUndoneTask clears that record.
 * The wander tween writes the same transform as the drag, so it is killed on pick-up and before a
 * snap, and started again after a release that leaves the object loose.
 */
#include "mechanics/DragObjectMultiDragItem.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Shortcuts.h"
#include "foundation/utils/SimpleLog.h"
#include "mechanics/DragObjectMultiTargetSlot.h"

namespace game {

namespace tw = engine::tween;

namespace {
void Fill(std::vector<engine::Ref<TweenEventModel>>& list, engine::GameObject* holder) {
  auto actions = HolderActions(holder);
  list.assign(actions.begin(), actions.end());
}
}  // namespace

void DragObjectMultiDragItem::Start() {
  DraggableItem::Start();
  Fill(m_ListTweenOnDone, m_TweenOnDoneHolder.get());
  Fill(m_ListTweenOnStartDrag, m_TweenOnStartDragHolder.get());
  Fill(m_ListTweenOnEndDrag, m_TweenOnEndDragHolder.get());
  m_PrePosX = transform()->position().x;
}

void DragObjectMultiDragItem::Update() {
  if (!m_CanFlip || IS_DRAGGING) return;
  float x = transform()->position().x;
  transform()->SetEulerAngles(m_PrePosX <= x ? engine::Vector3{0, 180, 0} : engine::Vector3{0, 0, 0});
  m_PrePosX = x;
}

bool DragObjectMultiDragItem::Accepts(int slotIndex) const {
  return std::find(m_AcceptSlot.begin(), m_AcceptSlot.end(), slotIndex) != m_AcceptSlot.end();
}

void DragObjectMultiDragItem::KillFreeMove() {
  if (m_FreeMoveWithoutDrag && m_FreeMoveTweener) m_FreeMoveTweener.Kill();
}

// One pass along the path takes m_TimeForAPath seconds, and -1 repeats it without end. The handle
// is kept because KillFreeMove needs it to stop the tween; an empty path starts nothing.
void DragObjectMultiDragItem::StartFreeMove() {
  if (m_FreeMovePath.empty()) return;
  m_FreeMoveTweener = tw::DOPath(transform(), m_FreeMovePath, m_TimeForAPath, tw::PathType::Linear, 10)
                          .SetEase(tw::Ease::Linear)
                          .SetLoops(-1, tw::LoopType::Yoyo);
}

void DragObjectMultiDragItem::OnMouseDown() {
  if (!ACTIVE) return;
  KillFreeMove();
  StartActions(m_ListTweenOnStartDrag);
  DraggableItem::OnMouseDown();
}

void DragObjectMultiDragItem::OnMouseDrag() {
  if (ACTIVE && IS_DRAGGING) DraggableItem::OnMouseDrag();
}

// A release ends in one of two ways: parked in a slot from m_OtherSlot, or handed to the base
// class as an ordinary drop. The turn made by Update is undone first in both cases.
void DragObjectMultiDragItem::OnMouseUp() {
  if (!ACTIVE || !IS_DRAGGING) return;
  transform()->SetEulerAngles({0, 0, 0});
  StartActions(m_ListTweenOnEndDrag);
  // The wander is stopped before the position is set, or it would carry the object off the slot.
  // Position and m_IsInSlot are set before the base class handles the release, so whatever that
  // runs finds the object already parked.
  if (m_SnapToOtherSlots && m_CurOtherSlot) {
    KillFreeMove();
    transform()->SetPosition(m_CurOtherSlot->transform()->position());
    m_IsInSlot = true;
    StartActions(m_ListTweenOnOtherSlots);
    DraggableItem::OnMouseUp();
    return;
  }
  DraggableItem::OnMouseUp();
  // The flags are read after the base call so that changes made during it count: an object that
  // OnDoneTask has snapped to its slot by then does not start to wander.
  if (m_FreeMoveWithoutDrag && !m_IsInSlot && !IS_DRAGGING) StartFreeMove();
}

// Remembers a slot for parking only if its index is in m_OtherSlot, which is separate from the
// accepting indices in m_AcceptSlot. The slot is looked up through the parents, so its collider
// may sit on a child object.
void DragObjectMultiDragItem::OnItemTriggerEnter(engine::Collider2D* other) {
  if (other) {
    auto* slot = other->GetComponentInParent<DragObjectMultiTargetSlot>();
    if (slot && !m_OtherSlot.empty() &&
        std::find(m_OtherSlot.begin(), m_OtherSlot.end(), slot->m_SlotIndex) != m_OtherSlot.end())
      m_CurOtherSlot = slot;
  }
  DraggableItem::OnItemTriggerEnter(other);
}

void DragObjectMultiDragItem::OnItemTriggerExit(engine::Collider2D* other) {
  m_CurOtherSlot = nullptr;
  DraggableItem::OnItemTriggerExit(other);
}

// The callbacks run before the new state is stored, so they still see the previous m_SelectedSlot
// and m_TaskDone. The slot must be stored before OnDoneTask, which snaps to it.
void DragObjectMultiDragItem::SetDoneTask(DragObjectMultiTargetSlot* slot) {
  if (m_CheckFirst) m_CheckFirst(false);
  if (m_TaskDoneAction) m_TaskDoneAction(true);
  m_SelectedSlot = slot;
  m_TaskDone = true;
  OnDoneTask();
}

// Clears the record only: ACTIVE, the position and the sprites stay as OnDoneTask left them. The
// callback runs first and can still read the slot being left.
void DragObjectMultiDragItem::SetUndoneTask() {
  if (m_TaskUnDoneAction) m_TaskUnDoneAction(false);
  m_SelectedSlot = nullptr;
  m_TaskDone = false;
}

void DragObjectMultiDragItem::OnDoneTask() {
  if (m_DisableOnDone) ACTIVE = false;
  // A move to the snap position or a wander still running would pull the object away again, so
  // both are stopped before it is placed on the slot.
  if (m_SnapOnSlot && m_SelectedSlot) {
    if (snapToBasePos) StopMoveToSnapPos();
    KillFreeMove();
    transform()->SetPosition(m_SelectedSlot->transform()->position());
    m_IsInSlot = true;
  }
  StartActions(m_ListTweenOnDone);
  if (m_HideOnDone) {
    // Only 2D colliders exist here, and those stay enabled.
    if (auto* r = GetComponent<engine::SpriteRenderer>()) r->SetEnabled(false);
    if (m_SpriteInSide) m_SpriteInSide->gameObject()->SetActive(false);
  }
  // A duration of 0 sets the inner sprite upright at once instead of turning it over time.
  if (m_RotateOnDrag && !isTrigger && m_SpriteInSide) tw::DORotate(m_SpriteInSide->transform(), {0, 0, 0}, 0);
  if (m_ReduceLayerOnDone) {
    if (m_SpriteInSide)
      m_SpriteInSide->sortingOrder = m_OrderInLayer;
    else
      SimpleLog::LogError("DragObjectMultiDragItem on '" + GetName() +
                          "': m_ReduceLayerOnDone is set but field m_SpriteInSide is not");
  }
}

void DragObjectMultiDragItem::SnapToTempSlot(engine::Vector3 position) {
  if (m_SnapToOtherSlots) transform()->SetPosition(position);
}

// m_ListTweenOnOtherSlots is set up directly, unlike the other three action lists, which Start
// refills from their holders.
void DragObjectMultiDragItem::Reflect(engine::TypeBuilder<DragObjectMultiDragItem>& t) {
  t.Field("m_AcceptSlot", &DragObjectMultiDragItem::m_AcceptSlot)
      .Field("m_OtherSlot", &DragObjectMultiDragItem::m_OtherSlot)
      .Field("m_TweenOnDoneHolder", &DragObjectMultiDragItem::m_TweenOnDoneHolder)
      .Field("m_TweenOnStartDragHolder", &DragObjectMultiDragItem::m_TweenOnStartDragHolder)
      .Field("m_TweenOnEndDragHolder", &DragObjectMultiDragItem::m_TweenOnEndDragHolder)
      .Field("m_ListTweenOnOtherSlots", &DragObjectMultiDragItem::m_ListTweenOnOtherSlots)
      .Field("m_SnapOnSlot", &DragObjectMultiDragItem::m_SnapOnSlot)
      .Field("m_HideOnDone", &DragObjectMultiDragItem::m_HideOnDone)
      .Field("m_DisableOnDone", &DragObjectMultiDragItem::m_DisableOnDone)
      .Field("m_ReduceLayerOnDone", &DragObjectMultiDragItem::m_ReduceLayerOnDone)
      .Field("m_OrderInLayer", &DragObjectMultiDragItem::m_OrderInLayer)
      .Field("m_SnapToOtherSlots", &DragObjectMultiDragItem::m_SnapToOtherSlots)
      .Field("m_FreeMoveWithoutDrag", &DragObjectMultiDragItem::m_FreeMoveWithoutDrag)
      .Field("m_TimeForAPath", &DragObjectMultiDragItem::m_TimeForAPath)
      .Field("m_FreeMovePath", &DragObjectMultiDragItem::m_FreeMovePath)
      .Field("m_CanFlip", &DragObjectMultiDragItem::m_CanFlip);
}

ENGINE_REGISTER(DragObjectMultiDragItem)

}  // namespace game
