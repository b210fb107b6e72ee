/*
 * Keeps the playback state of one clip and its one-shots, with positions in seconds. The play
 * calls only set that state and add the source to the AudioSystem, whose frame step then calls
 * Advance. Advance checks pauses and a scheduled start, mixes through RenderVoice, and then moves
 * the positions by elapsed time, so they progress alike with and without a device.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"

namespace engine {
namespace {
// Frame times summed in floats land a hair short of exact clip ends.
constexpr double kEndEps = 1e-6;
}  // namespace


// Play and PlayScheduled share the flag, so a source warns once in total, not once per call.
bool AudioSource::CheckClip(const char* what) {
  if (clip) return true;
  if (!m_WarnedNoClip) {
    m_WarnedNoClip = true;
    Debug::LogWarning(std::string("AudioSource on '") + GetName() + "': " + what + " without a clip");
  }
  return false;
}

// Restarts a clip that is already playing and replaces a pending schedule. One-shots are kept, and
// clearing the pause lets held ones go on.
void AudioSource::Play() {
  if (!CheckClip("Play")) return;
  m_Position = 0;
  m_Playing = true;
  m_Paused = false;
  m_Scheduled = false;
  World::Current().GetSystem<AudioSystem>().Add(this);
}

void AudioSource::PlayDelayed(float delaySeconds) { PlayScheduled(AudioSettings::dspTime() + std::max(0.f, delaySeconds)); }

// A start time already past is accepted: the clip begins at position 0 on the next Advance that
// isn't paused.
void AudioSource::PlayScheduled(double dspTime) {
  if (!CheckClip("PlayScheduled")) return;
  m_Position = 0;
  m_Playing = false;
  m_Paused = false;
  m_Scheduled = true;
  m_StartDsp = dspTime;
  World::Current().GetSystem<AudioSystem>().Add(this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) {
    Debug::LogWarning("AudioSource on '" + GetName() + "': PlayOneShot without a clip");
    return;
  }
  // The voice shares ownership of its clip. The pause flag is left alone, so a one-shot added to a
  // paused source waits.
  m_OneShots.push_back(Voice{oneShot, volumeScale, 0});
  World::Current().GetSystem<AudioSystem>().Add(this);
}

void AudioSource::Stop() {
  m_Playing = m_Paused = m_Scheduled = false;
  m_Position = 0;
  m_OneShots.clear();
}

void AudioSource::Pause() {
  if (m_Playing || m_Scheduled || !m_OneShots.empty()) m_Paused = true;
}

void AudioSource::UnPause() { m_Paused = false; }

bool AudioSource::isPlaying() const { return !m_Paused && (m_Playing || m_Scheduled || !m_OneShots.empty()); }

// Without a clip the length counts as 0, so the position becomes 0.
void AudioSource::SetTime(float t) {
  double len = clip ? clip->lengthExact() : 0;
  m_Position = std::clamp(static_cast<double>(t), 0.0, len);
}

// The small addition, in samples, undoes rounding just below a whole one: 2.9999999 counts as
// sample 3, not 2.
int AudioSource::timeSamples() const {
  return clip ? static_cast<int>(std::floor(m_Position * clip->frequency + 1e-6)) : 0;
}

void AudioSource::SetTimeSamples(int s) {
  if (clip) SetTime(static_cast<float>(static_cast<double>(std::clamp(s, 0, clip->samples)) / clip->frequency));
}

void AudioSource::OnEnable() {
  World::Current().GetSystem<AudioSystem>().Add(this);
  // Runs on each enable, and since OnDisable stops the source, enabling it again starts the clip
  // over. Testing the clip here avoids the warning from Play.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (auto* s = World::Current().FindSystem<AudioSystem>()) s->Remove(this);
}

// Adds to `mix`, so voices overlay each other. `step` is clip seconds per output frame, and the
// sample at or before `pos` is taken without interpolation: a 24000 Hz clip at pitch 1 into 48000
// Hz uses each sample about twice.
bool AudioSource::RenderVoice(const AudioClip& c, double& pos, double step, bool loop, float gain, float* mix,
                              int frames) {
  double len = c.lengthExact();
  // Also keeps the fmod and `samples - 1` below from working on an empty clip.
  if (len <= 0) return false;
  for (int i = 0; i < frames; ++i) {
    if (pos >= len) {
      if (!loop) return false;
      pos = std::fmod(pos, len);
    }
    size_t f = std::min(static_cast<size_t>(pos * c.frequency), static_cast<size_t>(c.samples - 1));
    float l = c.data[f * static_cast<size_t>(c.channels)];
    float r = c.channels == 2 ? c.data[f * 2 + 1] : l;
    mix[2 * i] += l * gain;
    mix[2 * i + 1] += r * gain;
    pos += step;
  }
  return true;
}

void AudioSource::Advance(double dt, float* mix, int frames, int rate) {
  if (m_Paused || (AudioListener::pause && !ignoreListenerPause) || dt <= 0) return;
  // Muting only zeroes the gain; the positions still move.
  float gain = mute ? 0.f : volume * AudioListener::volume;
  if (m_Scheduled) {
    double now = AudioSettings::dspTime();
    if (now + kEndEps < m_StartDsp) return;
    // Started within this frame: only the part after the start plays.
    double late = std::max(0.0, now - m_StartDsp);
    m_Scheduled = false;
    m_Playing = true;
    // With a dt of 1/32 s and a start 1/128 s ago at 48000 Hz, 375 of 1500 frames remain and 1125
    // are skipped, so the clip begins partway through the buffer. The pointer must move before
    // `frames` shrinks, as both clamps need the old count.
    dt = std::min(dt, late);
    if (mix && frames > 0) {
      int skip = frames - static_cast<int>(dt * rate);
      mix += 2 * std::clamp(skip, 0, frames);
      frames -= std::clamp(skip, 0, frames);
    }
  }
  // A negative pitch counts as 0: the position stands still.
  double speed = std::max(0.f, pitch);
  if (m_Playing && clip) {
    double len = clip->lengthExact();
    if (mix && frames > 0) {
      // RenderVoice moves this copy; the real position follows dt, not the number of frames mixed.
      double pos = m_Position;
      RenderVoice(*clip, pos, speed / rate, loop, gain, mix, frames);
    }
    m_Position += dt * speed;
    if (m_Position + kEndEps >= len) {
      if (loop && len > 0) {
        // In a 1 s loop, 0.9999999 wraps to about 0.0000009, which the next line snaps to 0.
        m_Position = std::fmod(m_Position + kEndEps, len);
        if (m_Position < kEndEps * 2) m_Position = 0;
      } else {
        m_Playing = false;
        m_Position = 0;
      }
    }
  } else if (m_Playing) {
    // The clip was taken away during playback.
    m_Playing = false;
  }
  for (auto& v : m_OneShots) {
    if (mix && frames > 0) {
      double pos = v.position;
      RenderVoice(*v.clip, pos, speed / rate, false, gain * v.volume, mix, frames);
    }
    v.position += dt * speed;
  }
  // Finished voices go only after mixing, so their last part is still heard.
  m_OneShots.erase(std::remove_if(m_OneShots.begin(), m_OneShots.end(),
                                  [](const Voice& v) { return v.position + kEndEps >= v.clip->lengthExact(); }),
                   m_OneShots.end());
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}

ENGINE_REGISTER(AudioSource)

}  // namespace engine
