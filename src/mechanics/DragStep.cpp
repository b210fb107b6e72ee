/*
 * Holds back a step's end report until the step has been started, then hands it to
 * InteractiveItem.
 */
#include "mechanics/DragStep.h"

#include "engine/core/Serialize.h"

namespace game {

void DragStep::StartTween() {
  m_Started = true;
  InteractiveItem::StartTween();
  if (m_ReportWaiting) {
    // Cleared first, so a later StartTween does not report again.
    m_ReportWaiting = false;
    InteractiveItem::OnEndInterativeTask();
  }
}

bool DragStep::Latch() {
  if (m_Ended) return false;
  m_Ended = true;
  return true;
}

void DragStep::Report() {
  if (!m_Started) {
    m_ReportWaiting = true;
    return;
  }
  InteractiveItem::OnEndInterativeTask();
}

ENGINE_REGISTER(DragStep)

}  // namespace game
