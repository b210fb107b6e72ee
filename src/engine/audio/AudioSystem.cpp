/*
 * Drives the sources once a frame and sends their sum to the output. While a device is open, the
 * frame count follows elapsed time and the device's queue; otherwise the mix stays null and
 * sources only keep time.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace engine {


void AudioSystem::Add(AudioSource* s) {
  // A source listed twice would advance twice a frame.
  for (auto& r : m_Sources)
    if (r.get() == s) return;
  m_Sources.emplace_back(s);
}

void AudioSystem::Remove(AudioSource* s) {
  m_Sources.erase(std::remove_if(m_Sources.begin(), m_Sources.end(), [&](const Ref<AudioSource>& r) {
                    return !r || r.get() == s;
                  }),
                  m_Sources.end());
}

void AudioSystem::BeginFrame() {
  double dt = Time::unscaledDeltaTime;
  int frames = 0;
  float* mix = nullptr;
  const int rate = AudioSettings::outputSampleRate();
  // Half the shortfall is added each frame: with dt 1/64 s and 2800 frames queued of the wanted
  // 4800, 750 + 1000 are mixed.
  if (AudioOutput::IsOpen()) {
    // Keep about 0.1 s queued: top up what this frame used.
    frames = std::max(0, static_cast<int>(dt * rate) + std::max(0, rate / 10 - AudioOutput::QueuedFrames()) / 2);
    // Caps one mix at half a second after a long frame.
    frames = std::min(frames, rate / 2);
    m_Mix.assign(static_cast<size_t>(frames) * 2, 0.f);
    mix = m_Mix.data();
  }
  // Iterates a copy so that list changes during an Advance cannot invalidate the loop.
  auto sources = m_Sources;
  for (auto& r : sources)
    if (AudioSource* s = r.get()) s->Advance(dt, mix, frames, rate);
  m_Sources.erase(std::remove_if(m_Sources.begin(), m_Sources.end(), [](const Ref<AudioSource>& r) { return !r; }),
                  m_Sources.end());
  if (mix && frames > 0) {
    // Summed voices can pass full scale: 0.8 + 0.7 becomes 1.
    for (auto& v : m_Mix) v = std::clamp(v, -1.f, 1.f);
    AudioOutput::Queue(mix, frames);
  }
}

}  // namespace engine
