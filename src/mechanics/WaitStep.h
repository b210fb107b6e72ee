#pragma once
// The base of the waiting steps: an interactive step that ends once. The end
// itself (m_IsDone, onDone) happens at once, so that a runner waiting for
// several steps sees it whether or not a step list started the step; the
// step list's report goes out at once when the step was started, or at its
// start otherwise, so the list neither skips it nor waits for ever. Later
// ends are ignored until Rearm().
#include "sequence/TweenEventModel.h"

namespace game {

class WaitStep : public InteractiveItem {
  ENGINE_OBJECT(WaitStep, InteractiveItem)
 public:
  void StartTween() override;
  // Ends the step (once): m_IsDone, onDone, and the step list's report now
  // or at the start.
  void OnEndInterativeTask() override;
  // Started by its step list (or by any StartTween).
  bool Started() const { return m_Started; }
  // The step has ended (its list report may still wait for the start).
  bool Ended() const { return m_Ended; }
  // Allows one more end.
  void Rearm() { m_Ended = false; }

 private:
  bool m_Started = false;
  bool m_Ended = false;
  bool m_ReportWaiting = false;
};

}  // namespace game
