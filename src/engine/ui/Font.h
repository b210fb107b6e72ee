#pragma once
// TrueType fonts for interface text, rasterised with stb_truetype. A font is
// loaded by resource path from a ".ttf" file (Resources::Load<Font>), or is
// the default font (DejaVu Sans from the system fonts). Glyph bitmaps are
// cached per pixel size.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Resources.h"

namespace engine {

class Font : public Asset {
 public:
  Font();
  ~Font() override;

  // A font from the bytes of a TrueType file; null (and an error naming
  // `name`) when they are not a font.
  static std::shared_ptr<Font> FromBytes(std::string bytes, const std::string& name);
  // DejaVu Sans; null when the system font is missing (text then draws as
  // placeholder boxes).
  static std::shared_ptr<Font> Default();

  struct Glyph {
    int width = 0, height = 0;   // bitmap size in pixels
    int xoff = 0, yoff = 0;      // bitmap top-left from the pen, y down
    float advance = 0;           // pixels
    std::vector<uint8_t> coverage;  // top row first
  };
  // The glyph of `codepoint` at `pixelSize` (cached).
  const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
  // Kerning between two codepoints at `pixelSize`, in pixels.
  float Kerning(uint32_t a, uint32_t b, int pixelSize) const;
  // Ascent and descent (negative) and line gap at `pixelSize`, in pixels.
  float Ascent(float pixelSize) const;
  // Distance below the baseline at `pixelSize`, in pixels; negative.
  float Descent(float pixelSize) const;
  // Baseline-to-baseline distance at `pixelSize` (ascent - descent + line gap), in pixels.
  float LineHeight(float pixelSize) const;
  // Width of an advance at `size` without rasterising (layout in canvas units).
  float Advance(uint32_t codepoint, float size) const;

  // The name it was made with: its resource path, or "DejaVuSans" for the default font.
  const std::string& name() const { return m_Name; }

 private:
  struct Impl;
  std::unique_ptr<Impl> m_Impl;
  std::string m_Name;
  std::unordered_map<uint64_t, Glyph> m_Glyphs;
};

// Decodes one UTF-8 codepoint at `i`, advancing it; invalid bytes give U+FFFD.
uint32_t DecodeUtf8(const std::string& s, size_t& i);

}  // namespace engine
