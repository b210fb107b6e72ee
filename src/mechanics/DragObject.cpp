/*
 * Implements dropping an object on a target and turning an object towards the pointer.
 * DragOntoTarget listens to four events of its m_DragItem: enter and exit update m_CurTarget and
 * m_IsGoal, and a release reads m_IsGoal to tell a finished drop from an unfinished one. SetDone
 * places the object, reports, removes the handlers and ends the task after kEndDelay. DragObject
 * adds a check for an object that already lies on a target when IETween runs. DragRotateObject
 * shares none of this state and works from mouse events.
 */
#include "mechanics/DragObject.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Serialize.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/utils/CallFuncDelay.h"
#include "foundation/utils/SimpleLog.h"
#include "mechanics/TouchStepInternal.h"
#include "sequence/DraggableItem.h"

namespace game {

// ---- DragOntoTarget ----

void DragOntoTarget::Start() {
  if (!m_DragItem) {
    SimpleLog::LogError(GetType().name + " on '" + GetName() + "': field m_DragItem is not set; the step cannot end");
    return;
  }
  m_DragItem->m_TweenOwner = this;
  engine::Ref<DragOntoTarget> self = this;
  // The handles are kept so that Unwire can remove just these handlers and leave other subscribers
  // in place.
  m_HStart = m_DragItem->m_OnStartDrag.Add([self](DraggableItem* i) {
    if (self) self->OnStartDrag(i);
  });
  m_HEnd = m_DragItem->m_OnEndDrag.Add([self](DraggableItem* i) {
    if (self) self->OnEndDrag(i);
  });
  m_HEnter = m_DragItem->m_OnTriggerEnter.Add([self](engine::Collider2D* c) {
    if (self) self->OnObjectTriggerEnter(c);
  });
  m_HExit = m_DragItem->m_OnTriggerExit.Add([self](engine::Collider2D* c) {
    if (self) self->OnObjectExitEnter(c);
  });
}

engine::Routine DragOntoTarget::IETween() {
  if (m_DragItem) m_DragItem->ACTIVE = true;
  co_return;
}

bool DragOntoTarget::IsTarget(const engine::Collider2D* c) const {
  if (!c) return false;
  if (m_Target.get() == c) return true;
  return std::any_of(m_OtherTargets.begin(), m_OtherTargets.end(), [c](auto& t) { return t.get() == c; });
}

void DragOntoTarget::OnObjectTriggerEnter(engine::Collider2D* collider) {
  if (!ACTIVE || !gameObject()->activeInHierarchy() || !IsTarget(collider)) return;
  m_CurTarget = collider;
  m_IsGoal = true;
  // With m_Snap the touch itself finishes the step, without waiting for a release.
  if (m_Snap && ACTIVE && gameObject()->activeInHierarchy()) SetDone();
}

void DragOntoTarget::OnObjectExitEnter(engine::Collider2D* collider) {
  if (!IsTarget(collider)) return;
  m_CurTarget = nullptr;
  m_IsGoal = false;
}

void DragOntoTarget::OnStartDrag(DraggableItem* item) {
  touchstep::PickUp(*this, item == m_DragItem.get(), m_Sprite.get(), m_SpriteOnDrag.get(), ActionsOnStartDrag.get());
}

void DragOntoTarget::OnEndDrag(DraggableItem* item) {
  if (item != m_DragItem.get() || !ACTIVE || !gameObject()->activeInHierarchy()) return;
  if (m_IsGoal) {
    SetDone();
    return;
  }
  if (m_SpriteRevertOnDrop) touchstep::ShowLook(m_Sprite.get(), m_SpriteOnDrag.get(), false);
}

void DragOntoTarget::SetDone() {
  if (m_DragItem) {
    if (!m_DragItem->INFINITY_ACTIVE) m_DragItem->ACTIVE = false;
    if (m_SnapOnDone) {
      if (m_DragItem->snapToBasePos) m_DragItem->StopMoveToSnapPos();
      // Reflect also exposes SetDone by name, so it can run with no target touched; m_Target is
      // then the place to snap to.
      if (!m_CurTarget) m_CurTarget = m_Target;
      if (m_CurTarget) m_DragItem->transform()->SetPosition(m_CurTarget->transform()->position());
    }
  }
  touchstep::ReportSuccess(ActionsOnDoneHolder.get(), onDone, m_OnDone);
  // This method leaves the step's own ACTIVE as it is, so removing the handlers is what keeps a
  // release during the delay from finishing the step a second time.
  Unwire();
  engine::Ref<DragOntoTarget> self = this;
  CallFuncDelay::CallFunc(kEndDelay, false, [self] {
    if (self) self->OnEndInterativeTask();
  });
}

void DragOntoTarget::Unwire() {
  if (!m_DragItem) return;
  m_DragItem->m_OnStartDrag.Remove(m_HStart);
  m_DragItem->m_OnEndDrag.Remove(m_HEnd);
  m_DragItem->m_OnTriggerEnter.Remove(m_HEnter);
  m_DragItem->m_OnTriggerExit.Remove(m_HExit);
  m_HStart = m_HEnd = m_HEnter = m_HExit = {};
}

void DragOntoTarget::Reflect(engine::TypeBuilder<DragOntoTarget>& t) {
  t.Field("m_DragItem", &DragOntoTarget::m_DragItem)
      .Field("m_Target", &DragOntoTarget::m_Target)
      .Field("m_OtherTargets", &DragOntoTarget::m_OtherTargets)
      .Field("m_Snap", &DragOntoTarget::m_Snap)
      .Field("m_SnapOnDone", &DragOntoTarget::m_SnapOnDone)
      .Field("m_Sprite", &DragOntoTarget::m_Sprite)
      .Field("m_SpriteOnDrag", &DragOntoTarget::m_SpriteOnDrag)
      .Field("m_SpriteRevertOnDrop", &DragOntoTarget::m_SpriteRevertOnDrop)
      .Field("m_IsGoal", &DragOntoTarget::m_IsGoal)
      .Field("ActionsOnDoneHolder", &DragOntoTarget::ActionsOnDoneHolder)
      .Field("ActionsOnStartDrag", &DragOntoTarget::ActionsOnStartDrag)
      .Method("SetDone", &DragOntoTarget::SetDone);
}

// ---- DragObject ----

engine::Routine DragObject::IETween() {
  // Activated before the overlap check: with m_Snap set, that check can run SetDone, which
  // switches the item off unless INFINITY_ACTIVE is set, and activating it afterwards would undo
  // that.
  if (m_DragItem) m_DragItem->ACTIVE = true;
  if (m_CheckInitialOverlap) CheckInitialOverlap();
  co_return;
}

// Makes up for enters that OnObjectTriggerEnter dropped before the step was ACTIVE. m_Target is
// tried first, then the others in list order, and the first overlap wins. Without a drag collider
// nothing is checked.
void DragObject::CheckInitialOverlap() {
  if (!m_DragItem || !m_DragItem->m_DragCollider) return;
  auto* drag = m_DragItem->m_DragCollider->GetComponent<engine::Collider2D>();
  if (!drag) return;
  engine::Bounds b = drag->bounds();
  if (m_Target && b.Intersects(m_Target->bounds())) {
    OnObjectTriggerEnter(m_Target.get());
    return;
  }
  // Copied: an enter may end the step and change what it holds.
  auto others = m_OtherTargets;
  for (auto& t : others) {
    if (!t) continue;
    if (b.Intersects(t->bounds())) {
      OnObjectTriggerEnter(t.get());
      return;
    }
  }
}

void DragObject::Reflect(engine::TypeBuilder<DragObject>& t) {
  t.Field("m_CheckInitialOverlap", &DragObject::m_CheckInitialOverlap);
}

// ---- DragRotateObject ----

void DragRotateObject::Start() { cam = engine::Camera::main(); }

void DragRotateObject::OnMouseDown() {
  StartActions(m_ListTweenOnTouch);
  // Each press runs the touch actions; m_EndQueued lets just one of them queue the end.
  if (isDoneInFirstTouch && !m_EndQueued) {
    m_EndQueued = true;
    StartCoroutine(EndAfterTime());
  }
}

engine::Routine DragRotateObject::EndAfterTime() {
  co_await engine::Seconds{m_Time};
  OnEndInterativeTask();
}

void DragRotateObject::OnMouseDrag() {
  engine::Camera* c = cam ? cam.get() : engine::Camera::main();
  if (!c || !m_GO) return;
  engine::Vector3 p = transform()->position();
  engine::Vector3 m = engine::Input::mousePosition();
  // The depth is the object's z distance from the camera, which puts the point on the object's
  // plane for a camera looking along z: object at 0 and camera at -10 give 10.
  engine::Vector3 w = c->ScreenToWorldPoint({m.x, m.y, p.z - c->transform()->position().z});
  // atan2 gives radians, turned here into degrees counted from the x axis. A pointer straight
  // above gives 90, and with m_Offset 90 the object ends at 0.
  float angle = std::atan2(w.y - p.y, w.x - p.x) * 180.f / 3.14159265358979f;
  m_GO->transform()->SetEulerAngles({0, 0, angle - m_Offset});
}

void DragRotateObject::Reflect(engine::TypeBuilder<DragRotateObject>& t) {
  t.Field("m_GO", &DragRotateObject::m_GO)
      .Field("m_Offset", &DragRotateObject::m_Offset)
      .Field("isDoneInFirstTouch", &DragRotateObject::isDoneInFirstTouch)
      .Field("m_ListTweenOnTouch", &DragRotateObject::m_ListTweenOnTouch);
}

ENGINE_REGISTER(DragOntoTarget)
ENGINE_REGISTER(DragObject)
ENGINE_REGISTER(DragHoverObject)
ENGINE_REGISTER(DragRotateObject)

}  // namespace game
