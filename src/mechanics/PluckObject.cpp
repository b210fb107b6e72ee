/*
 * Watches one item through its drag delegates and ends the step once the pull or the turning is
 * enough. Start subscribes, drag frames lead to the test in OnDrag, and SetDone runs its body
 * once. That body usually runs inside the item's own drag callback, so it ends the press and
 * clears ACTIVE, which the item checks when the callback returns.
 */
#include "mechanics/PluckObject.h"

#include "engine/core/Serialize.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/utils/CallFuncDelay.h"
#include "foundation/utils/SimpleLog.h"
#include "mechanics/PluckItem.h"
#include "mechanics/TouchStepInternal.h"

namespace game {

void PluckObject::Start() {
  if (!m_PluckItem) {
    SimpleLog::LogError(GetType().name + " on '" + GetName() + "': field m_PluckItem is not set; the step cannot end");
    return;
  }
  m_PluckItem->m_TweenOwner = this;
  engine::Ref<PluckObject> self = this;
  // The handles are kept so that Unwire can remove just these subscriptions.
  m_HStart = m_PluckItem->m_OnStartDrag.Add([self](PluckItem* i) {
    if (self) self->OnStartDrag(i);
  });
  m_HDrag = m_PluckItem->m_OnUpdatePosition.Add([self](PluckItem* i) {
    if (self) self->OnDrag(i);
  });
  m_HEnd = m_PluckItem->m_OnEndDrag.Add([self](PluckItem* i) {
    if (self) self->OnEndDrag(i);
  });
}

// Finishes at once after enabling the item; the end of the task comes from SetDone.
engine::Routine PluckObject::IETween() {
  if (m_PluckItem) m_PluckItem->ACTIVE = true;
  co_return;
}

void PluckObject::OnStartDrag(PluckItem* item) {
  touchstep::PickUp(*this, item == m_PluckItem.get(), m_Sprite.get(), m_SpriteOnDrag.get(), ActionsOnStartDrag.get());
}

void PluckObject::OnDrag(PluckItem* item) {
  if (item != m_PluckItem.get() || !ACTIVE || !gameObject()->activeInHierarchy() || !item->ACTIVE) return;
  // Either limit is enough. At the defaults that is 3 units of pull, or 1500 degrees, a little
  // over four full turns summed over both directions.
  if (item->distanceStretch >= maxDistance || item->zValue >= maxRotationAmount) SetDone();
}

void PluckObject::SetDone() {
  if (m_Succeeded) return;
  // Set before any callback runs, so a report that calls SetDone again returns at the top.
  m_Succeeded = true;
  if (m_PluckItem) {
    // INFINITY_ACTIVE keeps the item active only while success is reported; ACTIVE is cleared
    // after that in both cases.
    if (!m_PluckItem->INFINITY_ACTIVE) m_PluckItem->ACTIVE = false;
    if (m_SnapOnDone) {
      // A running return would go on changing the rotation set on the next line.
      if (m_PluckItem->snapToBaseRot) m_PluckItem->StopRotateToSnapAngle();
      m_PluckItem->transform()->SetRotation(m_PluckItem->startRot);
      m_PluckItem->transform()->SetLocalScale(m_PluckItem->originalScale);
    }
    // The press that succeeded gets no release: its loop sound, pulse,
    // effects and sorting lift end here.
    m_PluckItem->EndHeldPress();
  }
  touchstep::ReportSuccess(ActionsOnDoneHolder.get(), onDone, m_OnDone);
  if (m_PluckItem) {
    m_PluckItem->ACTIVE = false;
    Unwire();
  }
  engine::Ref<PluckObject> self = this;
  CallFuncDelay::CallFunc(kEndDelay, false, [self] {
    if (self) self->OnEndInterativeTask();
  });
}

// Needs m_PluckItem to be set, which SetDone checks. Clearing the handles leaves none that refers
// to a removed subscription.
void PluckObject::Unwire() {
  m_PluckItem->m_OnStartDrag.Remove(m_HStart);
  m_PluckItem->m_OnUpdatePosition.Remove(m_HDrag);
  m_PluckItem->m_OnEndDrag.Remove(m_HEnd);
  m_HStart = m_HDrag = m_HEnd = {};
}

void PluckObject::Reflect(engine::TypeBuilder<PluckObject>& t) {
  t.Field("m_PluckItem", &PluckObject::m_PluckItem)
      .Field("maxDistance", &PluckObject::maxDistance)
      .Field("maxRotationAmount", &PluckObject::maxRotationAmount)
      .Field("m_Snap", &PluckObject::m_Snap)
      .Field("m_SnapOnDone", &PluckObject::m_SnapOnDone)
      .Field("m_Sprite", &PluckObject::m_Sprite)
      .Field("m_SpriteOnDrag", &PluckObject::m_SpriteOnDrag)
      .Field("m_SpriteRevertOnDrop", &PluckObject::m_SpriteRevertOnDrop)
      .Field("ActionsOnDoneHolder", &PluckObject::ActionsOnDoneHolder)
      .Field("ActionsOnStartDrag", &PluckObject::ActionsOnStartDrag)
      .Method("SetDone", &PluckObject::SetDone);
}

ENGINE_REGISTER(PluckObject)

}  // namespace game
