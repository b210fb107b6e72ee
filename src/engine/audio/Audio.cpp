/*
 * Decodes WAV files into float clips, tracks what each AudioSource is playing, and mixes the
 * result for an SDL output device. Once per frame AudioSystem::BeginFrame decides how many output
 * frames are needed and has every registered source advance its clock and add its sound to one
 * shared stereo buffer, which is then clamped and queued. Play positions follow the frame time and
 * not the device, so sources start, loop and end the same way when no device is open. Sources join
 * the system when enabled or played and leave it when destroyed.
 */
#include "engine/audio/Audio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Frame times summed in floats land a hair short of exact clip ends.
constexpr double kEndEps = 1e-6;

// Reads four bytes, lowest first, so 44 AC 00 00 in hex is 44100. Each goes through uint8_t
// because a plain char of 0x80 or more may be negative and would spread its sign into the higher
// bits. The caller makes sure the bytes exist.
uint32_t U32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
}  // namespace

// --- AudioClip ---

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int lengthSamples, int channels, int frequency) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  // Out-of-range arguments are clamped rather than refused; a frequency of at least 1 keeps
  // divisions by it valid.
  c->channels = std::clamp(channels, 1, 2);
  c->frequency = std::max(1, frequency);
  c->samples = std::max(0, lengthSamples);
  // The length counts samples per channel, and channels are interleaved: 100 samples in stereo
  // take 200 floats.
  c->data.assign(static_cast<size_t>(c->samples) * static_cast<size_t>(c->channels), 0.f);
  return c;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& b, const std::string& file) {
  auto fail = [&](const std::string& why) {
    Debug::LogError("Audio clip " + file + ": " + why);
    return std::shared_ptr<AudioClip>();
  };
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
    return fail("not a WAV file (no RIFF/WAVE header)");
  int format = 0, channels = 0, rate = 0, bits = 0;
  bool haveFmt = false;
  size_t at = 12;
  // Walks the chunks, each an id of 4 bytes, a size of 4 bytes and a body. Unknown ids are stepped
  // over, and the first data chunk ends the walk.
  while (at + 8 <= b.size()) {
    std::string id = b.substr(at, 4);
    size_t size = U32(b, at + 4);
    size_t body = at + 8;
    if (body + size > b.size()) {
      if (id != "data") return fail("chunk '" + id + "' runs past the end of the file");
      size = b.size() - body;  // tolerate a truncated data chunk length
    }
    if (id == "fmt ") {
      if (size < 16) return fail("fmt chunk too short");
      format = U16(b, body);
      channels = U16(b, body + 2);
      rate = static_cast<int>(U32(b, body + 4));
      bits = U16(b, body + 14);
      haveFmt = true;
    } else if (id == "data") {
      // The layout of the samples is known only from the fmt chunk, so that one has to come first.
      if (!haveFmt) return fail("data chunk before the fmt chunk");
      if (format != 1) return fail("format " + std::to_string(format) + " is not PCM");
      if (channels != 1 && channels != 2) return fail(std::to_string(channels) + " channels (1 or 2 supported)");
      if (bits != 8 && bits != 16) return fail(std::to_string(bits) + "-bit samples (8 or 16 supported)");
      if (rate <= 0) return fail("sample rate " + std::to_string(rate));
      size_t bytesPerFrame = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
      // The division drops an incomplete last frame: 4002 bytes of 16-bit stereo, at 4 bytes a
      // frame, give 1000 frames.
      size_t frames = size / bytesPerFrame;
      auto c = std::make_shared<AudioClip>();
      c->channels = channels;
      c->frequency = rate;
      c->samples = static_cast<int>(frames);
      c->data.resize(frames * static_cast<size_t>(channels));
      for (size_t i = 0; i < c->data.size(); ++i) {
        // 8-bit samples are unsigned around 128, so 0 becomes -1 and 128 becomes 0. 16-bit ones
        // are signed, so -32768 becomes -1.
        if (bits == 8)
          c->data[i] = (static_cast<float>(static_cast<uint8_t>(b[body + i])) - 128.f) / 128.f;
        else
          c->data[i] = static_cast<float>(static_cast<int16_t>(U16(b, body + 2 * i))) / 32768.f;
      }
      return c;
    }
    // Chunks are padded to an even length, and the size leaves the pad byte out: a body of 5 bytes
    // at 20 puts the next chunk at 26.
    at = body + size + (size & 1);
  }
  return fail(haveFmt ? "no data chunk" : "no fmt chunk");
}

namespace {
bool AddAudioClipLoader() {
  Resources::RegisterLoader<AudioClip>({".wav"}, [](const std::string& file, const std::string& path) {
    std::string bytes;
    if (!ReadFile(file, bytes)) {
      Debug::LogError("Audio clip " + file + ": cannot be read");
      return std::shared_ptr<Asset>();
    }
    auto c = AudioClip::FromWav(bytes, file);
    if (c) {
      // The clip is named by the last part of its resource path, so "Sounds/Hit" gives "Hit".
      auto slash = path.find_last_of('/');
      c->name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    return std::static_pointer_cast<Asset>(c);
  });
  return true;
}
}  // namespace

// The audio clock is the game's unscaled time, so it moves in whole frames; Advance makes up for a
// scheduled start that falls inside one.
double AudioSettings::dspTime() { return Time::unscaledTime; }

// --- AudioSource ---

bool AudioSource::CheckClip(const char* what) {
  if (clip) return true;
  // Warns once per source, so a call repeated every frame doesn't fill the log.
  if (!m_WarnedNoClip) {
    m_WarnedNoClip = true;
    Debug::LogWarning(std::string("AudioSource on '") + GetName() + "': " + what + " without a clip");
  }
  return false;
}

void AudioSource::Play() {
  if (!CheckClip("Play")) return;
  // Restarts from the beginning, and also lifts a pause and cancels a scheduled start. One-shots
  // already sounding carry on.
  m_Position = 0;
  m_Playing = true;
  m_Paused = false;
  m_Scheduled = false;
  World::Current().GetSystem<AudioSystem>().Add(this);
}

void AudioSource::PlayDelayed(float delaySeconds) { PlayScheduled(AudioSettings::dspTime() + std::max(0.f, delaySeconds)); }

void AudioSource::PlayScheduled(double dspTime) {
  if (!CheckClip("PlayScheduled")) return;
  m_Position = 0;
  // The main clip falls silent until the start time, when Advance sets the playing flag. isPlaying
  // is already true while it waits.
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
  // Each one-shot has its own position, so they overlap each other and the main clip. A paused
  // source stays paused, and the new voice waits for UnPause.
  m_OneShots.push_back(Voice{oneShot, volumeScale, 0});
  World::Current().GetSystem<AudioSystem>().Add(this);
}

void AudioSource::Stop() {
  m_Playing = m_Paused = m_Scheduled = false;
  m_Position = 0;
  m_OneShots.clear();
}

void AudioSource::Pause() {
  // An idle source is not marked, or a later PlayOneShot would be held back by a pause that
  // stopped nothing.
  if (m_Playing || m_Scheduled || !m_OneShots.empty()) m_Paused = true;
}

void AudioSource::UnPause() { m_Paused = false; }

bool AudioSource::isPlaying() const { return !m_Paused && (m_Playing || m_Scheduled || !m_OneShots.empty()); }

void AudioSource::SetTime(float t) {
  double len = clip ? clip->lengthExact() : 0;
  m_Position = std::clamp(static_cast<double>(t), 0.0, len);
}

int AudioSource::timeSamples() const {
  // The margin keeps rounding from losing a sample: 2.9999999 counts as 3.
  return clip ? static_cast<int>(std::floor(m_Position * clip->frequency + 1e-6)) : 0;
}

void AudioSource::SetTimeSamples(int s) {
  if (clip) SetTime(static_cast<float>(static_cast<double>(std::clamp(s, 0, clip->samples)) / clip->frequency));
}

void AudioSource::OnEnable() {
  World::Current().GetSystem<AudioSystem>().Add(this);
  // Runs at every enable, not just the first. Play adds the source again, which Add ignores.
  if (playOnAwake && clip) Play();
}

// Stops everything but stays registered; only OnDestroy removes the source.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (auto* s = World::Current().FindSystem<AudioSystem>()) s->Remove(this);
}

// Adds one voice to the stereo mix, taking the nearest earlier sample without interpolation and
// sending mono to both sides. `pos` is in clip seconds and `step` is how far it moves per output
// frame: at pitch 2 and 48000 Hz it is 1/24000 second, two samples of a 48000 Hz clip. Returns
// false when there is nothing to play or a clip that doesn't loop runs out.
bool AudioSource::RenderVoice(const AudioClip& c, double& pos, double step, bool loop, float gain, float* mix,
                              int frames) {
  double len = c.lengthExact();
  if (len <= 0) return false;
  for (int i = 0; i < frames; ++i) {
    if (pos >= len) {
      if (!loop) return false;
      pos = std::fmod(pos, len);
    }
    // Rounding just before the end could give an index equal to the sample count, so it is held to
    // the last sample.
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
  // Muting only zeroes the gain; positions still move, so unmuting picks up where the clip would
  // be.
  float gain = mute ? 0.f : volume * AudioListener::volume;
  if (m_Scheduled) {
    double now = AudioSettings::dspTime();
    if (now + kEndEps < m_StartDsp) return;
    // Started within this frame: only the part after the start plays.
    double late = std::max(0.0, now - m_StartDsp);
    m_Scheduled = false;
    m_Playing = true;
    dt = std::min(dt, late);
    if (mix && frames > 0) {
      // The sound is placed at the end of this frame's buffer: with 800 frames to fill and 300 due
      // since the start, 500 are skipped, which is 1000 floats.
      int skip = frames - static_cast<int>(dt * rate);
      mix += 2 * std::clamp(skip, 0, frames);
      frames -= std::clamp(skip, 0, frames);
    }
  }
  // A negative pitch counts as 0, which holds the position instead of playing backwards.
  double speed = std::max(0.f, pitch);
  if (m_Playing && clip) {
    double len = clip->lengthExact();
    if (mix && frames > 0) {
      // Mixes from a copy, because the buffer may hold more or fewer frames than dt covers. The
      // real position moves by dt alone, with or without a device.
      double pos = m_Position;
      RenderVoice(*clip, pos, speed / rate, loop, gain, mix, frames);
    }
    m_Position += dt * speed;
    if (m_Position + kEndEps >= len) {
      if (loop && len > 0) {
        // A position of 2.3 in a clip of 2 seconds wraps to 0.3. One that lands at 1.9999999
        // counts as the end, and the next line turns the tiny remainder into exactly 0.
        m_Position = std::fmod(m_Position + kEndEps, len);
        if (m_Position < kEndEps * 2) m_Position = 0;
      } else {
        m_Playing = false;
        m_Position = 0;
      }
    }
  } else if (m_Playing) {
    // The clip was taken away during play, so playing ends.
    m_Playing = false;
  }
  for (auto& v : m_OneShots) {
    if (mix && frames > 0) {
      double pos = v.position;
      // One-shots never loop, but they share the source's current pitch, volume and mute.
      RenderVoice(*v.clip, pos, speed / rate, false, gain * v.volume, mix, frames);
    }
    v.position += dt * speed;
  }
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
ENGINE_REGISTER(AudioListener)

// --- AudioSystem ---

void AudioSystem::Add(AudioSource* s) {
  // A source appears once however often it is added; a second entry would play it twice as fast
  // and twice as loud.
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
  if (AudioOutput::IsOpen()) {
    // Keep about 0.1 s queued: top up what this frame used.
    frames = std::max(0, static_cast<int>(dt * rate) + std::max(0, rate / 10 - AudioOutput::QueuedFrames()) / 2);
    // At 48000 Hz, a frame of 0.25 seconds with 3800 frames queued asks for 12000 plus half of the
    // 1000 missing, so 12500. A long stall is cut to half a second of sound.
    frames = std::min(frames, rate / 2);
    m_Mix.assign(static_cast<size_t>(frames) * 2, 0.f);
    mix = m_Mix.data();
  }
  auto sources = m_Sources;
  for (auto& r : sources)
    if (AudioSource* s = r.get()) s->Advance(dt, mix, frames, rate);
  m_Sources.erase(std::remove_if(m_Sources.begin(), m_Sources.end(), [](const Ref<AudioSource>& r) { return !r; }),
                  m_Sources.end());
  if (mix && frames > 0) {
    // Voices are summed without a limit, so 0.8 and 0.7 make 1.5, which is cut to 1 here.
    for (auto& v : m_Mix) v = std::clamp(v, -1.f, 1.f);
    AudioOutput::Queue(mix, frames);
  }
}

// --- AudioOutput ---

namespace {
// Zero means closed, which is also what SDL returns when opening fails.
SDL_AudioDeviceID g_Device = 0;
}

bool AudioOutput::Open() {
  if (g_Device) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("Audio output: no audio subsystem (") + SDL_GetError() + "); playing silently");
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = AudioSettings::outputSampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // Allowing no changes makes SDL convert to the requested format itself, so the mixer can count
  // on stereo floats at its own rate. With no callback set, the device takes its data from
  // SDL_QueueAudio.
  g_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!g_Device) {
    Debug::LogWarning(std::string("Audio output: no audio device (") + SDL_GetError() + "); playing silently");
    // Balances the init above, so a failed attempt leaves nothing open and Open can be called
    // again.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens devices paused; without this call the queue would fill and nothing would sound.
  SDL_PauseAudioDevice(g_Device, 0);
  Debug::Log("Audio output: opened at " + std::to_string(have.freq) + " Hz");
  return true;
}

void AudioOutput::Close() {
  if (!g_Device) return;
  SDL_CloseAudioDevice(g_Device);
  g_Device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::IsOpen() { return g_Device != 0; }

void AudioOutput::Queue(const float* mix, int frames) {
  if (!g_Device || frames <= 0) return;
  // The size is in bytes, two 4-byte floats a frame, so 1000 frames are 8000 bytes. SDL copies
  // them, which lets the mix buffer be reused next frame.
  if (SDL_QueueAudio(g_Device, mix, static_cast<Uint32>(frames) * 2 * sizeof(float)) != 0)
    Debug::LogWarning(std::string("Audio output: ") + SDL_GetError());
}

int AudioOutput::QueuedFrames() {
  return g_Device ? static_cast<int>(SDL_GetQueuedAudioSize(g_Device) / (2 * sizeof(float))) : 0;
}

}  // namespace engine

namespace engine {
// Called by the layer's type registration.
void RegisterAudioClipLoader() { AddAudioClipLoader(); }
}  // namespace engine
