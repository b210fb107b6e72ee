/*
 * Registers the AudioListener type; its pause and volume are header statics.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/Serialize.h"

namespace engine {

ENGINE_REGISTER(AudioListener)

}  // namespace engine
