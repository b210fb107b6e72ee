#include "foundation/data/DBService.h"

#include <chrono>
#include <filesystem>

#include "engine/core/FileIO.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/World.h"

namespace game {

namespace fs = std::filesystem;

DBService* DBService::getInstance() {
  if (!_instance) {
    if (auto* found = engine::World::Current().FindObjectOfType<DBService>()) {
      _instance = found;
    } else {
      engine::GameObject::Create("DBService")->AddComponent<DBService>();
    }
    if (_instance && !_instance->IsOpen()) _instance->InitDB(_instance->DB_FILE_NAME);
  }
  return _instance.get();
}

void DBService::Awake() {
  if (_instance && _instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  _instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
}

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
  std::string bytes;
  if (!engine::ReadFile(packaged, bytes)) {
    engine::Debug::LogError("Database: the packaged copy " + packaged + " cannot be read; starting an empty database");
    return false;
  }
  if (!engine::WriteFileAtomic(path, bytes)) {
    engine::Debug::LogError("Database: cannot write " + path + "; starting an empty database");
    return false;
  }
  engine::Debug::Log("Database written");
  return true;
}

void DBService::OpenChecked(const std::string& path) {
  m_Statements.clear();
  _connection.Open(path, sqlite::Connection::kReadWriteCreate);
  auto st = _connection.Prepare("pragma quick_check");
  std::string result = st.Step() ? st.ColumnText(0).value_or("") : "";
  if (result != "ok") throw sqlite::Error(11 /* SQLITE_CORRUPT */, "database check failed: " + result);
}

void DBService::InitDB(const std::string& DatabaseName) {
  std::string path = DatabasePath(DatabaseName);
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    engine::Debug::Log("Database not in Persistent path");
    CopyPackaged(DatabaseName, path);
  }
  try {
    OpenChecked(path);
    engine::Debug::Log("Final PATH: " + path);
    CreateDB();
  } catch (const sqlite::Error& e) {
    if (!e.IsCorrupt()) throw;
    // A damaged file: keep it aside for inspection and start from a fresh copy.
    m_Statements.clear();
    _connection.Close();
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string aside = path + ".damaged-" + std::to_string(stamp);
    fs::rename(path, aside, ec);
    if (ec) fs::remove(path, ec);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) fs::remove(path + suffix, ec);
    engine::Debug::LogError("Database " + path + " is damaged (" + e.what() + "); kept as " + aside +
                            " and replaced by a fresh database");
    CopyPackaged(DatabaseName, path);
    OpenChecked(path);
    engine::Debug::Log("Final PATH: " + path);
    CreateDB();
  }
}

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

void DBService::ClearAllPlayerData() {
  auto& a = Cached<DBGameData>("delete-all", [] { return "delete from " + sqlite::QuoteIdentifier(DBGameData::Table().name); });
  a.Run();
  a.Reset();
  auto& b = Cached<DBUpdateTask>("delete-all", [] { return "delete from " + sqlite::QuoteIdentifier(DBUpdateTask::Table().name); });
  b.Run();
  b.Reset();
}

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
