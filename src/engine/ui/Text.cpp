/*
 * Parses rich text into coloured characters, breaks them into lines and blends their glyphs into
 * the target. ParseChars feeds LayoutLines, which serves drawing, best fit and the preferred sizes
 * alike, so all of them break lines by the same rules. Sizes are in canvas units except in OnDraw,
 * which lays out again at the scaled pixel size. Nothing is cached here: each call works from the
 * current fields, so a changed field needs no invalidation.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Serialize.h"
#include "engine/ui/CanvasSpace.h"

namespace engine {

Font* Text::activeFont() const { return font ? font.get() : Font::Default().get(); }

namespace {
// Matches exact lower-case names and leaves out untouched when there is none. As in HTML, green is
// the half-bright one and lime the full one.
bool NamedColor(const std::string& name, Color& out) {
  static const std::pair<const char*, Color> names[] = {
      {"red", Color::red()},     {"green", Color(0, 0.5f, 0)}, {"blue", Color::blue()},
      {"white", Color::white()}, {"black", Color::black()},    {"yellow", Color(1, 1, 0)},
      {"grey", Color::gray()},   {"gray", Color::gray()},      {"orange", Color(1, 0.65f, 0)},
      {"lime", Color::green()},  {"cyan", Color(0, 1, 1)},     {"magenta", Color(1, 0, 1)}};
  for (auto& [n, c] : names)
    if (name == n) {
      out = c;
      return true;
    }
  return false;
}
}  // namespace

// Keeps open colours on a stack, so in <color=red>a<color=blue>b</color>c</color> the c is red
// again. A tag that isn't recognised, or a '<' with no '>' after it, is kept as literal text.
std::vector<Text::Char> Text::ParseChars() const {
  std::vector<Char> out;
  std::vector<Color> colors;
  size_t i = 0;
  while (i < text.size()) {
    if (supportRichText && text[i] == '<') {
      size_t end = text.find('>', i);
      if (end != std::string::npos) {
        std::string tag = text.substr(i + 1, end - i - 1);
        bool known = true;
        if (tag.rfind("color=", 0) == 0) {
          std::string v = tag.substr(6);
          // Accepts quoted values: "red" with its quotes becomes red.
          if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
          Color c;
          if (Color::TryParseHtml(v, c) || NamedColor(v, c)) colors.push_back(c);
          else known = false;
        } else if (tag == "/color") {
          // A closing tag without an opening one is dropped from the text and changes nothing.
          if (!colors.empty()) colors.pop_back();
        } else if (tag != "b" && tag != "/b" && tag != "i" && tag != "/i") {
          known = false;
        }
        if (known) {
          i = end + 1;
          continue;
        }
      }
    }
    uint32_t cp = DecodeUtf8(text, i);
    // Dropped so that a \r\n pair makes a single line break.
    if (cp == '\r') continue;
    out.push_back(Char{cp, colors.empty() ? Color::white() : colors.back(), !colors.empty()});
  }
  return out;
}

// Works in one pass, moving the last word down when a character doesn't fit. With characters 10
// wide and a limit of 40, "ab cd" overflows at d: c moves to a new line at 0, d follows at 10, and
// "ab" gets width 20. The result has at least one line, even for empty text.
std::vector<Text::Line> Text::LayoutLines(float size, float maxWidth) const {
  std::vector<Line> lines(1);
  Font* f = activeFont();
  if (!f) return lines;
  bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap && maxWidth >= 0;
  auto chars = ParseChars();
  float pen = 0;
  size_t lastBreak = 0;  // index in the current line after the last space
  for (const Char& c : chars) {
    Line* line = &lines.back();
    if (c.codepoint == '\n') {
      line->width = pen;
      lines.emplace_back();
      pen = 0;
      lastBreak = 0;
      continue;
    }
    float adv = f->Advance(c.codepoint, size);
    // A space never starts a new line; it hangs over the end. The check for an empty line leaves
    // at least one character on each wrapped line, however narrow the limit. With no space to
    // break at, the word itself is split.
    if (wrap && pen + adv > maxWidth + 0.01f && !line->chars.empty() && c.codepoint != ' ') {
      Line next;
      if (lastBreak > 0) {
        // Move the word after the last space down.
        next.chars.assign(line->chars.begin() + static_cast<long>(lastBreak), line->chars.end());
        line->chars.resize(lastBreak);
        line->x.resize(lastBreak);
      }
      // Trailing spaces do not count towards the width.
      while (!line->chars.empty() && line->chars.back().codepoint == ' ') {
        line->chars.pop_back();
        line->x.pop_back();
      }
      line->width = line->chars.empty() ? 0 : line->x.back() + f->Advance(line->chars.back().codepoint, size);
      // The moved characters still need positions counted from the new line's start.
      float p = 0;
      for (auto& nc : next.chars) {
        next.x.push_back(p);
        p += f->Advance(nc.codepoint, size);
      }
      lines.push_back(std::move(next));
      // push_back may reallocate the vector, which would leave the old pointer dangling.
      line = &lines.back();
      pen = p;
      lastBreak = 0;
    }
    line->chars.push_back(c);
    line->x.push_back(pen);
    pen += adv;
    if (c.codepoint == ' ') lastBreak = line->chars.size();
    line->width = pen;
  }
  // Final widths end at the last character that isn't a space, so trailing spaces don't shift
  // centred or right-aligned lines.
  for (auto& l : lines) {
    float w = 0;
    for (size_t k = 0; k < l.chars.size(); ++k)
      if (l.chars[k].codepoint != ' ') w = l.x[k] + f->Advance(l.chars[k].codepoint, size);
    l.width = w;
  }
  return lines;
}

namespace {
float LinesHeight(const Font& f, size_t n, float size, float spacing) {
  if (n == 0) return 0;
  // Spacing scales the distance between baselines, so a single line is unaffected. With ascent 12,
  // descent -3 and line height 16, three lines take 15 + 32 = 47.
  float lh = f.LineHeight(size) * spacing;
  return f.Ascent(size) - f.Descent(size) + lh * static_cast<float>(n - 1);
}
}  // namespace

int Text::EffectiveFontSize() const {
  Font* f = activeFont();
  if (!resizeTextForBestFit || !f) return fontSize;
  RectTransform* rt = rectTransform();
  if (!rt) return fontSize;
  Rect r = rt->rect();
  // Binary search for the largest size that fits, assuming smaller sizes fit too. From 10 to 40
  // with 18 the largest fit, it tries 25, 17, 21, 19 and 18. If none fits, the minimum is
  // returned. Each try is a full layout.
  int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize), best = lo;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    auto lines = LayoutLines(static_cast<float>(mid), r.width);
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    bool fits = LinesHeight(*f, lines.size(), static_cast<float>(mid), lineSpacing) <= r.height + 0.01f &&
                w <= r.width + 0.01f;
    if (fits) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

void Text::OnDraw(RenderContext& ctx, const UIDrawState& st) {
  Rect box = TransformedBounds(st.matrix, st.local);
  Font* f = activeFont();
  DrawOptions opt;
  opt.alpha = st.alpha;
  opt.clip = st.clip;
  Color base = drawColor();
  if (!f) {
    // No font at all: a visible box where the text would be.
    ctx.FillRect(box, Color(1, 0, 1, 0.5f * base.a), opt);
    return;
  }
  // Tested after the font, so a missing font shows its box even for empty text.
  if (text.empty()) return;
  float scale = st.scale > 0 ? st.scale : 1;
  // Font size 14 at scale 1.5 gives 21 pixels. Layout uses the rounded size, so the advances match
  // the glyphs fetched below.
  int px = std::max(1, static_cast<int>(std::lround(EffectiveFontSize() * scale)));
  float size = static_cast<float>(px);
  auto lines = LayoutLines(size, box.width);
  float lineH = f->LineHeight(size) * lineSpacing;
  float ascent = f->Ascent(size);
  if (verticalOverflow == VerticalWrapMode::Truncate) {
    // Counts the whole lines that fit, with half a pixel of tolerance; the rest are dropped from
    // the end, possibly leaving none.
    size_t fit = 0;
    while (fit < lines.size() && LinesHeight(*f, fit + 1, size, lineSpacing) <= box.height + 0.5f) ++fit;
    lines.resize(fit);
    if (lines.empty()) return;
  }
  float total = LinesHeight(*f, lines.size(), size, lineSpacing);
  int a = static_cast<int>(alignment);
  // Relies on the enum listing three columns per row: value 5 gives column 2 and row 1,
  // right-aligned and vertically centred. y grows upwards, so yMax is the top.
  int col = a % 3, row = a / 3;
  float top = row == 0 ? box.yMax() : row == 1 ? box.center().y + total / 2 : box.yMin() + total;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    // Each baseline is rounded from the same top, so rounding errors don't add up from line to
    // line.
    float baseline = std::round(top - ascent - lineH * static_cast<float>(li));
    float x0 = col == 0 ? box.xMin() : col == 1 ? box.center().x - line.width / 2 : box.xMax() - line.width;
    x0 = std::round(x0);
    for (size_t k = 0; k < line.chars.size(); ++k) {
      const Char& c = line.chars[k];
      if (c.codepoint == ' ') continue;
      const Font::Glyph& g = f->GetGlyph(c.codepoint, px);
      if (g.width <= 0 || g.height <= 0) continue;
      // A tag colour is multiplied by the base colour, so a half-transparent base also fades
      // tagged text.
      Color col32 = c.hasColor ? Color(c.color.r * base.r, c.color.g * base.g, c.color.b * base.b,
                                       c.color.a * base.a)
                               : base;
      int gx = static_cast<int>(std::lround(x0 + line.x[k])) + g.xoff;
      // The bitmap's lower edge: with yoff -10 and height 12 it lies 2 below the baseline.
      int gy = static_cast<int>(baseline) - g.yoff - g.height;
      ctx.BlendAlphaMask(gx, gy, g.width, g.height, g.coverage.data(), col32, opt);
    }
  }
}

float Text::preferredWidth() const {
  float w = 0;
  // The negative limit turns wrapping off, leaving just explicit line breaks. Best fit is ignored
  // here.
  for (auto& l : LayoutLines(static_cast<float>(fontSize), -1)) w = std::max(w, l.width);
  return std::ceil(w);
}

float Text::preferredHeight() const {
  Font* f = activeFont();
  if (!f) return 0;
  float width = -1;
  // The height depends on the current width, so the width must be settled before this is asked.
  // Empty text still counts as one line.
  if (RectTransform* rt = rectTransform()) width = rt->rect().width;
  auto lines = LayoutLines(static_cast<float>(fontSize), width);
  return std::ceil(LinesHeight(*f, lines.size(), static_cast<float>(fontSize), lineSpacing));
}

ENGINE_ENUM(HorizontalWrapMode, {HorizontalWrapMode::Wrap, "Wrap"}, {HorizontalWrapMode::Overflow, "Overflow"})
ENGINE_ENUM(VerticalWrapMode, {VerticalWrapMode::Truncate, "Truncate"}, {VerticalWrapMode::Overflow, "Overflow"})

void Text::Reflect(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("horizontalOverflow", &Text::horizontalOverflow)
      .Field("verticalOverflow", &Text::verticalOverflow)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("supportRichText", &Text::supportRichText)
      .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
      .Field("resizeTextMinSize", &Text::resizeTextMinSize)
      .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

ENGINE_REGISTER(Text)

}  // namespace engine
