/*
 * Records vibrations in memory, with length and time, instead of driving a device; one mutex
 * guards the list and the initialised flag, and Reset clears both.
 */
#include "platform/Haptics.h"

#include <mutex>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace platform {
namespace {
std::mutex g_Mutex;
bool g_Initialized = false;
std::vector<HapticPulse> g_Pulses;

void Record(HapticPulse::Kind kind, int ms) {
  std::lock_guard lock(g_Mutex);
  // The time is read under the lock, so that list order and time order agree.
  g_Pulses.push_back({kind, ms, engine::Time::realtimeSinceStartup});
  engine::Debug::Log(std::string("Haptics: ") + engine::EnumName(kind, "vibrate") + " " + std::to_string(ms) + " ms");
}
}  // namespace

void Haptics::Initialize() {
  std::lock_guard lock(g_Mutex);
  g_Initialized = true;
}
bool Haptics::IsInitialized() {
  std::lock_guard lock(g_Mutex);
  return g_Initialized;
}
void Haptics::Vibrate() { Record(HapticPulse::Kind::Vibrate, StandardVibrationMs); }
void Haptics::Vibrate(int milliseconds) {
  // Zero and negative lengths leave no pulse and no log line.
  if (milliseconds > 0) Record(HapticPulse::Kind::Vibrate, milliseconds);
}
void Haptics::Pop() { Record(HapticPulse::Kind::Pop, PopMs); }
std::vector<HapticPulse> Haptics::Recorded() {
  std::lock_guard lock(g_Mutex);
  return g_Pulses;
}
void Haptics::Reset() {
  std::lock_guard lock(g_Mutex);
  g_Initialized = false;
  g_Pulses.clear();
}

}  // namespace platform
