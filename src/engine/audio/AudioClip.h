#pragma once
// Sound data: from a WAV file (PCM 8/16-bit, mono/stereo) or made in code.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"

namespace engine {

class AudioClip : public Asset {
 public:
  std::string name;
  int frequency = 44100;
  int channels = 1;
  // Samples per channel.
  int samples = 0;
  // Interleaved, -1..1.
  std::vector<float> data;

  // Seconds (samples over frequency; 0 without a frequency).
  float length() const { return frequency > 0 ? static_cast<float>(samples) / static_cast<float>(frequency) : 0.f; }
  // The same in double precision.
  double lengthExact() const { return frequency > 0 ? static_cast<double>(samples) / frequency : 0.0; }

  // A silent clip made in code.
  static std::shared_ptr<AudioClip> Create(const std::string& name, int lengthSamples, int channels, int frequency);
  // Decodes WAV bytes; null (after one error naming `file` and the reason)
  // when they are not 8- or 16-bit PCM with one or two channels.
  static std::shared_ptr<AudioClip> FromWav(const std::string& bytes, const std::string& file);
};

}  // namespace engine
