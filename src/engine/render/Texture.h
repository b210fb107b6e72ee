#pragma once
// RGBA8 images: the frame the renderer draws into, the pixels of sprites, and
// render textures. Pixel coordinates are y up: (0, 0) is the bottom-left
// pixel, like screen coordinates. In memory the rows are stored top row
// first (the order PNG files and the window want).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Resources.h"

namespace engine {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  // Clear black.
  constexpr Color32() = default;
  // From 0..255 channels.
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
  // A float colour rounded to 0..255 channels.
  static Color32 From(const Color& c);
  // The colour as 0..1 floats.
  Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
  bool operator==(const Color32&) const = default;
};

class Texture2D : public Asset {
 public:
  Texture2D() = default;
  Texture2D(int width, int height, Color32 fill = {});
  // A copy holds the same pixels, so it keeps the content stamp.
  Texture2D(const Texture2D& o);
  Texture2D& operator=(const Texture2D& o);

  // Size in pixels.
  int width() const { return m_Width; }
  int height() const { return m_Height; }
  // Drops the content; every pixel becomes `fill`.
  void Resize(int width, int height, Color32 fill = {});
  // Sets every pixel to `c`.
  void Fill(Color32 c);

  // y up from the bottom row. Out-of-range reads answer clear; writes are
  // ignored.
  Color32 GetPixel32(int x, int y) const;
  // GetPixel32 as a float colour.
  Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
  // SetPixel32 from a float colour.
  void SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32::From(c)); }
  // Writes pixel (x, y); out of range is ignored.
  void SetPixel32(int x, int y, Color32 c);
  // Pointer to the pixel (x, y) (y up); rows are `width()` apart, and the
  // row above is at a lower address.
  Color32* PixelPtr(int x, int y) {
    Changed();
    return &m_Pixels[Index(x, y)];
  }
  // The same, read-only.
  const Color32* PixelPtr(int x, int y) const { return &m_Pixels[Index(x, y)]; }

  // Every pixel, top row first.
  std::vector<Color32>& pixels() {
    Changed();
    return m_Pixels;
  }
  // Every pixel, read-only.
  const std::vector<Color32>& pixels() const { return m_Pixels; }

  // Replaces the content with a decoded PNG (or any format stb_image reads).
  // False, the content unchanged, when the bytes do not decode; `error`
  // gets the decoder's reason.
  bool LoadImage(const std::string& bytes, std::string* error = nullptr);
  // The image as PNG file bytes.
  std::string EncodeToPNG() const;
  // Writes the image as a PNG file; false (and a logged error) on failure.
  bool WritePNG(const std::string& file) const;

  // Wrap mode for sampling outside [0, 1].
  bool repeat = false;

  // A number that stands for the current pixels: it changes after any
  // write access (the non-const accessors, Fill, Resize, SetPixel*,
  // LoadImage), and two textures answer the same one only when one is an
  // unchanged copy of the other. Drawing caches key their results on it.
  uint64_t contentStamp() const;

 private:
  // Marks the pixels as changed: the next contentStamp() answers a new one.
  void Changed() { m_Stamp.store(0, std::memory_order_relaxed); }
  size_t Index(int x, int y) const {
    return static_cast<size_t>(m_Height - 1 - y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x);
  }
  int m_Width = 0, m_Height = 0;
  std::vector<Color32> m_Pixels;
  mutable std::atomic<uint64_t> m_Stamp{0};  // 0: not handed out since the last change
};

// A texture the renderer draws a camera into (RenderSystem::RenderToTexture).
class RenderTexture : public Texture2D {
 public:
  RenderTexture(int width, int height) : Texture2D(width, height) {}
};

}  // namespace engine
