#pragma once
// Audio: clips (WAV, PCM 8/16-bit, mono/stereo), sources, the listener's
// global pause and volume, and the audio clock.
//
// Sources advance once a frame by real (unscaled) time: the time scale does
// not slow sound. A paused source, or every source while
// AudioListener::pause is set (unless it ignores the listener's pause),
// keeps its time. A non-looping clip stops at its end: isPlaying turns false
// and time returns to 0. Headless runs use a silent device that keeps exact
// time; AudioOutput::Open() sends the mix of playing sources to the sound
// card through SDL2 (the window app opens it; a missing device is logged and
// the game goes on silently).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine {

class AudioClip : public Asset {
 public:
  std::string name;
  int frequency = 44100;
  int channels = 1;
  // Samples per channel.
  int samples = 0;
  // Interleaved, -1..1.
  std::vector<float> data;

  float length() const { return frequency > 0 ? static_cast<float>(samples) / static_cast<float>(frequency) : 0.f; }
  double lengthExact() const { return frequency > 0 ? static_cast<double>(samples) / frequency : 0.0; }

  // A silent clip made in code.
  static std::shared_ptr<AudioClip> Create(const std::string& name, int lengthSamples, int channels, int frequency);
  // Decodes WAV bytes; null (after one error naming `file` and the reason)
  // when they are not 8- or 16-bit PCM with one or two channels.
  static std::shared_ptr<AudioClip> FromWav(const std::string& bytes, const std::string& file);
};

// Seconds on the audio device's clock (runs with real frame time).
class AudioSettings {
 public:
  static double dspTime();
  static int outputSampleRate() { return 48000; }
};

class AudioListener : public Behaviour {
  ENGINE_OBJECT(AudioListener, Behaviour)
 public:
  static inline bool pause = false;
  static inline float volume = 1;
};

class AudioSource : public Behaviour {
  ENGINE_OBJECT(AudioSource, Behaviour)
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  bool ignoreListenerPause = false;

  void Play();
  void PlayDelayed(float delaySeconds);
  // Starts at `dspTime` on the audio clock (AudioSettings::dspTime()).
  void PlayScheduled(double dspTime);
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();

  // Playing the clip or a one-shot, or scheduled to; false while paused.
  bool isPlaying() const;
  bool isPaused() const { return m_Paused; }
  // Position in the clip, seconds and samples.
  float time() const { return static_cast<float>(m_Position); }
  void SetTime(float t);
  int timeSamples() const;
  void SetTimeSamples(int s);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Moves the source on by `dt` real seconds; when `mix` is given, adds
  // `frames` stereo frames at `rate` into it. Called by the audio system.
  void Advance(double dt, float* mix, int frames, int rate);

  static void Reflect(TypeBuilder<AudioSource>& t);

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    float volume;
    double position;
  };
  bool CheckClip(const char* what);
  static bool RenderVoice(const AudioClip& c, double& pos, double step, bool loop, float gain, float* mix,
                          int frames);

  bool m_Playing = false;
  bool m_Paused = false;
  bool m_Scheduled = false;
  double m_StartDsp = 0;
  double m_Position = 0;
  std::vector<Voice> m_OneShots;
  bool m_WarnedNoClip = false;
};

// The sound card output (window runs).
class AudioOutput {
 public:
  // Opens the default device; false (and one log line) when there is none.
  static bool Open();
  static void Close();
  static bool IsOpen();
  // Queues `frames` stereo frames; the audio system calls it each frame.
  static void Queue(const float* mix, int frames);
  // Frames already queued and not yet played.
  static int QueuedFrames();
};

// Advances sources each frame (before scripts run) and feeds the output.
class AudioSystem : public WorldSystem {
 public:
  void Add(AudioSource* s);
  void Remove(AudioSource* s);
  void BeginFrame() override;
  int Order() const override { return -50; }

 private:
  std::vector<Ref<AudioSource>> m_Sources;
  std::vector<float> m_Mix;
};

}  // namespace engine
