/*
 * Keeps the end of a step and the report to its list apart, so they may come in either order.
 */
#include "mechanics/WaitStep.h"

#include "engine/core/Serialize.h"

namespace game {

void WaitStep::StartTween() {
  // Set before the base call, so an end during that call reports at once.
  m_Started = true;
  InteractiveItem::StartTween();
  if (m_ReportWaiting) {
    m_ReportWaiting = false;
    OnEndTween();
  }
}

void WaitStep::OnEndInterativeTask() {
  if (m_Ended) return;
  m_Ended = true;
  m_IsDone = true;
  if (onDone) {
    auto report = onDone;  // the receiver may set a new one meanwhile
    report(this);
  }
  if (!m_Started) {
    m_ReportWaiting = true;
    return;
  }
  OnEndTween();
}

ENGINE_REGISTER(WaitStep)

}  // namespace game
