// The foundation's named values: log colours and the banner positions of the
// build configuration, and how the configuration reads the positions.
#include "FoundationFixture.h"
#include "foundation/utils/SimpleLog.h"
#include "support/EnumTexts.h"

using namespace game;

namespace {

// Pins the exact texts of the log colours and banner positions, then shows where the banner texts
// matter: the build configuration finds the enumerator by that text. The first test needs no
// fixture. The second writes a new configuration asset for each case, drops the shared instance
// and reads the position back together with the logged errors.
TEST(FoundationNamesTest, EveryNameHasItsText) {
  ExpectEnumTexts<Colors>(
      "Colors",
      {{Colors::aqua, "aqua"}, {Colors::black, "black"}, {Colors::blue, "blue"}, {Colors::brown, "brown"},
       {Colors::cyan, "cyan"}, {Colors::darkblue, "darkblue"}, {Colors::fuchsia, "fuchsia"}, {Colors::green, "green"},
       {Colors::grey, "grey"}, {Colors::lightblue, "lightblue"}, {Colors::lime, "lime"}, {Colors::magenta, "magenta"},
       {Colors::maroon, "maroon"}, {Colors::navy, "navy"}, {Colors::olive, "olive"}, {Colors::purple, "purple"},
       {Colors::red, "red"}, {Colors::silver, "silver"}, {Colors::teal, "teal"}, {Colors::white, "white"},
       {Colors::yellow, "yellow"}},
      "gray");
  ExpectEnumTexts<AdBannerPosition>(
      "AdBannerPosition",
      {{AdBannerPosition::Top, "Top"}, {AdBannerPosition::Bottom, "Bottom"}},
      "top");
}

TEST_F(FoundationTest, BannerPositionsAreReadByName) {
  struct Case {
    const char* value;  // the field's JSON value; nullptr: the field is absent
    AdBannerPosition expected;
    bool error;
  } cases[] = {
      {R"("Top")", AdBannerPosition::Top, false},      {R"("Bottom")", AdBannerPosition::Bottom, false},
      {R"("")", AdBannerPosition::Bottom, false},      {nullptr, AdBannerPosition::Bottom, false},
      {R"("top")", AdBannerPosition::Bottom, true},    {R"("Middle")", AdBannerPosition::Bottom, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(absent)");
    std::string text = R"({"CONFIG_VERSION": 1)";
    // An absent field and an empty text are separate cases; both must give Bottom without an
    // error.
    if (c.value) text += std::string(R"(, "m_BannerPosition": )") + c.value;
    WriteAsset("BuildConfigs.json", text + "}");
    // Dropped after the asset is written, so that the next access builds the configuration from
    // this case's text.
    BuildConfigs::ResetInstance();
    log.Clear();
    auto b = BuildConfigs::NullableInstance();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->m_BannerPosition, c.expected);
    // No case writes this field, so it must stay Bottom even when the other one reads Top.
    EXPECT_EQ(b->m_MRECBannerPosition, AdBannerPosition::Bottom);
    // Names match by exact case: "top" falls back to Bottom and logs one error.
    EXPECT_EQ(log.Count(engine::LogType::Error, "field \"m_BannerPosition\" must be Top or Bottom"), c.error ? 1 : 0);
  }
}

}  // namespace
