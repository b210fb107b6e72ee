/*
 * Builds the SQL for a record class from its T::Table() declaration, whose columns know how to
 * bind and read themselves. Writes go through InsertRow or UpdateItem, which both call BeforeWrite
 * before the statement runs; reads go through ReadRows. Statements come from Cached, which
 * prepares each one once per table and operation and keeps it until m_Statements is cleared.
 * ReplaceIn puts a delete and the inserts into one transaction, while the list inserts open none.
 * Everything here needs the connection that InitDB opened.
 */
#pragma once
// The database service: owns the SQLite file "xq_database.db" in the data
// folder (copied from the packaged copy on first start), makes sure the four
// record tables exist, and runs the generic table operations of the record
// classes. Table operations throw sqlite::Error; the data facade decides
// which errors are swallowed.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Script.h"
#include "foundation/data/Records.h"
#include "foundation/data/Sqlite.h"

namespace game {

class DBService : public engine::Script {
  ENGINE_OBJECT(DBService, engine::Script)
 public:
  static inline engine::Ref<DBService> _instance;
  std::string DB_FILE_NAME = "xq_database.db";

  static DBService* getInstance();
  void Awake() override;
  void Init(const std::function<void()>& callback);
  // The open procedure: first-start copy, open read-write, table pass.
  void InitDB(const std::string& DatabaseName);
  void CreateDB();
  sqlite::Connection& GetConnection() { return _connection; }
  void Close();
  bool IsOpen() const { return _connection.IsOpen(); }
  void ClearAllPlayerData();

  template <typename T> void AddNewItem(const T* item);
  template <typename T> void AddNewItems(const std::vector<std::shared_ptr<T>>* list);
  template <typename T> void AddOfflineItem(T* item);
  template <typename T> void AddOfflineItems(const std::vector<std::shared_ptr<T>>* list);
  template <typename T> void InsertNew(T* item);
  template <typename T> void UpdateItem(const T* item);
  template <typename T> void DeleteItem(const T* item);
  template <typename T> std::vector<std::shared_ptr<T>> GetList();
  // Replaces the table's rows with the list in one transaction (the delete
  // included): a failure leaves the table as it was.
  template <typename T> void ReplaceItems(const std::vector<std::shared_ptr<T>>* list);
  template <typename T> void ReplaceAllowEmpty(const std::vector<std::shared_ptr<T>>* list);
  template <typename T> void SaveConfigs(const std::vector<std::shared_ptr<T>>* list) { ReplaceAllowEmpty<T>(list); }

  void SaveConfigVersions(const std::vector<std::shared_ptr<DBConfigVersion>>* configVersions);
  std::vector<std::shared_ptr<DBConfigVersion>> GetConfigVersions() { return GetList<DBConfigVersion>(); }
  std::shared_ptr<DBConfigVersion> GetConfigVersion(const std::string& name);
  std::vector<std::shared_ptr<DBUpdateTask>> GetPendingUpdateTask(int retryCount);
  std::vector<std::shared_ptr<DBUpdateTask>> GetPendingTaskByNameCode(const std::string& name_code, const std::string& type,
                                                                      int retryCount);
  std::vector<std::shared_ptr<DBUpdateTask>> GetPendingTaskByNameCode(const std::string& name_code, const std::string& type,
                                                                      const std::string& data, int retryCount);

  // The full path of the database file.
  std::string DatabasePath(const std::string& name) const;

 private:
  template <typename T> void CreateOrExtend();
  template <typename T> sqlite::Statement& Cached(const std::string& op, const std::function<std::string()>& sql);
  template <typename T> void BindAll(sqlite::Statement& s, const T& item, bool skipNullAutoKey);
  template <typename T> void InsertRow(const T& item, bool orReplace);
  template <typename T> std::vector<std::shared_ptr<T>> ReadRows(sqlite::Statement& s);
  template <typename T> void ReplaceIn(const std::vector<std::shared_ptr<T>>& list);
  // Opens the file and checks that it is a readable database.
  void OpenChecked(const std::string& path);
  // Opens, logs the path and runs the table pass; false (connection closed,
  // `why` set) when the file is not a readable database.
  bool OpenAndPrepare(const std::string& path, std::string& why);
  void StartEmpty(const std::string& path, const std::string& why);
  bool CopyPackaged(const std::string& name, const std::string& path);
  // A game-data row whose property block could not be read: the text is
  // written to a file of its own beside the database before the row is
  // written again; throws (the row is then not written) when it cannot be.
  void KeepUnreadableBlock(const DBGameData& row);
  // Decided at compile time, so it costs nothing for other record classes. A new operation that
  // writes game-data rows must call it too, or an unreadable property block would be overwritten
  // without a copy.
  template <typename T> void BeforeWrite(const T& item) {
    if constexpr (std::is_same_v<T, DBGameData>) KeepUnreadableBlock(item);
  }

  sqlite::Connection _connection;
  // Declared after _connection on purpose of destruction order: members are destroyed in reverse,
  // so the statements are released before the connection they belong to.
  std::unordered_map<std::string, std::unique_ptr<sqlite::Statement>> m_Statements;
};

// ---- template operations --------------------------------------------------

template <typename T>
sqlite::Statement& DBService::Cached(const std::string& op, const std::function<std::string()>& sql) {
  // The key is the table name, a slash and the operation, so "update" on a table named t is stored
  // as "t/update". `sql` is called only when the key is new. Two different SQL texts under the
  // same key would therefore silently share the first one.
  std::string key = T::Table().name + "/" + op;
  auto it = m_Statements.find(key);
  if (it == m_Statements.end())
    it = m_Statements.emplace(key, std::make_unique<sqlite::Statement>(_connection.Prepare(sql()))).first;
  // A previous use may have ended in an exception before its own Reset, so the statement is made
  // ready here as well. The map holds pointers, so the returned reference survives later
  // insertions, but not m_Statements.clear(). Asking for the same key again resets a statement
  // that is still being read.
  it->second->Reset();
  return *it->second;
}

// Parameters are numbered from 1 in the order of the declared columns, which is the order
// InsertRow lists them in.
template <typename T>
void DBService::BindAll(sqlite::Statement& s, const T& item, bool skipNullAutoKey) {
  int i = 1;
  for (auto& c : T::Table().columns) {
    // A null in an automatic key makes SQLite assign the next number. The position still advances,
    // so the columns after it keep their own parameters.
    if (skipNullAutoKey && c.autoIncrement && c.isNull(item)) {
      s.BindNull(i++);
      continue;
    }
    c.bind(item, s, i++);
  }
}

// The two forms differ when the key exists: "insert or replace" removes the old row first, while
// the plain insert fails. They have separate cache names because their SQL differs. A table with
// three columns gets the marks "?,?,?".
template <typename T>
void DBService::InsertRow(const T& item, bool orReplace) {
  auto& table = T::Table();
  auto& st = Cached<T>(orReplace ? "insert-or-replace" : "insert", [&] {
    std::string cols, marks;
    for (auto& c : table.columns) {
      cols += (cols.empty() ? "" : ",") + sqlite::QuoteIdentifier(c.name);
      marks += marks.empty() ? "?" : ",?";
    }
    return std::string(orReplace ? "insert or replace into " : "insert into ") + sqlite::QuoteIdentifier(table.name) +
           " (" + cols + ") values (" + marks + ")";
  });
  // Runs before anything is bound or written, so an exception from it leaves the stored row as it
  // was.
  BeforeWrite(item);
  BindAll(st, item, true);
  st.Run();
  st.Reset();
}

template <typename T>
void DBService::AddNewItem(const T* item) {
  if (item) InsertRow(*item, true);
}

// Rows are inserted one at a time without a transaction of their own. If one fails, the rows
// before it stay written, unless the caller has opened a transaction around the call.
template <typename T>
void DBService::AddNewItems(const std::vector<std::shared_ptr<T>>* list) {
  if (!list) return;
  for (auto& i : *list)
    if (i) InsertRow(*i, true);
}

// Uses the plain insert, so an existing key raises an error instead of replacing that row.
template <typename T>
void DBService::AddOfflineItem(T* item) {
  if (!item) return;
  InsertRow(*item, false);
  // Compiled only for records whose id accepts an optional int; for other classes nothing is
  // written back. LastInsertRowId reports the connection's latest insert, so no other insert may
  // come between InsertRow and this line. An id that the item already had is kept.
  if constexpr (requires { item->id = std::optional<int>(); }) {
    if (!item->id) item->id = static_cast<int>(_connection.LastInsertRowId());
  }
}

template <typename T>
void DBService::AddOfflineItems(const std::vector<std::shared_ptr<T>>* list) {
  if (!list) return;
  for (auto& i : *list) AddOfflineItem<T>(i.get());
}

// Like AddOfflineItem, but the number SQLite assigned is not copied back into the item.
template <typename T>
void DBService::InsertNew(T* item) {
  if (item) InsertRow(*item, false);
}

// Writes all columns except the key of the row with the item's key. If there is no such row,
// nothing is changed and no error is raised.
template <typename T>
void DBService::UpdateItem(const T* item) {
  if (!item) return;
  auto& table = T::Table();
  int key = table.KeyColumn();
  if (key < 0) throw sqlite::Error(1, "table " + table.name + " has no primary key to update by");
  auto& st = Cached<T>("update", [&] {
    std::string set;
    for (size_t i = 0; i < table.columns.size(); ++i) {
      if (static_cast<int>(i) == key) continue;
      set += (set.empty() ? "" : ",") + sqlite::QuoteIdentifier(table.columns[i].name) + "=?";
    }
    return "update " + sqlite::QuoteIdentifier(table.name) + " set " + set + " where " +
           sqlite::QuoteIdentifier(table.columns[key].name) + "=?";
  });
  BeforeWrite(*item);
  int p = 1;
  // The order must follow the SQL: the set columns first, the key last. With three columns and the
  // key at index 0, columns 1 and 2 go to parameters 1 and 2, and the key goes to 3.
  for (size_t i = 0; i < table.columns.size(); ++i)
    if (static_cast<int>(i) != key) table.columns[i].bind(*item, st, p++);
  table.columns[key].bind(*item, st, p);
  st.Run();
  st.Reset();
}

// Only the key is bound, so the other fields of the item do not matter. Deleting a row that does
// not exist is not an error.
template <typename T>
void DBService::DeleteItem(const T* item) {
  if (!item) return;
  auto& table = T::Table();
  int key = table.KeyColumn();
  if (key < 0) throw sqlite::Error(1, "table " + table.name + " has no primary key to delete by");
  auto& st = Cached<T>("delete-one", [&] {
    return "delete from " + sqlite::QuoteIdentifier(table.name) + " where " +
           sqlite::QuoteIdentifier(table.columns[key].name) + "=?";
  });
  table.columns[key].bind(*item, st, 1);
  st.Run();
  st.Reset();
}

template <typename T>
std::vector<std::shared_ptr<T>> DBService::ReadRows(sqlite::Statement& s) {
  auto& table = T::Table();
  // Result columns to properties by name, ignoring case.
  std::vector<int> map(static_cast<size_t>(s.ColumnCount()), -1);
  auto lower = [](std::string v) {
    for (auto& ch : v) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
    return v;
  };
  // Matching by name is needed because columns added by "alter table" stand at the end, wherever
  // they are declared. If the file gives b, a and the record declares a, b, the map is 1, 0. A
  // column the record does not know keeps -1 and is skipped.
  for (int c = 0; c < s.ColumnCount(); ++c) {
    std::string n = lower(s.ColumnName(c));
    for (size_t i = 0; i < table.columns.size(); ++i)
      if (lower(table.columns[i].name) == n) map[static_cast<size_t>(c)] = static_cast<int>(i);
  }
  std::vector<std::shared_ptr<T>> out;
  // A property without a matching result column keeps the value its constructor gave it.
  while (s.Step()) {
    auto r = std::make_shared<T>();
    for (int c = 0; c < s.ColumnCount(); ++c)
      if (int i = map[static_cast<size_t>(c)]; i >= 0) table.columns[static_cast<size_t>(i)].read(*r, s, c);
    out.push_back(std::move(r));
  }
  // An unfinished or unreset read could hold a lock on the database, and this statement lives on
  // in the cache.
  s.Reset();
  return out;
}

// The query has no "order by", so callers must not rely on the order of the rows.
template <typename T>
std::vector<std::shared_ptr<T>> DBService::GetList() {
  auto& st = Cached<T>("select-all", [] { return "select * from " + sqlite::QuoteIdentifier(T::Table().name); });
  return ReadRows<T>(st);
}

template <typename T>
void DBService::ReplaceIn(const std::vector<std::shared_ptr<T>>& list) {
  // Opened before the delete, so an exception from any insert leaves the function before Commit
  // and the old rows remain.
  sqlite::Transaction tx(_connection);
  auto& del = Cached<T>("delete-all", [] { return "delete from " + sqlite::QuoteIdentifier(T::Table().name); });
  del.Run();
  del.Reset();
  // Null entries are skipped. The plain insert makes two entries with the same key an error, which
  // undoes the whole replacement.
  for (auto& i : list)
    if (i) InsertRow(*i, false);
  tx.Commit();
}

template <typename T>
void DBService::ReplaceItems(const std::vector<std::shared_ptr<T>>* list) {
  // Null counts as an empty list here and clears the table, whereas ReplaceAllowEmpty leaves the
  // table alone for null. The static list lets both branches refer to an existing vector without
  // copying.
  static const std::vector<std::shared_ptr<T>> kNone;
  ReplaceIn<T>(list ? *list : kNone);
}

template <typename T>
void DBService::ReplaceAllowEmpty(const std::vector<std::shared_ptr<T>>* list) {
  if (list) ReplaceIn<T>(*list);
}

}  // namespace game
