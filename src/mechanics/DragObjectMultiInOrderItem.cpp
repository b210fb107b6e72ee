/*
 * Moves one object of the ordering step and keeps the place numbers in m_CurSlot up to date. While
 * it is held, OnMouseDrag follows the pointer and each slot contact may swap its number with the
 * object standing there, which then glides away. OnMouseUp glides it to the place it now holds and
 * reports the release to the step, which may answer with SetDoneTask. The numbers change at the
 * moment of contact, ahead of the glides, so the step can judge the row without waiting for them.
 */
#include "mechanics/DragObjectMultiInOrderItem.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/Serialize.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Shortcuts.h"
#include "foundation/utils/SimpleLog.h"
#include "mechanics/DragObjectMultiInOrder.h"
#include "mechanics/DragObjectMultiInOrderSlot.h"

namespace game {

namespace tw = engine::tween;

void DragObjectMultiInOrderItem::Start() {
  DraggableItem::Start();
  auto fill = [](std::vector<engine::Ref<TweenEventModel>>& list, engine::GameObject* holder) {
    auto a = HolderActions(holder);
    list.assign(a.begin(), a.end());
  };
  fill(m_ListTweenOnDone, m_TweenOnDoneHolder.get());
  fill(m_ListTweenOnStartDrag, m_TweenOnStartDragHolder.get());
  fill(m_ListTweenOnEndDrag, m_TweenOnEndDragHolder.get());
}

bool DragObjectMultiInOrderItem::Accepts(int slotIndex) const {
  return std::find(m_AcceptSlot.begin(), m_AcceptSlot.end(), slotIndex) != m_AcceptSlot.end();
}

// Place numbers start at 0 and index the step's m_ListSlotPos. With three entries 0 to 2 are
// valid; another number or an empty entry is logged and the object stays where it is. Without a
// step nothing happens.
void DragObjectMultiInOrderItem::GlideTo(int index) {
  if (!m_DragObjectMulti) return;
  auto& places = m_DragObjectMulti->m_ListSlotPos;
  if (index < 0 || index >= static_cast<int>(places.size()) || !places[static_cast<size_t>(index)]) {
    SimpleLog::LogError("DragObjectMultiInOrder on '" + m_DragObjectMulti->GetName() + "': field m_ListSlotPos has no place " +
                        std::to_string(index));
    return;
  }
  tw::DOMove(transform(), places[static_cast<size_t>(index)]->transform()->position(), kGlideTime);
}

void DragObjectMultiInOrderItem::OnMouseDrag() {
  if (!ACTIVE || !IS_DRAGGING) return;
  engine::Camera* cam = mainCamera ? mainCamera.get() : engine::Camera::main();
  if (!cam) return;
  engine::Vector3 m = engine::Input::mousePosition();
  // The pointer is corrected in screen space before the conversion to world space. With pointer x
  // 300, mousePosition.x 20 and m_OnDragOffset.x 5 the result is 285; with snapDrag the 20 is left
  // out and it is 305. The z part is subtracted in both cases.
  float ox = snapDrag ? 0.f : mousePosition.x;
  float oy = snapDrag ? 0.f : mousePosition.y;
  engine::Vector3 p = cam->ScreenToWorldPoint(
      {m.x - ox + m_OnDragOffset.x, m.y - oy + m_OnDragOffset.y, m.z - mousePosition.z + m_OnDragOffset.z});
  engine::Transform* t = transform();
  // isLockVertical alone keeps the current y, and isLockHorizontal alone keeps the current x; the
  // other axes follow the pointer.
  if (isLockVertical) {
    t->SetPosition({p.x, t->position().y, p.z});
    if (isLockHorizontal) t->SetPosition({t->position().x, p.y, p.z});
  } else if (isLockHorizontal) {
    t->SetPosition({t->position().x, p.y, p.z});
  } else {
    t->SetPosition(p);
  }
  StartActions(m_ListTweenOnStartDrag);
  PlayScratchSoundFX();
}

// Handles the whole release itself, without calling the base version. IS_DRAGGING is cleared first
// so that slots touched during the glide neither cause swaps nor change the step's target.
void DragObjectMultiInOrderItem::OnMouseUp() {
  if (!ACTIVE || !IS_DRAGGING) return;
  IS_DRAGGING = false;
  StartActions(m_ListTweenOnEndDrag);
  StartActions(m_ListTweenEndDrag);
  if (m_RotateOnDrag && !isTrigger && m_SpriteInSide) {
    engine::Transform* s = m_SpriteInSide->transform();
    engine::Vector3 e = s->eulerAngles();
    // Only z returns to m_SpriteAngleZ, over m_RotateTime; the current x and y angles are passed
    // back unchanged.
    tw::DORotate(s, {e.x, e.y, m_SpriteAngleZ}, m_RotateTime);
  }
  // m_CurSlot already holds the place won by the last swap, so this may be a different place from
  // the one where the drag began.
  if (SnapToNextSlot) GlideTo(m_CurSlot);
  StopScratchSoundFX();
  m_OnEndDrag.Invoke(this);
  ReturnToScreenWithAnimation();
}

// Only the held object starts a swap; the one gliding away returns at the first check, so it
// cannot trigger further swaps along its path.
void DragObjectMultiInOrderItem::OnItemTriggerEnter(engine::Collider2D* other) {
  if (!IS_DRAGGING) return;
  isTrigger = true;
  // The step is told before the swap, so the index passed is the place held until now.
  if (m_TriggerEnter) m_TriggerEnter(m_CurSlot, other);
  if (!other || !m_DragObjectMulti) return;
  auto* slot = other->GetComponent<DragObjectMultiInOrderSlot>();
  if (!slot) return;
  // Finds the object standing on the touched place and trades numbers with it. If this object
  // holds 0 and the other 2, touching slot 2 leaves them with 2 and 0, and the other glides to
  // place 0. Trading keeps distinct numbers distinct. If no object holds the place, nothing
  // changes.
  for (auto& o : m_DragObjectMulti->m_ListDragItem) {
    if (!o || o->m_CurSlot != slot->m_SlotIndex) continue;
    int old = m_CurSlot;
    std::swap(m_CurSlot, o->m_CurSlot);
    // Over its own place nothing moves: the held object keeps following the pointer.
    if (o.get() != this) o->GlideTo(old);
    break;
  }
}

void DragObjectMultiInOrderItem::OnItemTriggerExit(engine::Collider2D* other) {
  DraggableItem::OnItemTriggerExit(other);
  // Only the held object's contacts choose its slot: the object it swapped
  // with leaves that very slot as it glides away.
  if (IS_DRAGGING && m_TriggerExit) m_TriggerExit(m_CurSlot, other);
}

// The slot is stored first because OnDoneTask may snap to it.
void DragObjectMultiInOrderItem::SetDoneTask(DragObjectMultiInOrderSlot* slot) {
  m_SelectedSlot = slot;
  m_TaskDone = true;
  OnDoneTask();
}

// Called by the step when the object is picked up again. It leaves m_CurSlot alone, so the object
// keeps its place until a swap.
void DragObjectMultiInOrderItem::SetUndoneTask() {
  m_SelectedSlot = nullptr;
  m_TaskDone = false;
}

// Applies the effects of an accepted drop. With m_DisableOnDone the object ignores further
// dragging and releases until ACTIVE is set again. m_HideOnDone turns off the renderer on this
// object only, not m_SpriteInSide. m_CurSlot is untouched, so none of this affects the step's
// check of the row.
void DragObjectMultiInOrderItem::OnDoneTask() {
  if (m_DisableOnDone) ACTIVE = false;
  if (m_SnapOnSlot && m_SelectedSlot) transform()->SetPosition(m_SelectedSlot->transform()->position());
  StartActions(m_ListTweenOnDone);
  if (m_HideOnDone)
    if (auto* r = GetComponent<engine::SpriteRenderer>()) r->SetEnabled(false);
  if (m_ReduceLayerOnDone) {
    if (m_SpriteInSide)
      m_SpriteInSide->sortingOrder = m_OrderInLayer;
    else
      SimpleLog::LogError("DragObjectMultiInOrderItem on '" + GetName() +
                          "': m_ReduceLayerOnDone is set but field m_SpriteInSide is not");
  }
}

// m_CurSlot is listed because the starting place is set-up data; swaps then overwrite it while the
// step runs.
void DragObjectMultiInOrderItem::Reflect(engine::TypeBuilder<DragObjectMultiInOrderItem>& t) {
  t.Field("m_CurSlot", &DragObjectMultiInOrderItem::m_CurSlot)
      .Field("m_AcceptSlot", &DragObjectMultiInOrderItem::m_AcceptSlot)
      .Field("m_TweenOnDoneHolder", &DragObjectMultiInOrderItem::m_TweenOnDoneHolder)
      .Field("m_TweenOnStartDragHolder", &DragObjectMultiInOrderItem::m_TweenOnStartDragHolder)
      .Field("m_TweenOnEndDragHolder", &DragObjectMultiInOrderItem::m_TweenOnEndDragHolder)
      .Field("m_SnapOnSlot", &DragObjectMultiInOrderItem::m_SnapOnSlot)
      .Field("m_HideOnDone", &DragObjectMultiInOrderItem::m_HideOnDone)
      .Field("m_DisableOnDone", &DragObjectMultiInOrderItem::m_DisableOnDone)
      .Field("m_ReduceLayerOnDone", &DragObjectMultiInOrderItem::m_ReduceLayerOnDone)
      .Field("m_OrderInLayer", &DragObjectMultiInOrderItem::m_OrderInLayer)
      .Field("SnapToNextSlot", &DragObjectMultiInOrderItem::SnapToNextSlot);
}

ENGINE_REGISTER(DragObjectMultiInOrderItem)

}  // namespace game
