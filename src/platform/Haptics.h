#pragma once
// Haptics stand-in: the device's standard vibration, a vibration of a given
// length and the haptics package's short pop. Each pulse is recorded (and
// logged) so tests can read what was given.
#include <vector>

#include "engine/core/EnumNames.h"

namespace platform {

struct HapticPulse {
  enum class Kind { Vibrate, Pop } kind;
  int milliseconds;
  double time;  // realtimeSinceStartup
};
ENGINE_ENUM(HapticPulse::Kind, {HapticPulse::Kind::Vibrate, "vibrate"}, {HapticPulse::Kind::Pop, "pop"})

class Haptics {
 public:
  static constexpr int StandardVibrationMs = 400;
  static constexpr int PopMs = 50;

  static void Initialize();
  static bool IsInitialized();
  static void Vibrate();  // the standard device vibration
  static void Vibrate(int milliseconds);
  static void Pop();      // short pop
  static std::vector<HapticPulse> Recorded();
  static void Reset();
};

}  // namespace platform
