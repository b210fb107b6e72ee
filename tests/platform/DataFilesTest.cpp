// The files the stand-ins keep in the data folder (install ids, scheduled
// notifications, the vendor-event log) when they are damaged, unreadable,
// planted, out of range or given text that is not UTF-8.
#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>

#include "FilePermissions.h"
#include "PlatformFixture.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "platform/Files.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The result of ReadFile is not looked at, so a failed read shows up in the tests as a text that
// differs from the expected one.
std::string Slurp(const fs::path& p) {
  std::string text;
  engine::ReadFile(p.string(), text);
  return text;
}

// The copies set aside beside `file`.
std::vector<fs::path> CopiesOf(const fs::path& file) {
  // Matches on the prefix, such as "vendor-ids.json.damaged-", whatever follows it, and so leaves
  // out the file itself. Directory order is unspecified, so callers must not take the last entry
  // for the newest.
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(file.parent_path()))
    if (e.path().filename().string().rfind(file.filename().string() + ".damaged-", 0) == 0) out.push_back(e.path());
  return out;
}

// Deep(2) gives "[[]]": balanced brackets, so the text is well-formed and can be refused for its
// depth alone. Many thousands of levels may exhaust the stack of a parser that recurses once per
// level.
std::string Deep(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Stands inside the damaged file's text, so finding it in the log would mean an error message had
// quoted the file's content.
const char* kSecret = "SECRETTOKENPART";

// Ways a kept file can be unusable.
struct UnusableFile {
  // Becomes part of the generated test name, so it must consist of letters and digits.
  const char* name;
  std::string text;  // the file's text (unless `directory`)
  bool directory;    // a folder stands at the file's name
  bool unreadable;   // the file may not be read
  // A piece of the expected error, not the full message.
  const char* problem;
};
void PrintTo(const UnusableFile& c, std::ostream* os) { *os << c.name; }

// Each text isolates one cause. The first breaks off inside a string, the array is valid JSON of
// the wrong kind, and the last is a valid object that fails only because its permissions forbid
// reading.
const UnusableFile kUnusable[] = {
    {"damaged", std::string(R"({"messaging_token": "0123456789abcdef)") + kSecret, false, false,
     "not valid JSON (at byte"},
    {"deep", Deep(300000), false, false, "nested deeper than 64"},
    {"notAnObject", "[1, 2]", false, false, "is not a JSON object"},
    {"directory", "", true, false, "cannot be read (is a directory)"},
    {"unreadable", R"({"messaging_token": "kept"})", false, true, "cannot be read (Permission denied)"},
};

class UnusableFileTest : public PlatformTest, public ::testing::WithParamInterface<UnusableFile> {
 protected:
  // Makes the file; false when its permissions cannot be enforced here.
  bool Make(const fs::path& file, FilePermissions& perms) {
    const auto& c = GetParam();
    if (c.directory) {
      // The inner folder makes the directory non-empty and gives ExpectCopies something to
      // recognise it by after the move.
      fs::create_directories(file / "inside");
      return true;
    }
    Write(file, c.text);
    // `perms` belongs to the caller because the denial ends when it is destroyed, and it has to
    // last through the calls under test.
    return !c.unreadable || perms.Deny(file, R_OK);
  }
  // The error names the file and the problem, once, and quotes nothing.
  void ExpectOneError(const engine::LogCapture& log, const fs::path& file) {
    // The three counts of 1 belong together: with a single error in the log, the path and the
    // problem must both stand in that same line.
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, file.string()), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, GetParam().problem), 1);
    EXPECT_FALSE(log.Contains(kSecret));
  }
  // After the n-th damaged file, n copies are kept, the newest as it was.
  void ExpectCopies(const fs::path& file, size_t n) {
    auto copies = CopiesOf(file);
    ASSERT_EQ(copies.size(), n) << "every damaged file keeps a copy of its own";
    size_t asItWas = 0;
    for (auto& c : copies) {
      // A moved file keeps its mode, and FilePermissions restores only the original path. The copy
      // of the unreadable file therefore still needs its read bit before it can be compared.
      fs::permissions(c, fs::perms::owner_read, fs::perm_options::add);
      // Adds 1 for a copy that matches. Since the total must equal n, the earlier copies have to
      // be intact too, not just the newest.
      asItWas += GetParam().directory ? fs::is_directory(c / "inside") : Slurp(c) == GetParam().text;
    }
    EXPECT_EQ(asItWas, n);
  }
};

TEST_P(UnusableFileTest, InstallIdsFileIsSetAsideUnderANameOfItsOwnAndNewIdsAreSaved) {
  fs::path file = m_Dir / "vendor-ids.json";
  // The second round damages the file again to show that the new copy does not replace the first.
  // The round number is also the number of copies expected.
  for (size_t round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    // By the second round a regular file with the saved ids stands here, and create_directories
    // could not build a folder over it. In the first round there is nothing to remove, which is no
    // error.
    if (GetParam().directory) fs::remove(file);
    engine::LogCapture log;
    std::string id, again;
    {
      // Ends with the inner block, so the file checks below run with normal access again.
      FilePermissions perms;
      if (!Make(file, perms)) GTEST_SKIP() << "file permissions are not enforced here";
      id = InstallId("messaging_token", 64);
      // A second request right after the failure must give the same id and, as the error count
      // shows, report nothing more.
      again = InstallId("messaging_token", 64);
    }
    EXPECT_EQ(id.size(), 64u);
    EXPECT_EQ(again, id);
    ExpectOneError(log, file);
    ExpectCopies(file, round);
    nlohmann::json saved;
    std::string why;
    ASSERT_TRUE(engine::ParseJsonText(Slurp(file), file.string(), saved, why)) << why;
    // Proves that the id handed out is the one on disk, so a later run would get it again.
    EXPECT_EQ(saved.value("messaging_token", ""), id);
  }
}

TEST_P(UnusableFileTest, NotificationsFileIsSetAsideUnderANameOfItsOwnAndTheCentreStartsEmpty) {
  fs::path file = AndroidNotificationCenter::Path();
  for (size_t round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    if (GetParam().directory) fs::remove(file);
    engine::LogCapture log;
    {
      FilePermissions perms;
      if (!Make(file, perms)) GTEST_SKIP() << "file permissions are not enforced here";
      // Drops what the centre holds in memory, so the next call has to read the file just made.
      AndroidNotificationCenter::Reset();
      EXPECT_TRUE(AndroidNotificationCenter::Notifications().empty());
      AndroidNotificationCenter::RegisterNotificationChannel({"c", "Channel", "d", 3});
      EXPECT_GT(AndroidNotificationCenter::SendNotification({"New", "t", engine::Time::Now()}, "c"), 0);
    }
    ExpectOneError(log, file);
    ExpectCopies(file, round);
    // Reads back what SendNotification saved. One entry titled "New" shows that the replacement
    // file is valid and that nothing of the damaged one came along.
    AndroidNotificationCenter::Reset();
    ASSERT_EQ(AndroidNotificationCenter::Notifications().size(), 1u);
    EXPECT_EQ(AndroidNotificationCenter::Notifications()[0].notification.Title, "New");
    // Counted again after the reload: the file the centre wrote itself must load without a second
    // error.
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableFileTest, ::testing::ValuesIn(kUnusable),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that can be neither read nor moved aside stays exactly as it is.
TEST_F(PlatformTest, UnreadableFilesThatCannotBeMovedAreNeverOverwritten) {
  const std::string ids = R"({"messaging_token": "kept"})", notes = R"({"nextId": 7})";
  fs::path idsFile = m_Dir / "vendor-ids.json", notesFile = AndroidNotificationCenter::Path();
  Write(idsFile, ids);
  Write(notesFile, notes);
  engine::LogCapture log;
  {
    FilePermissions perms;
    // The files cannot be read, and without write access to the folder they cannot be renamed
    // either. If one denial fails the test skips, and the destructor undoes those already made.
    if (!perms.Deny(idsFile, R_OK) || !perms.Deny(notesFile, R_OK) || !perms.Deny(m_Dir, W_OK))
      GTEST_SKIP() << "file permissions are not enforced here";
    ForgetInstallId("messaging_token");  // nothing to forget yet
    std::string token = InstallId("messaging_token", 64);
    EXPECT_EQ(InstallId("messaging_token", 64), token) << "ids stay the same for the run";
    ForgetInstallId("messaging_token");
    // Forgetting works in memory although the file cannot be updated: a new id is made instead of
    // the old one coming back.
    EXPECT_NE(InstallId("messaging_token", 64), token);

    AndroidNotificationCenter::RegisterNotificationChannel({"c", "Channel", "d", 3});
    int id = AndroidNotificationCenter::SendNotification({"Kept in memory", "t", engine::Time::Now()}, "c");
    EXPECT_GT(id, 0);
    EXPECT_EQ(AndroidNotificationCenter::Notifications().size(), 1u);
    // One more change to the notifications, after the channel and the send, that must leave the
    // file alone and log nothing further.
    AndroidNotificationCenter::CancelAllNotifications();
  }
  EXPECT_EQ(log.Count(engine::LogType::Error), 2) << "one error per file, none per save";
  EXPECT_EQ(log.Count(engine::LogType::Error, idsFile.string() + " cannot be read (Permission denied)"), 1);
  EXPECT_EQ(log.Count(engine::LogType::Error, notesFile.string() + " cannot be read (Permission denied)"), 1);
  EXPECT_EQ(log.Count(engine::LogType::Error, "kept as it is"), 2);
  // Compared after the permissions are back, since Slurp could not read the files before.
  EXPECT_EQ(Slurp(idsFile), ids);
  EXPECT_EQ(Slurp(notesFile), notes);
  EXPECT_TRUE(CopiesOf(idsFile).empty());
  EXPECT_TRUE(CopiesOf(notesFile).empty());
}

// One bad entry of the notifications file: reported with the file and the
// entry, dropped; the rest is kept, and so is a copy of the file as it was.
struct BadEntry {
  const char* name;
  const char* list;   // "channels", "notifications", or "" for nextId
  std::string value;  // JSON text of the entry
  const char* entry;  // as the error names it
  const char* problem;
};
void PrintTo(const BadEntry& c, std::ostream* os) { *os << c.name; }
class BadNotificationEntryTest : public PlatformTest, public ::testing::WithParamInterface<BadEntry> {};

// The arguments are pasted in as raw JSON, so a case can pass numbers too large for an int or a
// title of the wrong type. A text must bring its own quotes: R"("x")" gives "x", while 5 gives a
// number.
std::string Note(const std::string& id, const std::string& fireTime, const std::string& title = R"("x")") {
  return R"({"id": )" + id + R"(, "channel": "c", "title": )" + title + R"(, "text": "t", "fireTime": )" + fireTime +
         "}";
}

TEST_P(BadNotificationEntryTest, IsReportedAndDroppedTheRestKept) {
  const auto& c = GetParam();
  auto file = nlohmann::json::parse(R"({"nextId": 5, "notifications": [],
      "channels": [{"id": "c", "name": "Channel", "description": "d", "importance": 3}]})");
  // Takes index 0, so the bad entry added next is notifications[1], as the expected errors name
  // it. The channel list likewise already holds one good entry.
  file["notifications"].push_back(nlohmann::json::parse(Note("2", "1767225600", R"("Kept")")));
  // An empty `list` means that the bad value replaces nextId itself instead of joining an array.
  if (*c.list) file[c.list].push_back(nlohmann::json::parse(c.value));
  else file["nextId"] = nlohmann::json::parse(c.value);
  // Kept to compare with the copy set aside, which must match byte for byte and not merely hold
  // the same data.
  std::string text = file.dump(2);
  Write(AndroidNotificationCenter::Path(), text);
  engine::LogCapture log;
  auto list = AndroidNotificationCenter::Notifications();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].id, 2);
  EXPECT_EQ(list[0].notification.Title, "Kept");
  EXPECT_EQ(std::chrono::system_clock::to_time_t(list[0].notification.FireTime), 1767225600);
  ASSERT_EQ(AndroidNotificationCenter::Channels().size(), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Error), 1);
  std::string line;
  for (auto& l : log.lines())
    if (l.type == engine::LogType::Error) line = l.message;
  EXPECT_NE(line.find(AndroidNotificationCenter::Path()), std::string::npos) << line;
  EXPECT_NE(line.find(c.entry), std::string::npos) << line;
  EXPECT_NE(line.find(c.problem), std::string::npos) << line;
  auto copies = CopiesOf(AndroidNotificationCenter::Path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(Slurp(copies[0]), text);
  // The error also tells where the copy went, so the dropped entry can be found again.
  EXPECT_NE(line.find(copies[0].string()), std::string::npos) << line;
  // Ids the centre chooses stay clear of the kept one.
  int id = AndroidNotificationCenter::SendNotification({"Next", "t", engine::Time::Now()}, "c");
  EXPECT_GT(id, 0);
  EXPECT_NE(id, 2);
  AndroidNotificationCenter::Reset();
  // The kept entry and the new one; the bad entry must not have been written back.
  EXPECT_EQ(AndroidNotificationCenter::Notifications().size(), 2u);
  EXPECT_EQ(log.Count(engine::LogType::Error), 1) << "the saved file is clean";
}

// Values just past a limit or of the wrong kind. 2147483648 is one above the largest int, and
// 4294967296 is 2^32, which would become 0 if cut to 32 bits. 9200000000000000000 fits a signed
// 64-bit number of seconds but overflows in the finer ticks of a clock. 9.2e18 is written as a
// floating-point number. When the id itself is bad, the error gives the index alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadNotificationEntryTest,
    ::testing::Values(
        BadEntry{"fireTimeTooLate", "notifications", Note("1", "9200000000000000000"), "notifications[1] (id 1)",
                 "fireTime must be whole seconds"},
        BadEntry{"fireTimeTooEarly", "notifications", Note("1", "-9200000000000000000"), "notifications[1] (id 1)",
                 "fireTime must be whole seconds"},
        BadEntry{"fireTimeNotWhole", "notifications", Note("1", "9.2e18"), "notifications[1] (id 1)",
                 "fireTime must be whole seconds"},
        BadEntry{"idTooLarge", "notifications", Note("2147483648", "1767225600"), "notifications[1]:",
                 "id must be a whole number"},
        BadEntry{"idTaken", "notifications", Note("2", "1767225600"), "notifications[1] (id 2)",
                 "used by an earlier notification"},
        BadEntry{"titleNotText", "notifications", Note("1", "1767225600", "5"), "notifications[1] (id 1)",
                 "title must be a text"},
        BadEntry{"importanceTooLarge", "channels",
                 R"({"id": "c2", "name": "n", "description": "d", "importance": 4294967296})", "channels[1]",
                 "importance must be a whole number"},
        BadEntry{"nextIdTooLarge", "", "2147483648", "nextId", "from 1 to 2147483647"},
        BadEntry{"nextIdZero", "", "0", "nextId", "from 1 to 2147483647"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformTest, ChosenNotificationIdsNeverCollideAtTheLargestId) {
  Write(AndroidNotificationCenter::Path(), R"({"nextId": 2147483647, "notifications": [)" +
                                               Note("1", "1767225600", R"("First")") + R"(],
      "channels": [{"id": "c", "name": "Channel", "description": "d", "importance": 3}]})");
  auto now = engine::Time::Now();
  std::vector<int> ids;
  // "A" takes 2147483647, the stored nextId. The search then wraps to 1, which "First" holds, so
  // "B" gets 2 and "C" gets 3.
  for (const char* title : {"A", "B", "C"})
    ids.push_back(AndroidNotificationCenter::SendNotification({title, "t", now}, "c"));
  EXPECT_EQ(ids, (std::vector<int>{INT_MAX, 2, 3})) << "after the largest id the search starts again at 1";
  // An explicit largest id moves the search past it without overflowing.
  ASSERT_TRUE(AndroidNotificationCenter::SendNotificationWithExplicitID({"D", "t", now}, "c", INT_MAX - 1));
  // The id already belongs to "A", so this replaces that entry instead of adding one, which is why
  // "A" is missing from the titles below.
  ASSERT_TRUE(AndroidNotificationCenter::SendNotificationWithExplicitID({"A2", "t", now}, "c", INT_MAX));
  ids.push_back(AndroidNotificationCenter::SendNotification({"E", "t", now}, "c"));
  // Ids 1 to 3 and the two largest are in use, so 4 is the first free one after the wrap.
  EXPECT_EQ(ids.back(), 4);
  AndroidNotificationCenter::Reset();
  auto list = AndroidNotificationCenter::Notifications();
  std::vector<std::string> titles;
  for (auto& n : list) titles.push_back(n.notification.Title);
  // Sorted because the test makes no demand on the order in which the centre lists its entries.
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(titles, (std::vector<std::string>{"A2", "B", "C", "D", "E", "First"}));
  // Continues after the reload: 1 to 4 are in use, so 5 is next.
  EXPECT_EQ(AndroidNotificationCenter::SendNotification({"F", "t", now}, "c"), 5);
}

TEST_F(PlatformTest, TextThatIsNotUtf8NeverStopsAWrite) {
  AndroidNotificationCenter::RegisterNotificationChannel({"c", "Channel", "d", 3});
  auto now = engine::Time::Now();
  struct Case {
    const char* name;
    // The bytes break UTF-8 in different ways: \xff, \xfe and \xc0 cannot occur in it, \xc3 opens
    // a sequence that is not continued, and \x80 continues one that was not opened.
    std::function<void()> write;
  } cases[] = {
      {"userPropertyValue", [] { FirebaseAnalytics::SetUserProperty("level", "4\xff"); }},
      {"userPropertyName", [] { FirebaseAnalytics::SetUserProperty("lev\xc3", "4"); }},
      {"eventParameter", [] { FirebaseAnalytics::LogEvent("level_end", "level", "lv\xfe"); }},
      {"userId", [] { FirebaseAnalytics::SetUserId("user\x80"); }},
      {"notificationTitle",
       [&] { EXPECT_GT(AndroidNotificationCenter::SendNotification({"Bonus \xff", "t\xc0", now}, "c"), 0); }},
  };
  engine::LogCapture log;
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // nlohmann's dump throws on such text by default, so an unhandled byte would surface here as
    // an exception out of an ordinary call.
    ASSERT_NO_THROW(c.write());
    // Later writes still go through.
    ASSERT_NO_THROW(FirebaseAnalytics::LogEvent("after"));
    ASSERT_NO_THROW(AndroidNotificationCenter::SendNotification({"after", "t", now}, "c"));
  }
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
  // U+FFFD, the Unicode replacement character, in UTF-8.
  const std::string replacement = "\xef\xbf\xbd";
  auto lines = EventLog::ReadLines();
  // Four of the five cases write to the event log, and each of the five rounds adds an "after"
  // event: 4 + 5 = 9. The notification case leaves no line here.
  ASSERT_EQ(lines.size(), 9u);
  int replaced = 0;
  for (auto& l : lines) {
    nlohmann::json j;
    std::string why;
    EXPECT_TRUE(engine::ParseJsonText(l, "line", j, why)) << why;
    replaced += l.find(replacement) != std::string::npos;
  }
  // One line for each of the four bad analytics texts; the "after" lines must come through
  // unchanged.
  EXPECT_EQ(replaced, 4);
  AndroidNotificationCenter::Reset();
  auto list = AndroidNotificationCenter::Notifications();
  // The five "after" notifications and the one with the bad title.
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(std::count_if(list.begin(), list.end(),
                          [&](auto& n) { return n.notification.Title == "Bonus " + replacement; }),
            1);
}

TEST_F(PlatformTest, EventLogNeverAppendsThroughAPlantedLink) {
  fs::path logFile = EventLog::Path();
  struct Case {
    const char* name;
    bool targetExists;
  } cases[] = {{"toAFile", true}, {"dangling", false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path victim = m_Dir / (std::string("victim-") + c.name);
    if (c.targetExists) Write(victim, "precious");
    // create_symlink fails if the name is taken, so the log file must not exist at this point. The
    // removal at the end of the loop ensures that for the second case.
    fs::create_symlink(victim, logFile);
    engine::LogCapture log;
    FirebaseAnalytics::LogEvent("one");
    // A second write against the same link, so that the count of 1 below shows the error is not
    // repeated for every event.
    FirebaseAnalytics::SetUserProperty("two", "2");
    // An ordinary append follows a link: it would add to the existing target, or create the
    // missing one in the dangling case.
    if (c.targetExists) EXPECT_EQ(Slurp(victim), "precious");
    else EXPECT_FALSE(fs::exists(victim)) << "nothing is made through the link";
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, logFile.string()), 1);
    // Once the link is gone, lines are written again.
    fs::remove(logFile);
    FirebaseAnalytics::LogEvent("three");
    // Only "three" is there: the two events refused earlier were dropped, not held back for later.
    EXPECT_EQ(EventLog::ReadLines().size(), 1u);
    EXPECT_FALSE(fs::is_symlink(logFile));
    fs::remove(logFile);
  }
}

}  // namespace
