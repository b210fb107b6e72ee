/*
 * Runs the engine's file and JSON text helpers against real files in the fixture's data folder. A
 * typical test plants something awkward on disk (a folder, a pipe, a symbolic link, an earlier
 * copy), calls one helper, then inspects the folder through the standard library and not through
 * the helper's own report. Failures are judged on two things: what was there before is untouched,
 * and the reason handed back names the file or the cause. The JSON tests work in memory only.
 */
#include "engine/core/FileIO.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class FileIOTest : public testsupport::WorldTest {
 protected:
  std::string P(const std::string& name) { return (dataDir / name).string(); }
  // Reads through a plain stream and not ReadFile, so checks on what a write left behind don't
  // depend on the code under test. A file that cannot be opened gives an empty string, just like
  // an empty file.
  static std::string Slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(FileIOTest, ReadFileSaysWhyItCannotRead) {
  fs::create_directories(dataDir / "dir");
  // A blocking open of a pipe for reading waits until a writer comes, and none does here, so
  // ReadFile has to refuse it without such a wait.
  ASSERT_EQ(::mkfifo(P("pipe").c_str(), 0600), 0);
  struct Case {
    std::string file, why;
  } cases[] = {{P("missing.txt"), "not found"},
               {P("dir"), "is a directory"},
               {"/dev/null", "is not a regular file"},
               {P("pipe"), "is not a regular file"}};  // must not block
  for (auto& c : cases) {
    // The marker text shows that a failed read leaves the caller's string alone instead of
    // clearing it.
    std::string out = "untouched", why;
    EXPECT_FALSE(ReadFile(c.file, out, &why)) << c.file;
    EXPECT_EQ(why, c.why) << c.file;
    EXPECT_EQ(out, "untouched");
  }
  // The explicit length 3 keeps the zero byte and the "y" after it; built from the literal alone
  // the string would end after "x".
  std::ofstream(P("a.bin"), std::ios::binary) << std::string("x\0y", 3);
  std::string out;
  ASSERT_TRUE(ReadFile(P("a.bin"), out));
  EXPECT_EQ(out, std::string("x\0y", 3));
}

TEST_F(FileIOTest, AtomicWriteReplacesAPlantedLinkInsteadOfWritingThroughIt) {
  fs::create_directories(dataDir / "outside");
  std::string victim = P("outside/victim.txt");
  std::ofstream(victim) << "precious";
  // The target name is itself a link. Writing through it would change the victim, while replacing
  // the directory entry removes the link and leaves the victim as it was.
  fs::create_symlink(victim, P("store.json"));
  // The old fixed temporary names, planted too.
  fs::create_symlink(victim, P("store.json.tmp"));
  fs::create_symlink(victim, P("store.json.tmp" + std::to_string(::getpid())));
  std::string why;
  ASSERT_TRUE(WriteFileAtomic(P("store.json"), "new", &why)) << why;
  EXPECT_EQ(Slurp(victim), "precious");
  EXPECT_FALSE(fs::is_symlink(P("store.json")));
  EXPECT_EQ(Slurp(P("store.json")), "new");
  int temps = 0;
  // The prefix ends in a dash, so the two links planted above are not counted.
  for (auto& e : fs::directory_iterator(dataDir))
    if (e.path().filename().string().rfind("store.json.tmp-", 0) == 0) ++temps;
  EXPECT_EQ(temps, 0) << "no temporary file is left behind";
}

TEST_F(FileIOTest, AtomicWriteFailureLeavesTheFileAndSaysWhy) {
  std::ofstream(P("f.txt")) << "old";
  fs::create_directories(dataDir / "f.txt.d");
  std::string why;
  // A directory cannot be replaced by a file.
  EXPECT_FALSE(WriteFileAtomic(P("f.txt.d"), "x", &why));
  EXPECT_NE(why.find("f.txt.d"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(P("f.txt.d")));
}

TEST_F(FileIOTest, SetAsideNeverReplacesAnEarlierCopy) {
  std::set<std::string> names;
  for (int i = 0; i < 3; ++i) {
    // Each round writes the file anew, because the round before moved it away. The number in the
    // text tells the copies apart.
    std::ofstream(P("db")) << "copy " << i;
    std::string why, aside = SetAsideFile(P("db"), "damaged", &why);
    ASSERT_FALSE(aside.empty()) << why;
    EXPECT_FALSE(fs::exists(P("db")));
    EXPECT_EQ(Slurp(aside), "copy " + std::to_string(i));
    EXPECT_EQ(aside.rfind(P("db.damaged-"), 0), 0u) << aside;
    // A repeated name would collapse in the set and bring its size below 3.
    names.insert(aside);
  }
  EXPECT_EQ(names.size(), 3u) << "three set-asides within one second keep three files";
  for (auto& n : names) EXPECT_TRUE(fs::exists(n));
}

TEST_F(FileIOTest, CopyAsideKeepsTheOriginal) {
  std::ofstream(P("prefs")) << "abc";
  // The original stays in place, so the second call meets the same source and the same reason and
  // must still find a new name.
  std::string a = CopyAsideFile(P("prefs"), "unreadable"), b = CopyAsideFile(P("prefs"), "unreadable");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(Slurp(P("prefs")), "abc");
  EXPECT_EQ(Slurp(a), "abc");
  std::string why;
  // Failure is told by an empty name, with the path in the reason.
  EXPECT_EQ(SetAsideFile(P("missing"), "damaged", &why), "");
  EXPECT_NE(why.find("missing"), std::string::npos);
}

TEST_F(FileIOTest, ParsingRefusesDeepTextsAndNeverQuotesTheText) {
  // Depth counts open brackets outside strings: 64 levels pass, 65 fail even if the text never
  // closes them, and brackets inside a string value add nothing. inError is looked at only where
  // ok is false.
  struct Case {
    std::string text;
    bool ok;
    std::string inError;
  } cases[] = {
      {std::string(300000, '[') + std::string(300000, ']'), false, "deeper than 64"},
      {std::string(64, '[') + std::string(64, ']'), true, ""},
      {std::string(65, '{'), false, "deeper than 64"},
      {R"({"key": "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})", true, ""},
      {R"({"mediation_key": "SECRET-KEY-123", oops})", false, "at byte"},
  };
  for (auto& c : cases) {
    nlohmann::json j;
    std::string error;
    // Only 80 characters are printed, since the first text is 600,000 long.
    EXPECT_EQ(ParseJsonText(c.text, "vendor.json", j, error), c.ok) << c.text.substr(0, 80);
    if (c.ok) continue;
    EXPECT_NE(error.find("vendor.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.inError), std::string::npos) << error;
    EXPECT_EQ(error.find("SECRET"), std::string::npos) << error;
    EXPECT_LT(error.size(), 200u);
  }
}

TEST_F(FileIOTest, DumpReplacesInvalidUtf8) {
  // Neither byte is valid UTF-8 where it stands, and the library's default dump throws on such
  // text. Each bad byte becomes U+FFFD, the bytes EF BF BD.
  nlohmann::json j = {{"title", std::string("caf\xe9 \xff!")}};
  std::string text;
  ASSERT_NO_THROW(text = DumpJsonText(j));
  nlohmann::json back = nlohmann::json::parse(text);
  EXPECT_EQ(back["title"].get<std::string>(), "caf\xef\xbf\xbd \xef\xbf\xbd!");
  // An ordered object keeps insertion order, so "b" comes out before "a". The lone lead byte at
  // the end of the string is replaced as well.
  nlohmann::ordered_json o = {{"b", 1}, {"a", std::string("\xc3")}};
  EXPECT_EQ(DumpJsonText(o), "{\"b\":1,\"a\":\"\xef\xbf\xbd\"}");
}

}  // namespace
