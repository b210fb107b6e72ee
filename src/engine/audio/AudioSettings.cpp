/*
 * Makes the engine's unscaled time the audio clock, device or not.
 */
#include "engine/audio/AudioSettings.h"

#include "engine/core/Time.h"

namespace engine {

double AudioSettings::dspTime() { return Time::unscaledTime; }

}  // namespace engine
