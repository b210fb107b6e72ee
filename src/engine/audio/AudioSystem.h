#pragma once
// The per-world audio system: the sources that may play.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

// Advances sources each frame (before scripts run) and feeds the output.
class AudioSystem : public WorldSystem {
 public:
  // Adds a source (once); sources do it when enabled or played.
  void Add(AudioSource* s);
  // Removes a source; destroyed ones drop out by themselves.
  void Remove(AudioSource* s);
  void BeginFrame() override;
  int Order() const override { return -50; }

 private:
  std::vector<Ref<AudioSource>> m_Sources;
  std::vector<float> m_Mix;
};

}  // namespace engine
