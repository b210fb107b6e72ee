#pragma once
// Checks an enum's ENGINE_ENUM table against the texts it must give: the
// table holds exactly the listed values, each value gives its text and each
// text reads back to its value, and a text that names no value reads nothing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"

template <engine::NamedEnum E>
void ExpectEnumTexts(const char* family, const std::vector<std::pair<E, std::string>>& expected,
                     const std::string& unknownText) {
  SCOPED_TRACE(family);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(engine::EnumNames<E>().size(), expected.size());
  for (const auto& [value, text] : expected) {
    EXPECT_EQ(engine::EnumName(value), text) << "value " << static_cast<long long>(value);
    E back = value == expected.front().first ? expected.back().first : expected.front().first;
    EXPECT_TRUE(engine::EnumFromName(text, back)) << text;
    EXPECT_EQ(back, value) << text;
  }
  E untouched = expected.front().first;
  EXPECT_FALSE(engine::EnumFromName(unknownText, untouched)) << unknownText;
  EXPECT_EQ(untouched, expected.front().first);
}
