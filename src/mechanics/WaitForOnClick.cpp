/*
 * Counts taps on the step's collider and completes when CountNeeded is reached. OnMouseDown and
 * RecheckTaskDone both lead to Complete, which either ends the step or resets the counter.
 */
#include "mechanics/WaitForOnClick.h"

#include "engine/core/Serialize.h"
#include "engine/physics/Collider2D.h"

namespace game {

void WaitForOnClick::Start() {
  m_Counter = 0;
  m_Collider = GetComponent<engine::Collider2D>();
}

void WaitForOnClick::OnMouseDown() {
  // An ended step's collider is off; a collider switched on again by the
  // level after the end counts nothing more.
  if (Ended()) return;
  StartActions(m_ListTweenDefault);
  // The counter is still the number of earlier taps here, so tap 1 uses holder 0. With two holders
  // and CountNeeded 3, the third tap has none.
  if (m_ActionPerClick && m_Counter >= 0 && m_Counter < static_cast<int>(m_ActionHolderPerClick.size())) {
    auto& holder = m_ActionHolderPerClick[static_cast<size_t>(m_Counter)];
    if (holder) StartActions(HolderActions(holder.get()));
  }
  ++m_Counter;
  if (m_Counter < CountNeeded) return;
  Complete();
}

// Serves when CountNeeded changes between taps: lowered from 5 to 3 after three taps, this
// completes the step without a fourth.
void WaitForOnClick::RecheckTaskDone() {
  if (Ended() || m_Counter < CountNeeded) return;
  Complete();
}

void WaitForOnClick::Complete() {
  StartActions(m_ListTweenOnDone);
  if (m_Collider) m_Collider->SetEnabled(false);
  // The step stays open in this case, but its collider is already off, so taps count again only
  // once something switches it on.
  if (m_ResetAfterDone) {
    m_Counter = 0;
    return;
  }
  OnEndInterativeTask();
}

void WaitForOnClick::Reflect(engine::TypeBuilder<WaitForOnClick>& t) {
  t.Field("m_ListTweenDefault", &WaitForOnClick::m_ListTweenDefault)
      .Field("m_ListTweenOnDone", &WaitForOnClick::m_ListTweenOnDone)
      .Field("CountNeeded", &WaitForOnClick::CountNeeded)
      .Field("m_ResetAfterDone", &WaitForOnClick::m_ResetAfterDone)
      .Field("m_ActionPerClick", &WaitForOnClick::m_ActionPerClick)
      .Field("m_ActionHolderPerClick", &WaitForOnClick::m_ActionHolderPerClick)
      .Method("RecheckTaskDone", &WaitForOnClick::RecheckTaskDone);
}

ENGINE_REGISTER(WaitForOnClick)

}  // namespace game
