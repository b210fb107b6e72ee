#pragma once
// The avatar button's hidden entry to test mode. A player who is not a tester
// gets the access-code popup on every tap; a tester who taps three times, each
// tap within 2 seconds (scaled) of the previous one, reopens the test panel.
#include <cstdint>

#include "engine/core/Script.h"

namespace game {

class CheckIsTesterController : public engine::Script {
  ENGINE_OBJECT(CheckIsTesterController, engine::Script)
 public:
  static constexpr float kResetDelay = 2;  // seconds after a tester's tap
  int32_t m_CountClickAva = 0;             // 0 to 3

  // Bound to the avatar button.
  void OnClickAva();
  // The tap count back to 0.
  void ResetCountClick() { m_CountClickAva = 0; }
  // Switches to the Test environment and clears the count.
  void UpdateUITestStatus();

  void Start() override { m_CountClickAva = 0; }

  static void Reflect(engine::TypeBuilder<CheckIsTesterController>& t);

 private:
  engine::Routine ResetLater();
  engine::Coroutine m_PendingReset;
};

}  // namespace game
