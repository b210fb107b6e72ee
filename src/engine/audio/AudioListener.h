#pragma once
// The listener: the global pause (sources keep their time while it is set,
// unless they ignore it) and the master volume.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Behaviour {
  ENGINE_OBJECT(AudioListener, Behaviour)
 public:
  static inline bool pause = false;
  static inline float volume = 1;
};

}  // namespace engine
