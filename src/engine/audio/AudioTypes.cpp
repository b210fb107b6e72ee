/*
 * Registers the audio component types and the clip loader once, after the core types; later calls
 * return at the guard.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/CoreTypes.h"

namespace engine {
void RegisterAudioClipLoader();

void RegisterAudioTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterCoreTypes();
  RegisterAudioClipLoader();
  AudioSource::StaticType();
  AudioListener::StaticType();
}

}  // namespace engine
