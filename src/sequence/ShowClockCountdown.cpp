/*
 * Plays its action, waits m_Time seconds, and only then reports its end.
 */
#include "sequence/ShowClockCountdown.h"

#include "engine/core/Serialize.h"

namespace game {

engine::Routine ShowClockCountdown::IETween() {
  PlayAction();
  co_await engine::Seconds{m_Time};
  OnEndAction();
}

void ShowClockCountdown::Reflect(engine::TypeBuilder<ShowClockCountdown>&) {}

ENGINE_REGISTER(ShowClockCountdown)

}  // namespace game
