#pragma once
// The renderer's small text rasteriser for labels on procedural sprites and
// placeholders (the interface layer has its own text component). One
// TrueType font through stb_truetype, DejaVu Sans by default. Without a
// usable font file every glyph draws as a hollow box, after one error line
// naming the file.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class LabelFont {
 public:
  static constexpr const char* kDefaultFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Switches the font file (loaded on next use).
  static void SetFontFile(const std::string& file);
  // The font file in use.
  static const std::string& fontFile();
  // True when the font file loaded.
  static bool Available();

  // Width in pixels of one line of UTF-8 text at `pixelHeight`.
  static float MeasureWidth(const std::string& text, float pixelHeight);
  // Blends the text into `tex`, centred on (cx, cy) (pixels, y up). Lines
  // split at '\n'. Returns false when drawn with the fallback boxes.
  static bool DrawCentered(Texture2D& tex, const std::string& text, float pixelHeight, float cx, float cy,
                           Color color);
  // The largest pixel height (at most `maxHeight`) at which every line of
  // `text` fits `maxWidth` and all lines fit `maxTotalHeight`.
  static float FitHeight(const std::string& text, float maxHeight, float maxWidth, float maxTotalHeight);
};

}  // namespace engine
