#pragma once
// The base of the drag steps: an interactive step that ends once. Its end
// report goes out at most once; a step whose goal is reached before its step
// list has started it keeps the report until it is started, and then reports
// at once, so that the list neither skips it nor waits for ever.
#include "sequence/TweenEventModel.h"

namespace game {

class DragStep : public InteractiveItem {
  ENGINE_OBJECT(DragStep, InteractiveItem)
 public:
  void StartTween() override;
  // The step's end report (m_IsDone, onDone, the step list's report), once.
  void ReportEnd() {
    if (Latch()) Report();
  }
  // Marks the step ended; false when it already was (the caller then does
  // nothing more).
  bool Latch();
  // The report itself, now or, before the start, at the start.
  void Report();
  // Started by its step list (or by any StartTween).
  bool Started() const { return m_Started; }
  // The report went out, or waits for the start.
  bool Ended() const { return m_Ended; }
  // Allows one more end (for steps that re-arm on purpose).
  void Rearm() { m_Ended = false; }

 private:
  bool m_Started = false;
  bool m_Ended = false;
  bool m_ReportWaiting = false;
};

}  // namespace game
