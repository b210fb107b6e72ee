#pragma once
// Plays a clip and one-shots. Sources advance once a frame by real
// (unscaled) time: the time scale does not slow sound. A paused source, or
// every source while AudioListener::pause is set (unless it ignores the
// listener's pause), keeps its time. A non-looping clip stops at its end:
// isPlaying turns false and time returns to 0.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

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

  // Plays the clip from the start (a warning once without a clip).
  void Play();
  // Plays the clip from the start after `delaySeconds` of real time.
  void PlayDelayed(float delaySeconds);
  // Starts at `dspTime` on the audio clock (AudioSettings::dspTime()).
  void PlayScheduled(double dspTime);
  // Plays another clip once over the current one, at volume times `volumeScale`; a null clip logs a warning.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
  // Stops the clip and every one-shot and rewinds to 0.
  void Stop();
  // Holds the clip and one-shots where they are (only while something plays or is scheduled).
  void Pause();
  // Resumes after Pause.
  void UnPause();

  // Playing the clip or a one-shot, or scheduled to; false while paused.
  bool isPlaying() const;
  // Held by Pause.
  bool isPaused() const { return m_Paused; }
  // Position in the clip, seconds and samples.
  float time() const { return static_cast<float>(m_Position); }
  // Moves to `t` seconds in the clip, clamped to its length.
  void SetTime(float t);
  // The position in samples of the clip (0 without a clip).
  int timeSamples() const;
  // Moves to sample `s`, clamped to the clip (nothing without a clip).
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

}  // namespace engine
