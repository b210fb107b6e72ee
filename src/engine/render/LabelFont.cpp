/*
 * Measures and draws text into a texture with one font shared by the whole process. The font loads
 * on first use through Ensure, and SetFontFile makes the next use load again. Text is split into
 * lines and decoded to code points; LineWidth gives the widths used for fitting and centring, and
 * DrawCentered blends each glyph's coverage into the pixels. If the font cannot be loaded,
 * measuring and drawing both switch to fixed-width boxes.
 */
#include "engine/render/LabelFont.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

struct FontState {
  std::string file = LabelFont::kDefaultFile;
  bool tried = false;
  bool ok = false;
  // Must stay alive and unchanged while info is in use, since stb_truetype reads glyphs straight
  // from these bytes.
  std::string bytes;
  stbtt_fontinfo info{};
};

FontState& F() {
  static FontState s;
  return s;
}

bool Ensure() {
  FontState& f = F();
  if (f.tried) return f.ok;
  // Set before loading, so a failed file is reported once and not read again on each call.
  f.tried = true;
  f.ok = false;
  if (!ReadFile(f.file, f.bytes)) {
    Debug::LogError("LabelFont: cannot read font file " + f.file + "; labels draw as boxes");
    return false;
  }
  const auto* data = reinterpret_cast<const unsigned char*>(f.bytes.data());
  int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || !stbtt_InitFont(&f.info, data, offset)) {
    Debug::LogError("LabelFont: font file " + f.file + " is not a TrueType font; labels draw as boxes");
    return false;
  }
  f.ok = true;
  return true;
}

// Decodes UTF-8; invalid bytes become U+FFFD.
std::vector<uint32_t> Decode(const std::string& s) {
  std::vector<uint32_t> out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // n is the number of continuation bytes, or -1 for a byte that cannot start a character. For
    // C3 A9, n is 1, the mask leaves 3, and adding the low bits 29 gives E9.
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    uint32_t cp = n <= 0 ? c : (c & (0x3Fu >> n));
    bool bad = n < 0;
    for (int k = 1; !bad && k <= n; ++k) {
      size_t at = i + static_cast<size_t>(k);
      if (at >= s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80) bad = true;
      else cp = (cp << 6) | (static_cast<unsigned char>(s[at]) & 0x3F);
    }
    if (bad) {
      out.push_back(0xFFFD);
      // Skips a single byte, so decoding picks up again at the next valid start; a character cut
      // off after two bytes gives two replacements.
      ++i;
    } else {
      out.push_back(cp);
      i += static_cast<size_t>(n) + 1;
    }
  }
  return out;
}

// Returns at least one line: empty text gives one empty line, and a trailing newline adds another.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

float LineWidth(const std::string& line, float px) {
  auto cps = Decode(line);
  // The same 0.6 advance that DrawCentered uses for its boxes, so centring holds without a font: 5
  // characters at 20 pixels are 60 wide.
  if (!Ensure()) return static_cast<float>(cps.size()) * px * 0.6f;
  FontState& f = F();
  float scale = stbtt_ScaleForPixelHeight(&f.info, px), w = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f.info, static_cast<int>(cps[i]), &adv, &lsb);
    w += adv * scale;
    if (i + 1 < cps.size()) w += scale * stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(cps[i]), static_cast<int>(cps[i + 1]));
  }
  return w;
}

void BlendCoverage(Texture2D& tex, int x0, int yTop, int w, int h, const unsigned char* cov, Color32 c) {
  for (int j = 0; j < h; ++j) {
    // Bitmap rows run downwards while the texture's y runs upwards.
    int y = yTop - j;
    if (y < 0 || y >= tex.height()) continue;
    for (int i = 0; i < w; ++i) {
      int x = x0 + i;
      if (x < 0 || x >= tex.width()) continue;
      uint32_t a = cov[j * w + i] * c.a / 255;
      if (a == 0) continue;
      Color32& d = *tex.PixelPtr(x, y);
      // Source-over blending with straight alpha. Red 200 at alpha 128 over opaque black gives da
      // 127, oa 255 and red 100. oa cannot be 0, because a is above 0 here.
      uint32_t da = d.a * (255 - a) / 255, oa = a + da;
      d.r = static_cast<uint8_t>((c.r * a + d.r * da) / oa);
      d.g = static_cast<uint8_t>((c.g * a + d.g * da) / oa);
      d.b = static_cast<uint8_t>((c.b * a + d.b * da) / oa);
      d.a = static_cast<uint8_t>(oa);
    }
  }
}

}  // namespace

void LabelFont::SetFontFile(const std::string& file) {
  F().file = file;
  F().tried = false;
  F().ok = false;
}

const std::string& LabelFont::fontFile() { return F().file; }
bool LabelFont::Available() { return Ensure(); }

float LabelFont::MeasureWidth(const std::string& text, float pixelHeight) { return LineWidth(text, pixelHeight); }

float LabelFont::FitHeight(const std::string& text, float maxHeight, float maxWidth, float maxTotalHeight) {
  auto lines = Lines(text);
  float h = maxHeight;
  float widest = 0;
  for (auto& l : lines) widest = std::max(widest, LineWidth(l, h));
  // Width grows in proportion to height, so one scaling is enough. With limits 40 high, 100 wide
  // and 23 in total, two lines measuring 200 wide shrink to 20; their total of 46 then halves that
  // to 10.
  if (widest > maxWidth && widest > 0) h *= maxWidth / widest;
  float total = h * 1.15f * static_cast<float>(lines.size());
  if (total > maxTotalHeight && total > 0) h *= maxTotalHeight / total;
  // The minimum of 1 wins even if the text then exceeds the limits.
  return std::max(1.f, h);
}

bool LabelFont::DrawCentered(Texture2D& tex, const std::string& text, float px, float cx, float cy, Color color) {
  auto lines = Lines(text);
  Color32 c = Color32::From(color);
  bool ok = Ensure();
  float lineH = px * 1.15f;
  float top = cy + lineH * static_cast<float>(lines.size()) / 2;
  FontState& f = F();
  float scale = ok ? stbtt_ScaleForPixelHeight(&f.info, px) : 0;
  int ascent = 0, descent = 0, gap = 0;
  if (ok) stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
  for (size_t li = 0; li < lines.size(); ++li) {
    auto cps = Decode(lines[li]);
    float w = LineWidth(lines[li], px);
    float x = cx - w / 2;
    // Baseline: the line box's top minus the ascent, centred in the box.
    float boxTop = top - lineH * static_cast<float>(li);
    // The scale makes ascent minus descent equal px, so at px 20 the line box is 23 high and
    // leaves 1.5 above and below the text.
    float baseline = ok ? boxTop - (lineH - (ascent - descent) * scale) / 2 - ascent * scale : boxTop - lineH * 0.85f;
    for (size_t i = 0; i < cps.size(); ++i) {
      int cp = static_cast<int>(cps[i]);
      if (!ok) {
        // Hollow box per glyph.
        int bx = static_cast<int>(x + px * 0.08f), bw = std::max(2, static_cast<int>(px * 0.45f));
        int by = static_cast<int>(baseline), bh = std::max(2, static_cast<int>(px * 0.7f));
        if (cp != ' ')
          for (int yy = by; yy < by + bh; ++yy)
            for (int xx = bx; xx < bx + bw; ++xx)
              if (yy == by || yy == by + bh - 1 || xx == bx || xx == bx + bw - 1) tex.SetPixel32(xx, yy, c);
        x += px * 0.6f;
        continue;
      }
      int adv = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&f.info, cp, &adv, &lsb);
      int gw = 0, gh = 0, xoff = 0, yoff = 0;
      // The fraction of x is rendered into the glyph and the whole part places the bitmap, so
      // spacing is not rounded for each letter.
      float subx = x - std::floor(x);
      unsigned char* bmp =
          stbtt_GetCodepointBitmapSubpixel(&f.info, scale, scale, subx, 0, cp, &gw, &gh, &xoff, &yoff);
      // A glyph without an outline, such as a space, has no bitmap but still advances x below.
      if (bmp) {
        // yoff is downwards from the baseline to the bitmap's top row.
        int yTop = static_cast<int>(std::floor(baseline)) - yoff - 1;
        BlendCoverage(tex, static_cast<int>(std::floor(x)) + xoff, yTop, gw, gh, bmp, c);
        stbtt_FreeBitmap(bmp, nullptr);
      }
      x += adv * scale;
      if (i + 1 < cps.size()) x += scale * stbtt_GetCodepointKernAdvance(&f.info, cp, static_cast<int>(cps[i + 1]));
    }
  }
  // False means boxes were drawn in place of glyphs.
  return ok;
}

}  // namespace engine
