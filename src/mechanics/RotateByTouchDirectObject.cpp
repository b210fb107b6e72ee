/*
 * Ends a task once a dial is released at an accepted angle. Start subscribes to the dial, IETween
 * makes the dial usable, and each release goes to OnEndDrag, which picks a goal and hands over to
 * SetDone through m_CurTarget. SetDone can also be called directly, without a release. It runs
 * once, drops the subscriptions and ends the task after a short delay.
 */
#include "mechanics/RotateByTouchDirectObject.h"

#include "engine/core/Serialize.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/utils/CallFuncDelay.h"
#include "foundation/utils/SimpleLog.h"
#include "mechanics/RotateByTouchDirectItem.h"
#include "mechanics/TouchStepInternal.h"
#include "mechanics/TouchPoint.h"

namespace game {

void RotateGoal::Reflect(engine::TypeBuilder<RotateGoal>& t) {
  t.Field("minAngle", &RotateGoal::minAngle)
      .Field("maxAngle", &RotateGoal::maxAngle)
      .Field("correctAngle", &RotateGoal::correctAngle);
}

void RotateByTouchDirectObject::Start() {
  if (!m_RotateItem) {
    SimpleLog::LogError(GetType().name + " on '" + GetName() + "': field m_RotateItem is not set; the step cannot end");
    return;
  }
  m_RotateItem->m_TweenOwner = this;
  engine::Ref<RotateByTouchDirectObject> self = this;
  // The handles are kept so that SetDone can remove just these two callbacks from the dial.
  m_HStart = m_RotateItem->m_OnStartDrag.Add([self](RotateByTouchDirectItem* i) {
    if (self) self->OnStartDrag(i);
  });
  m_HEnd = m_RotateItem->m_OnEndDrag.Add([self](RotateByTouchDirectItem* i) {
    if (self) self->OnEndDrag(i);
  });
}

// The routine waits for nothing: it only switches the dial on, and the task is ended later from
// SetDone.
engine::Routine RotateByTouchDirectObject::IETween() {
  if (m_RotateItem) m_RotateItem->ACTIVE = true;
  co_return;
}

void RotateByTouchDirectObject::OnStartDrag(RotateByTouchDirectItem* item) {
  touchstep::PickUp(*this, item == m_RotateItem.get(), m_Sprite.get(), m_SpriteOnDrag.get(), ActionsOnStartDrag.get());
}

void RotateByTouchDirectObject::OnEndDrag(RotateByTouchDirectItem* item) {
  // The subscription exists from Start on, so releases that come while this step is not active are
  // dropped here.
  if (item != m_RotateItem.get() || !ACTIVE || !gameObject()->activeInHierarchy()) return;
  float x = WorldZAngle(item->transform());
  // The first range that holds the angle wins, so overlapping ranges are decided by order. A range
  // cannot cross zero: 350..10 holds no angle, and that span needs two goals, 350..360 and 0..10.
  const RotateGoal* goal = m_Target.Holds(x) ? &m_Target : nullptr;
  for (size_t i = 0; !goal && i < m_OtherTargets.size(); ++i)
    if (m_OtherTargets[i].Holds(x)) goal = &m_OtherTargets[i];
  if (!goal) {
    if (m_SpriteRevertOnDrop) touchstep::ShowLook(m_Sprite.get(), m_SpriteOnDrag.get(), false);
    return;
  }
  // The goal is stored before SetDone, which reads its correctAngle for the snap.
  m_CurTarget = *goal;
  SetDone();
}

void RotateByTouchDirectObject::SetDone() {
  if (m_Succeeded) return;
  // Set before any action or callback runs, so a call back into SetDone from one of them returns
  // at once.
  m_Succeeded = true;
  if (m_RotateItem) {
    if (!m_RotateItem->INFINITY_ACTIVE) m_RotateItem->ACTIVE = false;
    if (m_SnapOnDone) {
      // The release has already asked for the return to rest, which would turn the dial away from
      // the snapped angle.
      if (m_RotateItem->snapToBaseRot) m_RotateItem->StopRotateToSnapAngle();
      // No goal is stored when SetDone is called directly, so the main target supplies the angle.
      if (!m_CurTarget) m_CurTarget = m_Target;
      m_RotateItem->transform()->SetEulerAngles({0, 0, m_CurTarget->correctAngle});
    }
  }
  touchstep::ReportSuccess(ActionsOnDoneHolder.get(), onDone, m_OnDone);
  // A dial with INFINITY_ACTIVE can still be turned after success, but this step no longer hears
  // it.
  if (m_RotateItem) {
    m_RotateItem->m_OnStartDrag.Remove(m_HStart);
    m_RotateItem->m_OnEndDrag.Remove(m_HEnd);
    m_HStart = m_HEnd = {};
  }
  // The step may be gone when the delay runs out, hence the test inside the callback.
  engine::Ref<RotateByTouchDirectObject> self = this;
  CallFuncDelay::CallFunc(kEndDelay, false, [self] {
    if (self) self->OnEndInterativeTask();
  });
}

void RotateByTouchDirectObject::Reflect(engine::TypeBuilder<RotateByTouchDirectObject>& t) {
  using R = RotateByTouchDirectObject;
  t.Field("m_RotateItem", &R::m_RotateItem)
      .Field("m_Target", &R::m_Target)
      .Field("m_OtherTargets", &R::m_OtherTargets)
      .Field("m_Snap", &R::m_Snap)
      .Field("m_SnapOnDone", &R::m_SnapOnDone)
      .Field("m_Sprite", &R::m_Sprite)
      .Field("m_SpriteOnDrag", &R::m_SpriteOnDrag)
      .Field("m_SpriteRevertOnDrop", &R::m_SpriteRevertOnDrop)
      .Field("ActionsOnDoneHolder", &R::ActionsOnDoneHolder)
      .Field("ActionsOnStartDrag", &R::ActionsOnStartDrag)
      .Method("SetDone", &R::SetDone);
}

ENGINE_REGISTER(RotateByTouchDirectObject)

}  // namespace game
