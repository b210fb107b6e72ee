// The database file, its tables and the data facade, on a real file in the
// test's data folder.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FoundationFixture.h"

using namespace game;
namespace fs = std::filesystem;

namespace {
// Builds a row in memory only; nothing reaches the file until a test hands it to the service. The
// version is fixed at 1, and a value of std::nullopt stands for SQL NULL, which is not the same as
// an empty text.
std::shared_ptr<DBGameConfig> Config(int id, const char* name, Text value) {
  auto c = std::make_shared<DBGameConfig>();
  c->id = id;
  c->version = 1;
  c->name = name;
  c->value = std::move(value);
  return c;
}

// Runs one SQL statement of a test's own on the file (no values from data).
void RawExec(const std::string& path, const char* sql) {
  // This connection is separate from the service's own. sqlite3_open creates a missing file, which
  // is how some tests plant a database before the service first starts.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  // The message is copied before sqlite3_free releases it, and the connection is closed before the
  // last assertion, because a failed ASSERT leaves the function at once.
  std::string msg = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << msg;
}

// The first column of every row of a query of a test's own, joined by ",".
std::string Query(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  std::string out;
  // Opened read-only, so a missing file is not created by looking at it. A failed open or a bad
  // statement gives an empty string, the same as a query without rows.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) {
        // sqlite3_column_text returns a null pointer for SQL NULL, so that is spelled out as
        // "NULL". Two rows a and b give "a,b".
        auto* t = sqlite3_column_text(st, 0);
        out += (out.empty() ? "" : ",") + std::string(t ? reinterpret_cast<const char*>(t) : "NULL");
      }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

// A file that cannot be opened reads as an empty string, so comparisons against a non-empty text
// also prove that the file exists.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files in `dir` whose names start with `prefix`.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
  // rfind with position 0 matches at the start of the name only. The paths are collected first, so
  // a caller can delete them without disturbing a running directory walk. The prefix
  // "xq_database.db" finds the database itself and also the files kept beside it.
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
  return out;
}

// Ordering by rowid lists the tables as they were entered in the schema, normally in order of
// creation; the name pattern leaves out SQLite's own tables such as sqlite_sequence.
constexpr const char* kTables =
    "select name from sqlite_master where type = 'table' and name like 'DB%' order by rowid";
}  // namespace

TEST_F(FoundationTest, FirstStartCopiesThePackagedFileThenOnlyOpensIt) {
  auto* db = DBService::getInstance();
  // A second opening on top of the one made by getInstance: the path is logged twice, but the copy
  // happened once because the file was already there.
  db->Init(nullptr);
  EXPECT_EQ(log.Count(engine::LogType::Log, "Database not in Persistent path"), 1);
  EXPECT_EQ(log.Count(engine::LogType::Log, "Database written"), 1);
  EXPECT_EQ(log.Count(engine::LogType::Log, "Final PATH: " + DbPath()), 2);
  EXPECT_TRUE(fs::exists(DbPath()));
  // The default is "x", so an empty result proves that the row was found with an empty value.
  EXPECT_EQ(DBHelper::GetConfigString("loop_bg_ic", "x"), "");  // a packaged row
  EXPECT_EQ(*DBHelper::GetConfigSetName(), "default");

  // From here the file exists, so the new start must log its path once and copy nothing.
  Restart();
  log.Clear();
  DBService::getInstance();
  EXPECT_EQ(log.Count(engine::LogType::Log, "Database not in Persistent path"), 0);
  EXPECT_EQ(log.Count(engine::LogType::Log, "Final PATH: "), 1);
}

TEST_F(FoundationTest, UnreadablePackagedCopyStartsAnEmptyDatabase) {
  // Only an unrelated file is written to the assets, so the start reports an unreadable copy and
  // goes on with an empty database. The set name then reads as the text "null", not as a null
  // value.
  WriteAsset("Other/readme.txt", "no database packaged here");
  auto* db = DBService::getInstance();
  EXPECT_TRUE(db->IsOpen());
  EXPECT_EQ(log.Count(engine::LogType::Error, "cannot be read"), 1);
  EXPECT_TRUE(db->GetList<DBGameData>().empty());
  EXPECT_EQ(*DBHelper::GetConfigSetName(), "null");
}

TEST_F(FoundationTest, RowOperationsRoundTripOnTheFile) {
  auto* db = DBService::getInstance();
  auto a = Config(10, "a", std::string("1"));
  db->InsertNew(a.get());
  EXPECT_THROW(db->InsertNew(a.get()), sqlite::Error);  // same key, plain insert

  // Same key 10 as the row above: AddNewItem has to overwrite "1" with "2" where InsertNew threw.
  auto a2 = Config(10, "a", std::string("2"));
  db->AddNewItem(a2.get());  // insert or replace
  auto b = Config(11, "b", std::nullopt);
  db->AddNewItem(b.get());
  b->value = "updated";
  b->version = 7;
  db->UpdateItem(b.get());

  // Reading after a restart shows what is in the file, not what the objects above still hold in
  // memory.
  Restart();
  db = DBService::getInstance();
  auto rows = db->GetList<DBGameConfig>();
  std::map<int, std::shared_ptr<DBGameConfig>> byId;
  // Indexed by id because the table also holds the packaged rows, so neither the row count nor the
  // order is relied on.
  for (auto& r : rows) byId[r->id] = r;
  ASSERT_TRUE(byId.count(10) && byId.count(11));
  EXPECT_EQ(*byId[10]->value, "2");
  EXPECT_EQ(*byId[11]->value, "updated");
  EXPECT_EQ(byId[11]->version, 7);

  db->DeleteItem(byId[10].get());
  rows = db->GetList<DBGameConfig>();
  EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](auto& r) { return r->id == 10; }));

  // An auto-increment key is given by the database.
  DBUpdateTask t;
  t.name_code = "task_update_game_data";
  t.type = DBUpdateTask::TYPE_OVERRIDE;
  db->AddOfflineItem(&t);
  // AddOfflineItem writes the new key back into the caller's object; the lookup below must return
  // a row with that same id.
  ASSERT_TRUE(t.id.has_value());
  auto pending = db->GetPendingTaskByNameCode("task_update_game_data", "override", 0);
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(*pending[0]->id, *t.id);
}

TEST_F(FoundationTest, TableReplacementIsOneTransaction) {
  auto* db = DBService::getInstance();
  std::vector<std::shared_ptr<DBGameConfig>> list{Config(1, "x", std::string("1")), Config(2, "y", std::string("2"))};
  // Exactly two rows afterwards means that the packaged rows were removed, not merely added to.
  db->ReplaceItems(&list);
  ASSERT_EQ(db->GetList<DBGameConfig>().size(), 2u);

  // The second row repeats the first one's key: the whole replacement fails
  // and the table keeps its rows.
  std::vector<std::shared_ptr<DBGameConfig>> bad{Config(5, "p", std::string("1")), Config(5, "q", std::string("2"))};
  // Config(5, "p") on its own is a valid row, so without a transaction it could remain, or the old
  // rows could already be gone. Two rows with "x" first rule out both.
  EXPECT_THROW(db->ReplaceItems(&bad), sqlite::Error);
  auto rows = db->GetList<DBGameConfig>();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(*rows[0]->name, "x");

  // A null list means "no data" and changes nothing, while an empty list is a valid replacement
  // and clears the table.
  db->ReplaceAllowEmpty<DBGameConfig>(nullptr);
  EXPECT_EQ(db->GetList<DBGameConfig>().size(), 2u);
  std::vector<std::shared_ptr<DBGameConfig>> none;
  db->ReplaceItems(&none);
  EXPECT_TRUE(db->GetList<DBGameConfig>().empty());
}

TEST_F(FoundationTest, ClearAllPlayerDataKeepsConfigurationRows) {
  auto* db = DBService::getInstance();
  // GetGameData alone only creates the record in memory; the save puts a row in the table, so that
  // the clearing has something to remove.
  DBHelper::SaveGameData(DBHelper::GetGameData());
  ASSERT_EQ(db->GetList<DBGameData>().size(), 1u);
  DBHelper::ClearAllPlayerData();
  EXPECT_TRUE(db->GetList<DBGameData>().empty());
  // Three configuration rows and one version row are what the packaged file brings.
  EXPECT_EQ(db->GetList<DBGameConfig>().size(), 3u);
  EXPECT_EQ(db->GetList<DBConfigVersion>().size(), 1u);
}

TEST_F(FoundationTest, GameDataRowRoundTripsEveryField) {
  DBService::getInstance();
  auto g = DBHelper::GetGameData();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->level, 1);
  // 36 characters is the length of a UUID in text form: 32 hex digits and 4 dashes.
  EXPECT_EQ(g->uid.size(), 36u);
  EXPECT_EQ(DBHelper::GetGameData(), g);  // the same shared record
  EXPECT_TRUE(DBService::getInstance()->GetList<DBGameData>().empty());  // not written until a save
  g->unlocked_level = 4;
  g->gold = 2.5;
  g->data->level_play_star[3] = 2;
  g->data->user_property["k"] = "v";
  g->data->usd_spent = 0.1f;
  auto created = g->daily_reset_time;
  DBHelper::SaveGameData(g);

  Restart();
  DBService::getInstance();
  auto r = DBHelper::GetGameData();
  ASSERT_TRUE(r);
  // The test still holds g, so its address cannot be reused, and a different pointer proves that
  // the record was read anew from the file.
  EXPECT_NE(r, g);
  EXPECT_EQ(r->uid, g->uid);
  EXPECT_EQ(r->unlocked_level, 4);
  EXPECT_DOUBLE_EQ(r->gold, 2.5);
  EXPECT_EQ(r->daily_reset_time, created);
  EXPECT_EQ(r->createdAt.ticks, 0);
  EXPECT_EQ(r->data->login_day_count, 1);
  EXPECT_EQ(r->data->level_play_star.at(3), 2);
  EXPECT_EQ(r->data->user_property.at("k"), "v");
  EXPECT_FLOAT_EQ(r->data->usd_spent, 0.1f);
}

TEST_F(FoundationTest, PropertyBlockJsonForm) {
  auto p = DBGameData::NewUserProperties();
  // The comparisons below pin the written form: member order, 0.0 for an unspent gold amount, and
  // 0.1 for the float, which would show as 0.10000000149011612 if it were printed as a widened
  // double. The map key 3 becomes the text "3", since JSON object keys are strings.
  p->level_play_star[3] = 2;
  p->usd_spent = 0.1f;
  std::string j = p->ToJson();
  EXPECT_EQ(j.rfind("{\"fcm_token\":\"\",\"is_tester\":0,\"gold_spent\":0.0,\"ruby_spent\":0,\"usd_spent\":0.1,", 0), 0u) << j;
  EXPECT_NE(j.find("\"user_property\":{},\"level_play_count\":{},\"level_play_star\":{\"3\":2}}"), std::string::npos) << j;
  // Missing members keep their defaults; unknown ones are skipped.
  auto back = DBUserProperty::FromJson("{\"session_count\":3,\"unknown\":1}");
  EXPECT_EQ(back.session_count, 3);
  EXPECT_TRUE(back.level_play_star.empty());
  // A text that is not UTF-8 is written with a replacement character, not refused.
  p->user_property["bad\xff"] = "v\xfe";
  // The bytes ff and fe never occur in UTF-8. Each becomes U+FFFD, the bytes ef bf bd, in keys as
  // well as values, so the entry is found under its changed key.
  std::string written;
  ASSERT_NO_THROW(written = p->ToJson());
  EXPECT_EQ(DBUserProperty::FromJson(written).user_property.at("bad\xef\xbf\xbd"), "v\xef\xbf\xbd");
}

TEST_F(FoundationTest, TablesGainMissingColumnsAndKeepTheirRows) {
  // Written before the service first starts, so it finds an existing file and has to extend this
  // two-column table instead of copying the packaged one.
  RawExec(DbPath(),
          "create table \"DBGameData\"(\"uid\" varchar primary key not null, \"level\" integer);"
          "insert into \"DBGameData\" values ('u1', 7);");
  DBService::getInstance();
  auto g = DBHelper::GetGameData();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->uid, "u1");
  EXPECT_EQ(g->level, 7);
  EXPECT_EQ(g->unlocked_level, 0);            // the added column reads NULL as 0
  EXPECT_EQ(g->data->login_day_count, 1);     // NULL db_data: a fresh block
  DBHelper::SaveGameData(g);
  // The save goes to the row with key u1; a new uid would have left two rows.
  EXPECT_EQ(DBService::getInstance()->GetList<DBGameData>().size(), 1u);
}

TEST_F(FoundationTest, UnreadablePropertyBlockKeepsTheRowAndItsProgress) {
  DBService::getInstance();
  auto g = DBHelper::GetGameData();
  g->level = 9;
  g->unlocked_level = 9;
  DBHelper::SaveGameData(g);
  Restart();
  RawExec(DbPath(), "update \"DBGameData\" set \"db_data\" = '{broken'");
  // The first round meets the broken text and saves over it; the second reads what that save
  // wrote. A row dropped for its bad block would show up as a new uid, a reset level or an extra
  // row.
  for (int start = 0; start < 2; ++start) {
    DBService::getInstance();
    auto r = DBHelper::GetGameData();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->uid, g->uid);
    EXPECT_EQ(r->level, 9);
    EXPECT_EQ(r->unlocked_level, 9);
    DBHelper::SaveGameData(r);
    Restart();
  }
  DBService::getInstance();
  EXPECT_EQ(DBService::getInstance()->GetList<DBGameData>().size(), 1u);  // no extra rows
  EXPECT_GE(log.Count(engine::LogType::Error, "unreadable db_data"), 1);
}

TEST_F(FoundationTest, RowWithoutPlayerIdStaysOneSharedRecord) {
  // With playerUid NULL the row cannot be matched by player id. Repeated calls must still return
  // the record already loaded: a second read from the file would give level 3 and lose the unsaved
  // 5.
  RawExec(DbPath(),
          "create table \"DBGameData\"(\"uid\" varchar primary key not null, \"playerUid\" varchar, \"level\" integer);"
          "insert into \"DBGameData\" values ('u1', NULL, 3);");
  DBService::getInstance();
  auto a = DBHelper::GetGameData();
  a->level = 5;  // changed in memory, not saved yet
  auto b = DBHelper::GetGameData();
  EXPECT_EQ(a, b);
  EXPECT_EQ(b->level, 5);
}

TEST_F(FoundationTest, PlayerRowIsPreferredOverTheFirstRow) {
  // The player's row is the second one, so level 8 shows a match on playerUid, where taking the
  // first row would give 3. The player id is stored before the service starts.
  RawExec(DbPath(),
          "create table \"DBGameData\"(\"uid\" varchar primary key not null, \"playerUid\" varchar, \"level\" integer);"
          "insert into \"DBGameData\" values ('u1', 'other', 3), ('u2', 'me', 8);");
  engine::PlayerPrefs::SetString("game_player_id", "me");
  DBService::getInstance();
  EXPECT_EQ(DBHelper::GetGameData()->level, 8);
}

TEST_F(FoundationTest, SaveErrorsAreLoggedAndKeptInMemory) {
  DBService::getInstance();
  auto g = DBHelper::GetGameData();
  // The table is dropped through another connection while the service stays open, so its next
  // write fails on a missing table.
  RawExec(DbPath(), "drop table \"DBGameData\"");
  g->level = 4;
  DBHelper::SaveGameData(g);  // does not throw
  EXPECT_EQ(log.Count(engine::LogType::Error, "save failed"), 1);
  EXPECT_EQ(DBHelper::GetGameData()->level, 4);
}

TEST_F(FoundationTest, ConfigurationLookups) {
  auto* db = DBService::getInstance();
  std::vector<std::shared_ptr<DBGameConfig>> rows{Config(1, "n", std::string(" 42 ")), Config(2, "f", std::string("1,234.5")),
                                                  Config(3, "nul", std::nullopt), Config(4, "bad", std::string("x")),
                                                  Config(5, "paren", std::string("(2.5)")),
                                                  Config(6, "hex", std::string("0x10"))};
  db->ReplaceItems(&rows);
  // The rows were replaced directly through the service, so the helper's cache is cleared before
  // the first lookup.
  DBHelper::ClearCache();
  EXPECT_EQ(DBHelper::GetConfigInt("n", 0), 42);
  EXPECT_FLOAT_EQ(DBHelper::GetConfigFloat("f", 0), 1234.5f);
  // A row that exists with a NULL value gives an empty text; the default is only for a name that
  // has no row, as the next line shows.
  EXPECT_EQ(DBHelper::GetConfigString("nul", "d"), "");
  EXPECT_EQ(DBHelper::GetConfigString("none", "d"), "d");
  EXPECT_EQ(DBHelper::GetConfigInt("bad", 9), 9);
  // The first member of the pair tells whether a value was read; the second is then the default,
  // 9.
  EXPECT_EQ(DBHelper::GetGameConfigInt("bad", 9), std::make_pair(false, 9));
  EXPECT_FLOAT_EQ(DBHelper::GetConfigFloat("paren", 0), -2.5f);  // any number style
  EXPECT_EQ(DBHelper::GetGameConfigDouble("paren", 0), std::make_pair(true, -2.5));
  EXPECT_EQ(DBHelper::GetGameConfigFloat("hex", 9), std::make_pair(false, 9.f));  // not a style of these numbers
  EXPECT_EQ(DBHelper::GetGameConfigInt("paren", 9), std::make_pair(false, 9));    // integers: digits and a sign only
  EXPECT_EQ(DBHelper::GetGameConfigString("N", "d"), std::make_pair(false, std::string("d")));  // case-sensitive
}

TEST_F(FoundationTest, CountersAndUserProperties) {
  DBService::getInstance();
  // The counter comes before the property on purpose: it is saved at once, and a save made after
  // SetUserProperty would write the property along with the rest of the record.
  EXPECT_EQ(DBHelper::IncreaseAdCount_Inter(), 1);
  DBHelper::SetUserProperty("lv", "12", false);
  EXPECT_EQ(DBHelper::GetUserPropertyInt("lv", 0), 12);
  Restart();
  DBService::getInstance();
  auto g = DBHelper::GetGameData();
  EXPECT_EQ(g->data->ad_inter_watched, 1);
  EXPECT_EQ(DBHelper::GetUserProperty("lv", "none"), "none");  // not saved without forceUpdate
}

TEST_F(FoundationTest, DamagedFileIsKeptAsideAndReplaced) {
  {
    // The inner block closes the stream, so all 4096 bytes are in the file before the service
    // opens it. They lack the SQLite header, so the file is not taken for a database.
    std::ofstream f(DbPath(), std::ios::binary);
    f << std::string(4096, 'x');
  }
  auto* db = DBService::getInstance();
  ASSERT_TRUE(db->IsOpen());
  EXPECT_EQ(log.Count(engine::LogType::Error, "is damaged"), 1);
  int aside = 0;
  for (auto& e : fs::directory_iterator(dataDir))
    if (e.path().filename().string().rfind("xq_database.db.damaged-", 0) == 0) {
      ++aside;
      // The full size shows that the damaged file was moved whole, not truncated or overwritten.
      EXPECT_EQ(fs::file_size(e.path()), 4096u);
    }
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(db->GetList<DBGameConfig>().size(), 3u);  // the fresh packaged copy
}

// A child process saves progress in a loop and reports each committed level
// through a pipe; it is killed without warning. The file must hold the last
// reported level (or the one being committed) and open cleanly.
TEST_F(FoundationTest, KillDuringSaveLoopKeepsTheLastCommittedProgress) {
  DBService::getInstance();  // first-start copy in the parent
  // An SQLite connection must not be carried across a fork, so the restart comes first and each
  // process opens its own.
  Restart();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    DBService::getInstance();
    auto g = DBHelper::GetGameData();
    // The child has no normal way out: it ends by the kill, or by _exit if the pipe fails. _exit
    // skips the test framework's cleanup, which belongs to the parent.
    for (int i = 1;; ++i) {
      g->level = i;
      // The same number goes into the level column and the property block, so the parent can tell
      // whether both come from one save. Level 60, for example, is stored under key 10 with the
      // value 60.
      g->data->level_play_count[i % 50] = i;
      DBHelper::SaveGameData(g);
      // Reported only after the save has returned, so every number the parent reads stands for a
      // finished save.
      if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
    }
  }
  // The parent's copy of the write end must be closed, or the draining loop further down would
  // never see the end of the pipe.
  close(fds[1]);
  int last = 0, v = 0;
  while (last < 60 && read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) last = v;
  kill(pid, SIGKILL);
  int status = 0;
  // Once the child is gone, the loop below reads the numbers still waiting in the pipe. Without
  // it, last could lag several saves behind the file and the upper bound would fail.
  waitpid(pid, &status, 0);
  while (read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) last = v;
  close(fds[0]);
  // Ending by a signal shows that the child was still saving and did not leave through a failed
  // write.
  ASSERT_TRUE(WIFSIGNALED(status));

  DBService::getInstance();
  EXPECT_EQ(log.Count(engine::LogType::Error, "damaged"), 0);
  auto rows = DBService::getInstance()->GetList<DBGameData>();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_GE(rows[0]->level, last);
  // If the kill falls between the commit of 74 and its report, last is 73 and the file holds 74;
  // it can be no further ahead than that.
  EXPECT_LE(rows[0]->level, last + 1);
  ASSERT_TRUE(rows[0]->data);
  EXPECT_EQ(rows[0]->data->level_play_count.at(rows[0]->level % 50), rows[0]->level);
}

TEST_F(FoundationTest, PackagedCopyThatIsNotADatabaseGivesAnEmptyOne) {
  // The two texts differ in letter and length, so the file kept aside can be recognised as the
  // player's and not the packaged one.
  const std::string junk(4096, 'j'), playerJunk(2048, 'p');
  for (bool playerFileDamaged : {false, true}) {
    SCOPED_TRACE(playerFileDamaged ? "damaged player file" : "first start");
    Restart();
    fs::remove_all(dataDir / "assets");
    // The prefix also covers files set aside in the previous round, which would upset the count
    // below.
    for (auto& f : FilesStartingWith(dataDir, "xq_database.db")) fs::remove(f);
    WriteAsset("xq_database.db", junk);
    // The temporary stream closes at the end of the statement, before the service starts.
    if (playerFileDamaged) std::ofstream(DbPath(), std::ios::binary) << playerJunk;
    log.Clear();
    DBService* db = nullptr;
    ASSERT_NO_THROW(db = DBService::getInstance());
    ASSERT_TRUE(db->IsOpen());
    EXPECT_EQ(Query(DbPath(), kTables), "DBConfigVersion,DBGameData,DBGameConfig,DBUpdateTask");
    EXPECT_EQ(log.Count(engine::LogType::Error, "the packaged copy is not a database"), 1);
    auto aside = FilesStartingWith(dataDir, "xq_database.db.damaged-");
    ASSERT_EQ(aside.size(), playerFileDamaged ? 1u : 0u);  // only the player's own file is kept
    if (playerFileDamaged) {
      EXPECT_EQ(Bytes(aside[0]), playerJunk);
    }
    // The empty database must also accept a save, not just open.
    DBHelper::SaveGameData(DBHelper::GetGameData());
    EXPECT_EQ(db->GetList<DBGameData>().size(), 1u);
  }
}

TEST_F(FoundationTest, DamagedFileThatCannotBeMovedAsideIsLeftAlone) {
  // No free name beside it: every aside name is longer than a file name may be.
  const std::string name = std::string(236, 'd') + ".db";
  // The name has 236 + 3 = 239 bytes, and ".damaged-" makes 248, so a suffix of eight or more
  // characters passes the usual limit of 255.
  const std::string damaged(4096, 'x');
  std::ofstream(dataDir / name, std::ios::binary) << damaged;
  // Created by hand instead of through getInstance, so that the file name can be set before Init
  // opens anything.
  auto* db = engine::GameObject::Create("DBService")->AddComponent<DBService>();
  db->DB_FILE_NAME = name;
  ASSERT_NO_THROW(db->Init(nullptr));
  EXPECT_FALSE(db->IsOpen());
  EXPECT_EQ(log.Count(engine::LogType::Error, "cannot be moved aside"), 1);
  EXPECT_FALSE(log.Contains("kept as"));
  EXPECT_FALSE(log.Contains("replaced by a fresh database"));
  DBHelper::SaveGameData(DBHelper::GetGameData());  // fails, and says so
  EXPECT_EQ(log.Count(engine::LogType::Error, "save failed"), 1);
  EXPECT_EQ(Bytes(dataDir / name), damaged);
  // The name itself is the only match, so no partial copy or journal was left beside it.
  EXPECT_EQ(FilesStartingWith(dataDir, std::string(236, 'd')).size(), 1u);
}

TEST_F(FoundationTest, DatabasePathThatIsALinkIsNotOpened) {
  const fs::path target = dataDir / "elsewhere.db";
  for (bool targetExists : {true, false}) {
    SCOPED_TRACE(targetExists ? "link to a database" : "dangling link");
    Restart();
    // Removing a symbolic link leaves its target in place, so the target is removed separately.
    fs::remove(DbPath());
    fs::remove(target);
    if (targetExists) RawExec(target.string(), "create table \"T\"(\"v\" integer); insert into \"T\" values (1);");
    std::string before = targetExists ? Bytes(target) : "";
    // A dangling link looks like a missing file to a check that follows links; a first-start copy
    // would then be written through it to the target. The log and the target are both checked for
    // that.
    fs::create_symlink(target, DbPath());
    log.Clear();
    auto* db = DBService::getInstance();
    EXPECT_FALSE(db->IsOpen());
    EXPECT_EQ(log.Count(engine::LogType::Error, "is a link"), 1);
    EXPECT_FALSE(log.Contains("Database not in Persistent path"));
    EXPECT_TRUE(fs::is_symlink(DbPath()));
    EXPECT_EQ(fs::exists(target), targetExists);
    if (targetExists) {
      EXPECT_EQ(Bytes(target), before);
    }
  }
  // The open itself refuses a link too (a link planted after the check).
  sqlite::Connection c;
  // The last round left a dangling link here, so the create flag alone could have made a new file
  // at the target.
  EXPECT_THROW(c.Open(DbPath(), sqlite::Connection::kReadWriteCreate | sqlite::Connection::kNoFollow), sqlite::Error);
}

TEST_F(FoundationTest, UnreadablePropertyBlockIsKeptAsideBeforeItIsReplaced) {
  DBService::getInstance();
  auto g = DBHelper::GetGameData();
  // A star in the block makes the loss visible: after the text is damaged, the fresh block has
  // none.
  g->data->level_play_star[3] = 2;
  DBHelper::SaveGameData(g);
  const std::string broken = R"({"level_play_star":{"3":2},"session_count":)";
  // The text holds double quotes but no single quotes, so it can stand in an SQL literal as it is.
  RawExec(DbPath(), (R"(update "DBGameData" set "db_data" = ')" + broken + "'").c_str());
  const std::string prefix = "xq_database.db.db_data-" + g->uid + ".unreadable-";

  // Keeping the text aside fails (a folder stands at the file's name): the
  // row is not written, so the text stays in the file.
  Restart();
  fs::create_directory(DbPath() + ".db_data-" + g->uid);
  DBService::getInstance();
  auto r = DBHelper::GetGameData();
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->data->level_play_star.empty());  // the block starts fresh in memory
  DBHelper::SaveGameData(r);
  EXPECT_EQ(log.Count(engine::LogType::Error, "cannot be kept aside"), 1);
  EXPECT_EQ(Query(DbPath(), R"(select "db_data" from "DBGameData")"), broken);
  // With the obstacle gone, the next start can keep the text aside and then replace it.
  fs::remove(DbPath() + ".db_data-" + g->uid);

  Restart();
  log.Clear();
  DBService::getInstance();
  r = DBHelper::GetGameData();
  EXPECT_TRUE(FilesStartingWith(dataDir, prefix).empty());  // nothing is kept until the row is written
  DBHelper::SaveGameData(r);
  // The second save finds the text already kept and replaced, so it must add neither a file nor
  // another error.
  DBHelper::SaveGameData(r);
  auto kept = FilesStartingWith(dataDir, prefix);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(Bytes(kept[0]), broken);
  EXPECT_EQ(log.Count(engine::LogType::Error, "row " + g->uid + " has an unreadable db_data"), 1);
  EXPECT_NE(Query(DbPath(), R"(select "db_data" from "DBGameData")"), broken);

  Restart();
  DBService::getInstance();
  EXPECT_EQ(DBHelper::GetGameData()->data->login_day_count, 1);  // the fresh block was written
  DBHelper::SaveGameData(DBHelper::GetGameData());
  EXPECT_EQ(FilesStartingWith(dataDir, prefix).size(), 1u);
}
