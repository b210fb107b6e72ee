/*
 * Feeds one process-wide SDL device by queueing float stereo frames instead of using a callback.
 * Open must succeed before Queue has an effect; with no device, Queue does nothing and
 * QueuedFrames gives 0.
 */
#include "engine/audio/AudioOutput.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/audio/AudioSettings.h"
#include "engine/core/Log.h"

namespace engine {


namespace {
// 0 means closed, as SDL never hands out 0 for an opened device.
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
  // With no allowed changes, SDL converts to the hardware's format itself, so callers can rely on
  // the requested rate and layout.
  g_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!g_Device) {
    Debug::LogWarning(std::string("Audio output: no audio device (") + SDL_GetError() + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens devices paused.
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
  // SDL takes bytes, 8 per stereo frame, and copies them, so the caller may reuse its buffer at
  // once.
  if (SDL_QueueAudio(g_Device, mix, static_cast<Uint32>(frames) * 2 * sizeof(float)) != 0)
    Debug::LogWarning(std::string("Audio output: ") + SDL_GetError());
}

int AudioOutput::QueuedFrames() {
  return g_Device ? static_cast<int>(SDL_GetQueuedAudioSize(g_Device) / (2 * sizeof(float))) : 0;
}

}  // namespace engine
