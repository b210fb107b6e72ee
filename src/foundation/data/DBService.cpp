/*
 * Opens, checks, repairs and extends the database file, and holds the queries written for one
 * record class. InitDB decides what to do by what it finds at the path, OpenAndPrepare tries the
 * file, and CreateDB brings the tables up to the declared columns. A file that fails the check is
 * deleted if it was just copied from the package, and moved aside if it was there before. Table
 * operations need an InitDB that ended with an open connection. Cached statements belong to the
 * connection, so m_Statements is cleared before each open or close.
 */
#include "foundation/data/DBService.h"

#include <cctype>
#include <filesystem>

#include "engine/core/FileIO.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/World.h"

namespace game {

namespace fs = std::filesystem;

// The database is opened here only while _instance is still unset. A component that registered
// itself earlier through Awake is returned as it is, so in that case Init or InitDB has to be
// called to open the file.
DBService* DBService::getInstance() {
  if (!_instance) {
    if (auto* found = engine::World::Current().FindObjectOfType<DBService>()) {
      _instance = found;
    } else {
      // The new component is not assigned here: Awake stores it in _instance, which is why the
      // next step tests _instance again before using it.
      engine::GameObject::Create("DBService")->AddComponent<DBService>();
    }
    if (_instance && !_instance->IsOpen()) _instance->InitDB(_instance->DB_FILE_NAME);
  }
  return _instance.get();
}

// The first component to wake up stays the service. A later one removes its own game object and
// returns before it can replace _instance, so the open connection keeps its owner.
void DBService::Awake() {
  if (_instance && _instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  _instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
}

// The callback runs whenever InitDB returns, and InitDB also returns after logging that the
// database was not opened. A callback that needs the tables should ask IsOpen first. If InitDB
// throws, the callback is not run.
void DBService::Init(const std::function<void()>& callback) {
  InitDB(DB_FILE_NAME);
  if (callback) callback();
}

std::string DBService::DatabasePath(const std::string& name) const {
  return engine::Application::persistentDataPath() + "/" + name;
}

// The packaged copy sits in the assets folder under the same name. It is
// written beside the target and renamed over it, so a crash during the copy
// never leaves a half-written database.
bool DBService::CopyPackaged(const std::string& name, const std::string& path) {
  std::string packaged = engine::Application::assetsPath() + "/" + name;
  std::string bytes, error;
  // On false nothing has been put at the target path. The caller goes on to open it anyway, and
  // the create flag in OpenChecked then makes the empty database that the log message announces.
  if (!engine::ReadFile(packaged, bytes, &error)) {
    engine::Debug::LogError("Database: the packaged copy " + packaged + " cannot be read (" + error +
                            "); starting an empty database");
    return false;
  }
  if (!engine::WriteFileAtomic(path, bytes, &error)) {
    engine::Debug::LogError("Database: " + error + "; starting an empty database");
    return false;
  }
  engine::Debug::Log("Database written");
  return true;
}

void DBService::OpenChecked(const std::string& path) {
  m_Statements.clear();
  // Never through a link planted at the database path.
  _connection.Open(path, sqlite::Connection::kReadWriteCreate | sqlite::Connection::kNoFollow);
  // SQLite does not read the file when it opens it, so a file that is no database is noticed only
  // by the first real read. The check forces that read and gives the single row "ok" for a sound
  // file. A missing or null result becomes an empty text and counts as a failure.
  auto st = _connection.Prepare("pragma quick_check");
  std::string result = st.Step() ? st.ColumnText(0).value_or("") : "";
  if (result != "ok") throw sqlite::Error(11 /* SQLITE_CORRUPT */, "database check failed: " + result);
}

bool DBService::OpenAndPrepare(const std::string& path, std::string& why) {
  try {
    OpenChecked(path);
    engine::Debug::Log("Final PATH: " + path);
    CreateDB();
    return true;
  } catch (const sqlite::Error& e) {
    // Only corruption is reported as false, because InitDB answers false by deleting or moving the
    // file. Other errors, such as a locked file or a full disk, say nothing about the content, so
    // they are passed on and the file stays in place.
    if (!e.IsCorrupt()) throw;
    m_Statements.clear();
    _connection.Close();
    why = e.what();
    return false;
  }
}

// The packaged copy just written is not a database: it is only a copy, so it
// is removed and an empty database with the four tables takes its place.
void DBService::StartEmpty(const std::string& path, const std::string& why) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) {
    engine::Debug::LogError("Database: the packaged copy written to " + path + " is not a database (" + why +
                            ") and cannot be removed (" + ec.message() + "); the database is not opened");
    return;
  }
  engine::Debug::LogError("Database: the packaged copy is not a database (" + why + "); starting an empty database");
  std::string again;
  // The path is free by now, so this open creates a new file and CreateDB fills it with the
  // tables.
  if (!OpenAndPrepare(path, again))
    engine::Debug::LogError("Database " + path + " cannot be created (" + again + "); the database is not opened");
}

void DBService::InitDB(const std::string& DatabaseName) {
  std::string path = DatabasePath(DatabaseName);
  // Closing comes before the file is examined, because the steps below may rename or delete it. It
  // also means that each early return leaves the service with a closed connection, not with the
  // previous database.
  m_Statements.clear();
  _connection.Close();
  std::error_code ec;
  // symlink_status looks at the link itself, whereas status would follow it and report the target.
  fs::file_status status = fs::symlink_status(path, ec);
  if (fs::is_symlink(status)) {
    engine::Debug::LogError("Database " + path + " is a link; it is neither opened nor replaced");
    return;
  }
  // For a missing file the error code may be set together with the type not_found. That is the
  // normal first start, so only errors with another type stop here.
  if (ec && status.type() != fs::file_type::not_found) {
    engine::Debug::LogError("Database " + path + " cannot be checked (" + ec.message() +
                            "); the database is not opened");
    return;
  }
  bool copied = false;
  if (status.type() == fs::file_type::not_found) {
    engine::Debug::Log("Database not in Persistent path");
    copied = CopyPackaged(DatabaseName, path);
  }
  std::string why;
  if (OpenAndPrepare(path, why)) return;
  // The flag tells whose file failed. A copy made a moment ago holds nothing of the player's and
  // can be deleted; a file that was already there must be kept.
  if (copied) {
    StartEmpty(path, why);
    return;
  }

  // A damaged file of the player's: move it, and any journal beside it, to
  // names of their own, then start from a fresh copy. What cannot be moved
  // stays where it is, and the database is then not opened at all.
  std::string error;
  std::string aside = engine::SetAsideFile(path, "damaged", &error);
  if (aside.empty()) {
    engine::Debug::LogError("Database " + path + " is damaged (" + why + ") and cannot be moved aside (" + error +
                            "); it is left unchanged and the database is not opened");
    return;
  }
  // SQLite finds these companions by name. If one stayed behind, it could be applied to the fresh
  // database that is about to take the same path.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::string companion = path + suffix;
    if (fs::symlink_status(companion, ec).type() == fs::file_type::not_found) continue;
    if (engine::SetAsideFile(companion, "damaged", &error).empty()) {
      engine::Debug::LogError("Database " + path + " is damaged (" + why + "); kept as " + aside + ", but " +
                              companion + " cannot be moved aside (" + error + "); the database is not opened");
      return;
    }
  }
  engine::Debug::LogError("Database " + path + " is damaged (" + why + "); kept as " + aside +
                          " and replaced by a fresh database");
  copied = CopyPackaged(DatabaseName, path);
  if (OpenAndPrepare(path, why)) return;
  if (copied) {
    StartEmpty(path, why);
  } else {
    engine::Debug::LogError("Database " + path + " cannot be created (" + why + "); the database is not opened");
  }
}

namespace {
// A row's key as part of a file name: letters, digits, "-" and "_" only.
std::string FileSafe(const std::string& key) {
  // The limit of 64 counts bytes. For example, "a/b c" becomes "a_b_c", and an empty key becomes
  // "row", so the file name always has a part for the row.
  std::string out;
  for (char c : key.substr(0, 64))
    out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
  return out.empty() ? "row" : out;
}
}  // namespace

// Works in two steps, writing a staging file and then renaming it through SetAsideFile, and `kept`
// stays empty if either step fails. The exception then stops the write that called this, so the
// old text in the table is not overwritten while it exists nowhere else.
void DBService::KeepUnreadableBlock(const DBGameData& row) {
  if (!row.m_UnreadableDbData) return;
  std::string staging = DatabasePath(DB_FILE_NAME) + ".db_data-" + FileSafe(row.uid);
  std::string error, kept;
  if (engine::WriteFileAtomic(staging, *row.m_UnreadableDbData, &error))
    kept = engine::SetAsideFile(staging, "unreadable", &error);
  if (kept.empty())
    throw sqlite::Error(10 /* SQLITE_IOERR */, "DBGameData row " + row.uid +
                                                   ": the unreadable db_data cannot be kept aside (" + error +
                                                   "); the row is not written");
  engine::Debug::LogError("DBGameData: row " + row.uid + " has an unreadable db_data (" + row.m_UnreadableDbDataError +
                          "); it is kept as " + kept + " and replaced by a fresh property block");
  // Clearing the text marks it as kept, so later writes of the same record return at the top and
  // make no further copies.
  row.m_UnreadableDbData.reset();
  row.m_UnreadableDbDataError.clear();
}

// Columns are only ever added. A column that is in the file but no longer declared stays there
// with its data, and a changed type or constraint in the declaration has no effect on an existing
// table.
template <typename T>
void DBService::CreateOrExtend() {
  auto& table = T::Table();
  std::vector<std::string> present;
  {
    // Table names come from our declarations; table_info takes the name as a value.
    auto st = _connection.Prepare("select name from pragma_table_info(?)");
    st.Bind(1, table.name);
    while (st.Step()) present.push_back(st.ColumnText(0).value_or(""));
  }
  // SQLite compares column names without regard to ASCII case. With an exact comparison, a file
  // that has "UID" where "uid" is declared would get an "add column" that fails as a duplicate.
  auto lower = [](std::string v) {
    for (auto& ch : v) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
    return v;
  };
  if (present.empty()) {
    std::string sql = "create table if not exists " + sqlite::QuoteIdentifier(table.name) + "(\n";
    for (size_t i = 0; i < table.columns.size(); ++i) sql += (i ? ",\n" : "") + table.columns[i].Declaration();
    sql += ")";
    _connection.Execute(sql.c_str());
    return;
  }
  for (auto& c : table.columns) {
    bool has = false;
    for (auto& p : present) has = has || lower(p) == lower(c.name);
    if (has) continue;
    std::string sql = "alter table " + sqlite::QuoteIdentifier(table.name) + " add column " + c.Declaration();
    _connection.Execute(sql.c_str());
  }
}

void DBService::CreateDB() {
  CreateOrExtend<DBConfigVersion>();
  CreateOrExtend<DBGameData>();
  CreateOrExtend<DBGameConfig>();
  CreateOrExtend<DBUpdateTask>();
  m_Statements.clear();  // the schema may have changed
}

void DBService::Close() {
  m_Statements.clear();
  _connection.Close();
}

// Configuration and version rows stay. The name "delete-all" is shared with ReplaceIn, so
// whichever runs first prepares the statement for both, and their SQL must remain the same.
void DBService::ClearAllPlayerData() {
  auto& a = Cached<DBGameData>("delete-all", [] { return "delete from " + sqlite::QuoteIdentifier(DBGameData::Table().name); });
  a.Run();
  a.Reset();
  auto& b = Cached<DBUpdateTask>("delete-all", [] { return "delete from " + sqlite::QuoteIdentifier(DBUpdateTask::Table().name); });
  b.Run();
  b.Reset();
}

// An empty list is ignored here, unlike in ReplaceAllowEmpty, so the stored versions cannot be
// wiped by passing no rows.
void DBService::SaveConfigVersions(const std::vector<std::shared_ptr<DBConfigVersion>>* configVersions) {
  if (configVersions && !configVersions->empty()) ReplaceIn<DBConfigVersion>(*configVersions);
}

std::shared_ptr<DBConfigVersion> DBService::GetConfigVersion(const std::string& name) {
  auto& st = Cached<DBConfigVersion>("by-name", [] {
    return "select * from " + sqlite::QuoteIdentifier(DBConfigVersion::Table().name) + " where \"name\"=? limit 1";
  });
  st.Bind(1, name);
  auto rows = ReadRows<DBConfigVersion>(st);
  return rows.empty() ? nullptr : rows.front();
}

// The limit is inclusive, and zero or less turns it off. With 3, pending rows with a retry_count
// of 0 to 3 are returned; with 0, all pending rows are. The value is bound twice because the
// condition uses it in two places. A null retry_count passes only when the limit is off.
std::vector<std::shared_ptr<DBUpdateTask>> DBService::GetPendingUpdateTask(int retryCount) {
  auto& st = Cached<DBUpdateTask>("pending", [] {
    return "select * from " + sqlite::QuoteIdentifier(DBUpdateTask::Table().name) +
           " where \"status\"=? and (? <= 0 or \"retry_count\" <= ?)";
  });
  st.Bind(1, static_cast<int64_t>(DBUpdateTask::TASK_STATUS_PENDING));
  st.Bind(2, static_cast<int64_t>(retryCount));
  st.Bind(3, static_cast<int64_t>(retryCount));
  return ReadRows<DBUpdateTask>(st);
}

// Reads the pending rows within the retry limit and filters them in memory, so name and type must
// match exactly, including case.
std::vector<std::shared_ptr<DBUpdateTask>> DBService::GetPendingTaskByNameCode(const std::string& name_code,
                                                                                const std::string& type, int retryCount) {
  std::vector<std::shared_ptr<DBUpdateTask>> out;
  for (auto& t : GetPendingUpdateTask(retryCount))
    if (t->name_code == name_code && t->type == type) out.push_back(t);
  return out;
}

std::vector<std::shared_ptr<DBUpdateTask>> DBService::GetPendingTaskByNameCode(const std::string& name_code,
                                                                                const std::string& type,
                                                                                const std::string& data, int retryCount) {
  std::vector<std::shared_ptr<DBUpdateTask>> out;
  for (auto& t : GetPendingTaskByNameCode(name_code, type, retryCount))
    if (t->data == data) out.push_back(t);
  return out;
}

ENGINE_REGISTER(DBService)

}  // namespace game
