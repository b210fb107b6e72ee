/*
 * Turns WAV bytes into interleaved float samples and hooks that decoder up to the resource loader
 * for ".wav" files. The loader reads the file, hands its bytes to FromWav and names the resulting
 * clip after its path. FromWav walks the chunks in file order and returns at the first data chunk,
 * so the fmt chunk has to come before it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Little-endian. Each byte goes through uint8_t first because char may be signed, and a byte of
// 0x80 or more would otherwise smear ones over the higher bits. The caller must make sure four
// bytes exist at `at`.
uint32_t U32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
}  // namespace


// Out-of-range arguments are clamped, not rejected: 6 channels become 2, a frequency of 0 becomes
// 1, a negative length gives an empty clip.
std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int lengthSamples, int channels, int frequency) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->channels = std::clamp(channels, 1, 2);
  c->frequency = std::max(1, frequency);
  c->samples = std::max(0, lengthSamples);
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
  // A chunk header takes 8 bytes, id and size, so a shorter tail ends the walk.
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
      if (!haveFmt) return fail("data chunk before the fmt chunk");
      if (format != 1) return fail("format " + std::to_string(format) + " is not PCM");
      if (channels != 1 && channels != 2) return fail(std::to_string(channels) + " channels (1 or 2 supported)");
      if (bits != 8 && bits != 16) return fail(std::to_string(bits) + "-bit samples (8 or 16 supported)");
      // Also catches rates too big for an int, which the cast above turned negative.
      if (rate <= 0) return fail("sample rate " + std::to_string(rate));
      size_t bytesPerFrame = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
      // Whole frames only: 1003 bytes of 16-bit stereo, 4 bytes a frame, give 250 frames and the
      // last 3 bytes are dropped.
      size_t frames = size / bytesPerFrame;
      auto c = std::make_shared<AudioClip>();
      c->channels = channels;
      c->frequency = rate;
      c->samples = static_cast<int>(frames);
      c->data.resize(frames * static_cast<size_t>(channels));
      for (size_t i = 0; i < c->data.size(); ++i) {
        // 8-bit samples are unsigned around 128 (0 gives -1, 128 gives 0), 16-bit ones signed
        // (-16384 gives -0.5).
        if (bits == 8)
          c->data[i] = (static_cast<float>(static_cast<uint8_t>(b[body + i])) - 128.f) / 128.f;
        else
          c->data[i] = static_cast<float>(static_cast<int16_t>(U16(b, body + 2 * i))) / 32768.f;
      }
      return c;
    }
    // Chunks start on even offsets: a 5-byte body at 20 is followed by a pad byte, and the next
    // header is at 26.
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
    // A null clip passes through without another message, as FromWav has logged the reason.
    auto c = AudioClip::FromWav(bytes, file);
    if (c) {
      auto slash = path.find_last_of('/');
      c->name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    return std::static_pointer_cast<Asset>(c);
  });
  return true;
}
}  // namespace

}  // namespace engine

namespace engine {
// Called by the layer's type registration.
void RegisterAudioClipLoader() { AddAudioClipLoader(); }
}  // namespace engine
