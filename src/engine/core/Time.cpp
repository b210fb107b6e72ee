/*
 * Works out the wall clock and resets the frame clocks.
 */
#include "engine/core/Time.h"

namespace engine {
namespace {
bool g_SystemClock = false;
// 2026-01-01T00:00:00Z, a stable start for simulated runs.
std::chrono::system_clock::time_point g_SimStart = std::chrono::system_clock::time_point(std::chrono::seconds(1767225600));
}  // namespace

std::chrono::system_clock::time_point Time::Now() {
  if (g_SystemClock) return std::chrono::system_clock::now();
  // The simulated clock moves only as realtimeSinceStartup does: with the default start, 90.5
  // seconds gives 00:01:30.5 on that day.
  return g_SimStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                          std::chrono::duration<double>(realtimeSinceStartup));
}
void Time::UseSystemClock(bool on) { g_SystemClock = on; }
bool Time::UsesSystemClock() { return g_SystemClock; }
void Time::SetSimulatedStart(std::chrono::system_clock::time_point start) { g_SimStart = start; }

// Restores the frame clocks and settings, but leaves the choice of clock and the simulated start
// unchanged.
void Time::Reset() {
  deltaTime = unscaledDeltaTime = 0;
  time = unscaledTime = realtimeSinceStartup = fixedTime = 0;
  timeScale = 1;
  fixedDeltaTime = 0.02f;
  maximumDeltaTime = 0.3333333f;
  frameCount = 0;
  inFixedTimeStep = false;
}

}  // namespace engine
