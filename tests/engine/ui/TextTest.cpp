// Text parsing and line breaking.
#include "UiFixture.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

class TextTest : public UiTest {
 protected:
  // Every call builds a new canvas, and the text sits in a box of the given size at the screen
  // centre.
  Text* MakeText(const std::string& s, Vector2 size = {100, 40}) {
    GameObject* canvas = MakeCanvas();
    auto* t = MakeRect("T", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size)->AddComponent<Text>();
    t->text = s;
    return t;
  }
  // Gives one output character per parsed character, with '?' for anything outside ASCII, so
  // lengths still match.
  static std::string Plain(const std::vector<Text::Char>& cs) {
    std::string out;
    for (auto& c : cs) out += c.codepoint < 128 ? static_cast<char>(c.codepoint) : '?';
    return out;
  }
};

TEST_F(TextTest, RichTextTags) {
  // Unknown tags and bad colours stay as literal text, but a closing colour tag is removed even
  // when its opening tag was rejected, as in the "#zz" case. With rich text off nothing is parsed.
  struct Case {
    const char* in;
    bool rich;
    const char* plain;
    int coloured;  // characters with a tag colour
  } cases[] = {
      {"a<color=#FF0000>bc</color>d", true, "abcd", 2},
      {"<color=red>x</color>", true, "x", 1},
      {"<b>bold</b> <i>it</i>", true, "bold it", 0},
      {"1 < 2 and <unknown>", true, "1 < 2 and <unknown>", 0},
      {"<color=#zz>x</color>", true, "<color=#zz>x", 0},
      {"a<color=#FF0000>b", false, "a<color=#FF0000>b", 0},
      {"<color=#00FF0080><color=red>r</color>g</color>", true, "rg", 2},
  };
  Text* t = MakeText("");
  for (auto& c : cases) {
    SCOPED_TRACE(c.in);
    t->text = c.in;
    t->supportRichText = c.rich;
    auto chars = t->ParseChars();
    EXPECT_EQ(Plain(chars), c.plain);
    int coloured = 0;
    for (auto& ch : chars) coloured += ch.hasColor;
    EXPECT_EQ(coloured, c.coloured);
  }
  t->text = "<color=#00FF0080><color=red>r</color>g</color>";
  t->supportRichText = true;
  auto chars = t->ParseChars();
  // The inner tag wins while it is open, and closing it brings the outer colour back: 'g' has
  // alpha 0x80, which is 128 / 255 or about 0.5.
  EXPECT_EQ(chars[0].color, Color::red());
  EXPECT_NEAR(chars[1].color.a, 128 / 255.f, 1e-3f);
}

TEST_F(TextTest, WrapsAtSpacesKeepsNewlinesAndOverflowsWhenAsked) {
  Text* t = MakeText("one two three four");
  float space = t->activeFont()->Advance(' ', 20);
  // Built from the font's own advances, so the test is not tied to fixed pixel widths.
  float w = t->activeFont()->Advance('o', 20) * 3 + t->activeFont()->Advance('n', 20) * 3 + space * 2;
  auto lines = t->LayoutLines(20, w);
  ASSERT_GE(lines.size(), 2u);
  for (auto& l : lines) {
    EXPECT_LE(l.width, w + 0.01f);
    // The space at a break must not start the next line.
    EXPECT_NE(l.chars.front().codepoint, static_cast<uint32_t>(' '));
  }
  t->text = "a\nb\n\nc";
  // The empty line between the two newlines counts: a, b, nothing, c.
  EXPECT_EQ(t->LayoutLines(20, 1000).size(), 4u);
  t->text = "one two three four";
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(t->LayoutLines(20, w).size(), 1u);
}

TEST_F(TextTest, PreferredSizeAndBestFit) {
  Text* t = MakeText("Hello", {300, 100});
  t->fontSize = 20;
  float w20 = t->preferredWidth();
  t->fontSize = 40;
  EXPECT_NEAR(t->preferredWidth(), w20 * 2, 2);
  EXPECT_GT(t->preferredHeight(), 40);

  // Best fit: the largest size whose lines fit the rect.
  t->rectTransform()->SetSizeDelta({60, 100});
  t->horizontalOverflow = HorizontalWrapMode::Overflow;  // one line that must fit the width
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 4;
  t->resizeTextMaxSize = 80;
  int size = t->EffectiveFontSize();
  // Checks the width only, which works because "Hello" reaches 60 units across long before its
  // line is 100 high.
  auto fits = [&](int s) {
    auto lines = t->LayoutLines(static_cast<float>(s), 60);
    return lines[0].width <= 60;
  };
  EXPECT_TRUE(fits(size));
  // Failing one size up proves that the result is the largest fit and not merely one that fits.
  EXPECT_FALSE(fits(size + 1));
}

}  // namespace
}  // namespace uitest
