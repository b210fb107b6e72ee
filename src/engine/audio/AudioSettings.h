#pragma once
// The audio clock and output settings.

namespace engine {

// Seconds on the audio device's clock (runs with real frame time).
class AudioSettings {
 public:
  // Seconds on the audio clock: the unscaled time since start.
  static double dspTime();
  // Frames per second of the mix sent to the device.
  static int outputSampleRate() { return 48000; }
};

}  // namespace engine
