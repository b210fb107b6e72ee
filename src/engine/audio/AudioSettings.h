#pragma once
// The audio clock and output settings.

namespace engine {

// Seconds on the audio device's clock (runs with real frame time).
class AudioSettings {
 public:
  static double dspTime();
  static int outputSampleRate() { return 48000; }
};

}  // namespace engine
