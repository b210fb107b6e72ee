// The checks that keep outside text from naming anything it should not: the
// remote level data's address, the bundle id that names its cache folder, the
// entry names inside a bundle and the published checksum.
#include <gtest/gtest.h>

#include <string>

#include "sdk/core/LevelDataBundle.h"

namespace {

// One row of the tables below: the text given to a check and whether the check must accept it.
struct NameCase {
  std::string text;
  bool want;
};

// The name is judged one path step at a time. A step that is exactly "." or ".." is refused while
// "..." passes, and an empty step is refused except after a final slash, which marks a folder.
// Backslashes, drive letters and control characters fail wherever they stand.
TEST(BundleNames, EntryNamesMustStayInsideTheBundle) {
  const NameCase rows[] = {
      {"Levels/level_25.json", true},
      {"notes.txt", true},
      {"Levels/", true},  // a folder entry
      {"...", true},      // an ordinary file name, not a step up
      {"", false},
      {"../evil.json", false},
      {"Levels/../../evil.json", false},
      {"Levels/..", false},
      {"./level.json", false},
      {"Levels/./level.json", false},
      {"/etc/passwd", false},
      {"C:evil.json", false},
      {"c:/evil.json", false},
      {"Levels\\..\\evil.json", false},
      {"Levels//level.json", false},
      {"Levels/le\nvel.json", false},
      {std::string("Levels/le\x7fvel.json"), false},
  };
  // The text is printed with a failure because the rows share this one line.
  for (const auto& r : rows) EXPECT_EQ(sdk::LevelDataBundle::IsSafeEntryName(r.text), r.want) << r.text;
}

// The id becomes a folder name, so it has to be a single step of at most 128 characters; 129 is
// the first length refused. Percent signs, spaces and question marks are refused as well, so
// nothing in an id is left to be decoded later.
TEST(BundleNames, ABundleIdIsAPlainFileName) {
  const NameCase rows[] = {
      {"pack_2_25_40", true},
      {"Pack-AllLevel.v2", true},
      {std::string(128, 'a'), true},
      {std::string(129, 'a'), false},
      {"", false},
      {".", false},
      {"..", false},
      {"a/b", false},
      {"..%2Fpack_2_25_40", false},
      {"pack 2_25_40", false},
      {"pack_2_25_40?alt=media", false},
  };
  for (const auto& r : rows) EXPECT_EQ(sdk::LevelDataCache::IsValidName(r.text), r.want) << r.text;
}

// The scheme is compared without regard to case, the host may not be empty, and a space or
// backslash spoils the whole address, even in front of the scheme.
TEST(BundleNames, OnlyHttpAndHttpsAddressesWithAHost) {
  const NameCase rows[] = {
      {"https://cdn.test/levels/pack_2_25_40", true},
      {"http://127.0.0.1:8080/pack_2_25_40", true},
      {"HTTPS://CDN.test/pack_2_25_40", true},
      {"ftp://cdn.test/pack_2_25_40", false},
      {"file:///tmp/pack_2_25_40", false},
      {"javascript:alert(1)", false},
      {"cdn.test/pack_2_25_40", false},
      {"https://", false},
      {"https:///pack_2_25_40", false},
      {" https://cdn.test/pack_2_25_40", false},
      {"https://cdn test/pack_2_25_40", false},
      {"https://cdn.test\\@evil/pack_2_25_40", false},
  };
  for (const auto& r : rows) EXPECT_EQ(sdk::IsHttpUrl(r.text), r.want) << r.text;
}

// The digest is the first word of the text; leading white space and a file name after it are
// ignored. It must be exactly 64 hex digits and comes back in lower case, and empty text means
// refused.
TEST(BundleNames, APublishedChecksumIsOneSha256Digest) {
  const std::string digest(64, 'a');
  const struct {
    std::string text, want;
  } rows[] = {
      {digest + "  pack_2_25_40\n", digest},
      {"\n  " + digest, digest},
      {std::string(64, 'F'), std::string(64, 'f')},
      {std::string(63, 'a'), ""},
      {std::string(65, 'a'), ""},
      {std::string(64, 'g'), ""},
      {"", ""},
      {"   \n", ""},
  };
  for (const auto& r : rows) EXPECT_EQ(sdk::ParseChecksum(r.text), r.want) << r.text;
}

}  // namespace
