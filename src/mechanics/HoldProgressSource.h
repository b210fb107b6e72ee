#pragma once
// What the progress followers read of a hold-on-target step: its progress
// (reaching 1 at 90 % of the hold time), its real progress (1 at the full
// time), whether it is running, and the two moments that drive an
// animation: a pick-up on the target and a release. A hold step offers it
// as a second base; followers reach it through their step reference.
#include <functional>

namespace game {

class HoldProgressSource {
 public:
  virtual ~HoldProgressSource() = default;
  // min(held / (0.9 x total), 1); the unclamped quotient is stored by the step.
  virtual float GetProgress() = 0;
  // min(held / total, 1); the unclamped quotient is stored by the step.
  virtual float GetRealProgress() = 0;
  // The step's ACTIVE flag.
  virtual bool IsHoldActive() const = 0;
  // Replaces the step's pick-up-on-target and release callbacks.
  virtual void AssignHoldCallbacks(std::function<void()> onTriggerEnter, std::function<void()> onTriggerExit) = 0;
};

}  // namespace game
