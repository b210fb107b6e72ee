#pragma once
// The sound card output (window runs): the mix of playing sources sent
// through SDL2 (the window app opens it; a missing device is logged and the
// game goes on silently). Headless runs use no device and keep exact time.

namespace engine {

class AudioOutput {
 public:
  // Opens the default device; false (and one log line) when there is none.
  static bool Open();
  // Closes the device (nothing when none is open).
  static void Close();
  // A device is open.
  static bool IsOpen();
  // Queues `frames` stereo frames; the audio system calls it each frame.
  static void Queue(const float* mix, int frames);
  // Frames already queued and not yet played.
  static int QueuedFrames();
};

}  // namespace engine
