/*
 * Keeps RGBA8 pixels in one vector and converts them to and from image files through stb_image.
 * Each method that alters pixels zeroes the content stamp, and contentStamp() draws a new number
 * only when next asked, so a run of writes costs one number. Decoding and encoding use the buffer
 * in its stored row order, without a flip.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

namespace engine {

Color32 Color32::From(const Color& c) {
  // Adding 0.5 before the truncating cast rounds to nearest: 0.5 gives 128.0, so 128, and 1 gives
  // 255.5, cut to 255.
  auto q = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.f + 0.5f); };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

Texture2D::Texture2D(int width, int height, Color32 fill) { Resize(width, height, fill); }

Texture2D::Texture2D(const Texture2D& o)
    : Asset(o), repeat(o.repeat), m_Width(o.m_Width), m_Height(o.m_Height), m_Pixels(o.m_Pixels) {
  // An atomic has no copy constructor, so the value is carried over by hand. A stamp of 0 stays 0,
  // and each texture then draws its own number.
  m_Stamp.store(o.m_Stamp.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

Texture2D& Texture2D::operator=(const Texture2D& o) {
  if (this == &o) return *this;
  Asset::operator=(o);
  repeat = o.repeat;
  m_Width = o.m_Width;
  m_Height = o.m_Height;
  m_Pixels = o.m_Pixels;
  m_Stamp.store(o.m_Stamp.load(std::memory_order_relaxed), std::memory_order_relaxed);
  return *this;
}

uint64_t Texture2D::contentStamp() const {
  // Shared by all textures and starting at 1, since 0 means no stamp yet. A failed exchange loads
  // the winner's number into s.
  static std::atomic<uint64_t> next{1};
  uint64_t s = m_Stamp.load(std::memory_order_relaxed);
  if (s != 0) return s;
  const uint64_t fresh = next.fetch_add(1, std::memory_order_relaxed);
  // Another thread may hand out one first; both then answer the same.
  return m_Stamp.compare_exchange_strong(s, fresh, std::memory_order_relaxed) ? fresh : s;
}

void Texture2D::Resize(int width, int height, Color32 fill) {
  Changed();
  m_Width = std::max(0, width);
  m_Height = std::max(0, height);
  m_Pixels.assign(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height), fill);
}

void Texture2D::Fill(Color32 c) {
  Changed();
  // One 4 KiB block of the colour, then copies of it: whole-word stores
  // from a block that stays in cache, instead of four byte stores a pixel.
  const size_t n = m_Pixels.size();
  Color32* p = m_Pixels.data();
  // With 2500 pixels, 1024 are set singly, then 1024 and 452 are copied.
  const size_t block = std::min<size_t>(n, 1024);
  for (size_t i = 0; i < block; ++i) p[i] = c;
  for (size_t done = block; done < n;) {
    const size_t k = std::min(block, n - done);
    std::memcpy(p + done, p, k * sizeof(Color32));
    done += k;
  }
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return {};
  return m_Pixels[Index(x, y)];
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
  // Tested before Changed(), so an ignored write keeps the stamp.
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
  Changed();
  m_Pixels[Index(x, y)] = c;
}

bool Texture2D::LoadImage(const std::string& bytes, std::string* error) {
  int w = 0, h = 0, n = 0;
  // The final 4 forces four channels whatever the file holds, which the copy into Color32 below
  // relies on.
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!data) {
    if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unknown image format";
    return false;
  }
  Changed();
  m_Width = w;
  m_Height = h;
  m_Pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  std::memcpy(m_Pixels.data(), data, m_Pixels.size() * 4);
  stbi_image_free(data);
  return true;
}

namespace {
// The encoder may deliver its output in several pieces, so each is appended.
void AppendBytes(void* ctx, void* data, int size) {
  static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

std::string Texture2D::EncodeToPNG() const {
  std::string out;
  if (m_Width == 0 || m_Height == 0) return out;
  stbi_write_png_to_func(AppendBytes, &out, m_Width, m_Height, 4, m_Pixels.data(), m_Width * 4);
  return out;
}

bool Texture2D::WritePNG(const std::string& file) const {
  // EncodeToPNG() returns an empty string here, which would otherwise be written as an empty file.
  if (m_Width == 0 || m_Height == 0) {
    Debug::LogError("Texture2D: cannot write an empty image to " + file);
    return false;
  }
  if (!WriteFileAtomic(file, EncodeToPNG())) {
    Debug::LogError("Texture2D: cannot write PNG file " + file);
    return false;
  }
  return true;
}

}  // namespace engine
