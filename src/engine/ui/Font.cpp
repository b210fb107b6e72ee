/*
 * Loads TrueType data through stb_truetype and serves metrics and cached glyph bitmaps from it. A
 * font is made from bytes, which come from a resource file or the system's default font, and it
 * keeps those bytes for its whole life. Metrics are held in font units and scaled to the asked
 * size on each call.
 */
#include "engine/ui/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <cmath>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

namespace engine {

struct Font::Impl {
  // The font info points into these bytes, so they must not change or move while the font lives.
  std::string bytes;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
  float ScaleFor(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, pixelSize); }
};

Font::Font() : m_Impl(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::string bytes, const std::string& name) {
  auto f = std::make_shared<Font>();
  f->m_Name = name;
  // The bytes move to their final place before the pointer is taken, since moving a short string
  // can change its address.
  f->m_Impl->bytes = std::move(bytes);
  const auto* data = reinterpret_cast<const unsigned char*>(f->m_Impl->bytes.data());
  // The file header takes 12 bytes, so shorter data is rejected before stb_truetype reads it.
  int offset = f->m_Impl->bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&f->m_Impl->info, data, offset)) {
    Debug::LogError("Font: \"" + name + "\" is not a TrueType font");
    return nullptr;
  }
  stbtt_GetFontVMetrics(&f->m_Impl->info, &f->m_Impl->ascent, &f->m_Impl->descent, &f->m_Impl->lineGap);
  return f;
}

std::shared_ptr<Font> Font::Default() {
  // Runs once; a failed load is remembered as null too, so the error is logged a single time.
  static std::shared_ptr<Font> font = [] {
    const char* file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bytes;
    if (!ReadFile(file, bytes)) {
      Debug::LogError(std::string("Font: the default font ") + file + " is missing; text draws as boxes");
      return std::shared_ptr<Font>();
    }
    return FromBytes(std::move(bytes), "DejaVuSans");
  }();
  return font;
}

const Font::Glyph& Font::GetGlyph(uint32_t cp, int pixelSize) {
  // The size fills the high 32 bits and the codepoint the low 32, so 'A' at 16 and at 32 pixels
  // are separate entries.
  uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | cp;
  auto it = m_Glyphs.find(key);
  if (it != m_Glyphs.end()) return it->second;
  Glyph g;
  float scale = m_Impl->ScaleFor(static_cast<float>(pixelSize));
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&m_Impl->info, static_cast<int>(cp), &adv, &lsb);
  g.advance = adv * scale;
  int w = 0, h = 0, xo = 0, yo = 0;
  unsigned char* bmp = stbtt_GetCodepointBitmap(&m_Impl->info, scale, scale, static_cast<int>(cp), &w, &h, &xo, &yo);
  // A glyph with no outline, such as a space, gives no bitmap; it is still cached with its advance
  // and a size of 0.
  if (bmp) {
    g.width = w;
    g.height = h;
    g.xoff = xo;
    g.yoff = yo;
    g.coverage.assign(bmp, bmp + static_cast<size_t>(w) * static_cast<size_t>(h));
    stbtt_FreeBitmap(bmp, nullptr);
  }
  // References to map elements survive rehashing, so glyphs returned earlier stay valid as the
  // cache grows.
  return m_Glyphs.emplace(key, std::move(g)).first->second;
}

float Font::Kerning(uint32_t a, uint32_t b, int pixelSize) const {
  return stbtt_GetCodepointKernAdvance(&m_Impl->info, static_cast<int>(a), static_cast<int>(b)) *
         m_Impl->ScaleFor(static_cast<float>(pixelSize));
}

float Font::Ascent(float px) const { return m_Impl->ascent * m_Impl->ScaleFor(px); }
float Font::Descent(float px) const { return m_Impl->descent * m_Impl->ScaleFor(px); }
float Font::LineHeight(float px) const {
  // Descent is negative, so subtracting it adds its depth: 1900, -500 and a gap of 100 make 2500
  // font units.
  return (m_Impl->ascent - m_Impl->descent + m_Impl->lineGap) * m_Impl->ScaleFor(px);
}
float Font::Advance(uint32_t cp, float size) const {
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&m_Impl->info, static_cast<int>(cp), &adv, &lsb);
  return adv * m_Impl->ScaleFor(size);
}

// The caller must keep i below the string's size, as the first byte is read unchecked. At least
// one byte is consumed per call, so a decoding loop always moves on.
uint32_t DecodeUtf8(const std::string& s, size_t& i) {
  auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // Keeps the payload bits of the lead byte. For E2 82 AC, extra is 2 and the mask 0x0F, leaving
  // 2; the two following bytes bring it to 0x20AC.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks the sequence is not consumed, so the next call starts on it and a valid
    // character there is kept.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

namespace {
bool AddFontLoader() {
  Resources::RegisterLoader<Font>({".ttf", ".otf"}, [](const std::string& file, const std::string& path) {
    std::string bytes;
    if (!ReadFile(file, bytes)) {
      Debug::LogError("Font: cannot read " + file);
      return std::shared_ptr<Asset>();
    }
    return std::static_pointer_cast<Asset>(Font::FromBytes(std::move(bytes), path));
  });
  return true;
}
}  // namespace

}  // namespace engine

namespace engine {
// Called by the layer's type registration.
void RegisterFontLoader() { AddFontLoader(); }
}  // namespace engine
