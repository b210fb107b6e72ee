#pragma once
// Interface text: a string drawn with a TrueType font (the default DejaVu
// font when none is set or the set one failed to load), a size in canvas
// units, nine alignments, word wrapping, vertical truncation, best fit and
// rich-text colour tags (<color=#RRGGBB[AA]>...</color>; <b> and <i> are
// accepted and drawn plain).
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
  ENGINE_OBJECT(Text, Graphic)
 public:
  std::string text;
  std::shared_ptr<Font> font;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  bool supportRichText = true;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  // The font drawn with: the set one, else the default (null when even the
  // default font is missing: the text then draws as a placeholder box).
  Font* activeFont() const;

  struct Char {
    uint32_t codepoint;
    Color color;
    bool hasColor;
  };
  struct Line {
    std::vector<Char> chars;
    std::vector<float> x;  // pen position of each char from the line start
    float width = 0;
  };
  // The characters after rich-text parsing.
  std::vector<Char> ParseChars() const;
  // Lines at `size` (units of the result) broken to fit `maxWidth` when
  // wrapping (negative: no limit).
  std::vector<Line> LayoutLines(float size, float maxWidth) const;
  // The size best fit picks for the current rect (fontSize without best fit).
  int EffectiveFontSize() const;

  void OnDraw(RenderContext& ctx, const UIDrawState& st) override;
  float preferredWidth() const override;
  float preferredHeight() const override;

  static void Reflect(TypeBuilder<Text>& t);
};

}  // namespace engine
