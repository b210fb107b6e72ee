#pragma once
// Frame clocks. The world writes them once a frame; under test every clock is
// simulated (World::Step), in the window app the world is fed real time.
#include <chrono>
#include <cstdint>

namespace engine {

class Time {
 public:
  static inline float deltaTime = 0;          // scaled seconds of this frame
  static inline float unscaledDeltaTime = 0;  // real seconds of this frame
  static inline double time = 0;              // scaled seconds since start
  static inline double unscaledTime = 0;      // real seconds since start, frames only
  static inline double realtimeSinceStartup = 0;  // also runs while in the background
  static inline float timeScale = 1;          // 0 pauses scaled time
  static inline float fixedDeltaTime = 0.02f;
  static inline double fixedTime = 0;
  static inline float maximumDeltaTime = 0.3333333f;
  static inline int64_t frameCount = 0;
  static inline bool inFixedTimeStep = false;

  // Wall clock: simulated (a fixed start plus real time since start) unless
  // the world runs on the system clock.
  static std::chrono::system_clock::time_point Now();
  static void UseSystemClock(bool on);
  static void SetSimulatedStart(std::chrono::system_clock::time_point start);
  static bool UsesSystemClock();

  static void Reset();
};

}  // namespace engine
