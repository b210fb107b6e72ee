/*
 * Declares two enums with their name tables using only the light header, then includes Serialize.h
 * and checks that name lookup and the reflection reader agree on those tables. The order of the
 * includes is part of the test and must not be sorted.
 */
#include <gtest/gtest.h>

// The light header first: its table macro must agree with the one that
// Serialize.h defines again below.
#include "engine/core/EnumNames.h"

namespace probe {
// The gap before 5 leaves 3 as an unnamed value, and Gone_ differs from its text so that the tests
// can tell the two apart.
enum class Mood { Calm = 0, Busy = 1, Gone_ = 5 };
ENGINE_ENUM(Mood, {Mood::Calm, "calm"}, {Mood::Busy, "busy"}, {Mood::Gone_, "gone"})

struct Holder {
  enum class Side { Left, Right };
};
ENGINE_ENUM(Holder::Side, {Holder::Side::Left, "Left"}, {Holder::Side::Right, "Right"})
}  // namespace probe

#include "engine/core/Serialize.h"

namespace {

using probe::Holder;
using probe::Mood;

TEST(EnumNamesTest, EveryValueHasItsTextAndReadsBack) {
  const std::pair<Mood, const char*> cases[] = {{Mood::Calm, "calm"}, {Mood::Busy, "busy"}, {Mood::Gone_, "gone"}};
  for (auto& [value, text] : cases) {
    EXPECT_STREQ(engine::EnumName(value), text);
    // Starts from a different value, so a lookup that returned true without writing would fail.
    Mood back = value == Mood::Calm ? Mood::Busy : Mood::Calm;
    EXPECT_TRUE(engine::EnumFromName(text, back)) << text;
    EXPECT_EQ(back, value) << text;
  }
  EXPECT_STREQ(engine::EnumName(Holder::Side::Right), "Right");  // an enum inside a class
  EXPECT_EQ(engine::EnumNames<Mood>().size(), 3u);
}

TEST(EnumNamesTest, UnknownValuesAndTexts) {
  EXPECT_STREQ(engine::EnumName(static_cast<Mood>(3)), "");
  EXPECT_STREQ(engine::EnumName(static_cast<Mood>(3), "?"), "?");
  // Matching is exact: case, a trailing space and the enumerator's own spelling each make a text
  // unknown.
  for (const char* text : {"", "Calm", "calm ", "gone_", "Gone_", "left"}) {
    Mood m = Mood::Busy;
    EXPECT_FALSE(engine::EnumFromName(text, m)) << text;
    EXPECT_EQ(m, Mood::Busy) << text;  // untouched
  }
  Holder::Side s = Holder::Side::Left;
  EXPECT_FALSE(engine::EnumFromName("left", s));
  EXPECT_EQ(s, Holder::Side::Left);
}

// Templates read and write the enum through the very same table.
TEST(EnumNamesTest, TheReflectionReaderUsesTheSameTable) {
  engine::LoadContext ctx;
  ctx.file = "Probe.json";
  Mood m = Mood::Calm;
  engine::FieldTraits<Mood>::Read(m, engine::Json("gone"), ctx);
  EXPECT_EQ(m, Mood::Gone_);
  EXPECT_EQ(engine::FieldTraits<Mood>::Write(Mood::Busy), engine::Json("busy"));
  try {
    engine::FieldTraits<Mood>::Read(m, engine::Json("Gone_"), ctx);
    // Reached only if Read does not throw.
    ADD_FAILURE() << "an unknown text was read";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("one of: calm, busy, gone"), std::string::npos) << e.what();
  }
}

}  // namespace
