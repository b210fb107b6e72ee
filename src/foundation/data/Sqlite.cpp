/*
 * Wraps SQLite handles so that each has one owner and failures arrive as Error exceptions. A
 * Connection prepares Statements; a caller binds values, steps through the rows, reads columns,
 * and resets before the next use. A Transaction brackets several such runs and undoes them if it
 * is left without a commit.
 */
#include "foundation/data/Sqlite.h"

#include <sqlite3.h>

#include <utility>

namespace game::sqlite {

// The header repeats this value without including sqlite3.h; the build stops if the two ever
// differ.
static_assert(Connection::kNoFollow == SQLITE_OPEN_NOFOLLOW);

bool Error::IsCorrupt() const { return m_Code == SQLITE_CORRUPT || m_Code == SQLITE_NOTADB; }
bool Error::IsConstraint() const { return m_Code == SQLITE_CONSTRAINT; }

namespace {
[[noreturn]] void Throw(sqlite3* db, int rc, const std::string& what) {
  std::string msg = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  // The low byte is the primary code: an extended 2067 (unique constraint) becomes 19,
  // SQLITE_CONSTRAINT, which IsConstraint() compares with.
  throw Error(rc & 0xff, msg);
}
}  // namespace

Connection::~Connection() { Close(); }
// The source is left with a null handle, so its destructor closes nothing.
Connection::Connection(Connection&& o) noexcept : m_Db(std::exchange(o.m_Db, nullptr)), m_Path(std::move(o.m_Path)) {}
Connection& Connection::operator=(Connection&& o) noexcept {
  if (this != &o) {
    Close();
    m_Db = std::exchange(o.m_Db, nullptr);
    m_Path = std::move(o.m_Path);
  }
  return *this;
}

void Connection::Open(const std::string& path, int flags) {
  Close();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails. The message belongs to it, so it
    // is copied before the handle is closed.
    std::string msg = "cannot open database " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    if (db) sqlite3_close_v2(db);
    throw Error(rc & 0xff, msg);
  }
  sqlite3_extended_result_codes(db, 0);
  // A locked database is retried for up to 2000 ms before the call fails as busy.
  sqlite3_busy_timeout(db, 2000);
  m_Db = db;
  m_Path = path;
}

void Connection::Close() {
  // The v2 close waits for unfinalized statements, so a Statement may outlive its Connection.
  if (m_Db) sqlite3_close_v2(m_Db);
  m_Db = nullptr;
}

void Connection::Execute(const char* sql) {
  if (!m_Db) throw Error(SQLITE_MISUSE, "database is not open");
  char* err = nullptr;
  int rc = sqlite3_exec(m_Db, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    std::string msg = std::string(sql) + ": " + (err ? err : sqlite3_errstr(rc));
    sqlite3_free(err);
    throw Error(rc & 0xff, msg);
  }
}

Statement Connection::Prepare(const std::string& sql) {
  if (!m_Db) throw Error(SQLITE_MISUSE, "database is not open");
  sqlite3_stmt* st = nullptr;
  // No tail pointer is requested: only the first statement in the text is compiled.
  int rc = sqlite3_prepare_v3(m_Db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
  if (rc != SQLITE_OK) Throw(m_Db, rc, "prepare \"" + sql + "\"");
  return Statement(m_Db, st);
}

int64_t Connection::LastInsertRowId() const { return m_Db ? sqlite3_last_insert_rowid(m_Db) : 0; }
int Connection::Changes() const { return m_Db ? sqlite3_changes(m_Db) : 0; }

Statement::~Statement() {
  if (m_St) sqlite3_finalize(m_St);
}
Statement::Statement(Statement&& o) noexcept : m_Db(o.m_Db), m_St(std::exchange(o.m_St, nullptr)) {}
Statement& Statement::operator=(Statement&& o) noexcept {
  if (this != &o) {
    if (m_St) sqlite3_finalize(m_St);
    m_Db = o.m_Db;
    m_St = std::exchange(o.m_St, nullptr);
  }
  return *this;
}

// sqlite3_sql gives the text with its placeholders, so bound values stay out of the message.
void Statement::Fail(int rc) const { Throw(m_Db, rc, std::string("statement \"") + (m_St ? sqlite3_sql(m_St) : "") + "\""); }

void Statement::BindNull(int i) {
  if (int rc = sqlite3_bind_null(m_St, i); rc != SQLITE_OK) Fail(rc);
}
void Statement::Bind(int i, int64_t v) {
  if (int rc = sqlite3_bind_int64(m_St, i, v); rc != SQLITE_OK) Fail(rc);
}
void Statement::Bind(int i, double v) {
  if (int rc = sqlite3_bind_double(m_St, i, v); rc != SQLITE_OK) Fail(rc);
}
void Statement::Bind(int i, const std::string& v) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so v may be destroyed before Step().
  if (int rc = sqlite3_bind_text(m_St, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); rc != SQLITE_OK)
    Fail(rc);
}
void Statement::Bind(int i, const std::optional<std::string>& v) {
  if (v)
    Bind(i, *v);
  else
    BindNull(i);
}

bool Statement::Step() {
  int rc = sqlite3_step(m_St);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  sqlite3_reset(m_St);
  Fail(rc);
}

void Statement::Run() {
  while (Step()) {
  }
}

void Statement::Reset() {
  // A stepped statement refuses new bindings until it is reset. Resetting keeps the old values,
  // hence the separate clear.
  sqlite3_reset(m_St);
  sqlite3_clear_bindings(m_St);
}

int Statement::ColumnCount() const { return sqlite3_column_count(m_St); }
std::string Statement::ColumnName(int c) const {
  const char* n = sqlite3_column_name(m_St, c);
  return n ? n : "";
}
bool Statement::IsNull(int c) const { return sqlite3_column_type(m_St, c) == SQLITE_NULL; }
int64_t Statement::ColumnInt64(int c) const { return sqlite3_column_int64(m_St, c); }
double Statement::ColumnDouble(int c) const { return sqlite3_column_double(m_St, c); }
std::optional<std::string> Statement::ColumnText(int c) const {
  if (IsNull(c)) return std::nullopt;
  // Fetch the text before its length: this call may convert the value to UTF-8, which changes the
  // byte count.
  const unsigned char* t = sqlite3_column_text(m_St, c);
  int n = sqlite3_column_bytes(m_St, c);
  return std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n));
}

// Takes the write lock at once, so a competing writer shows up here and not halfway through the
// work.
Transaction::Transaction(Connection& c) : m_Conn(c) { m_Conn.Execute("begin immediate"); }
Transaction::~Transaction() {
  if (!m_Done) {
    // An exception leaving a destructor would end the program, so a failed rollback is swallowed.
    try {
      m_Conn.Execute("rollback");
    } catch (...) {
    }
  }
}
void Transaction::Commit() {
  m_Conn.Execute("commit");
  // Set only after the commit succeeded; if it throws, the destructor still rolls back.
  m_Done = true;
}

std::string QuoteIdentifier(const std::string& name) {
  std::string out = "\"";
  for (char ch : name) {
    // Doubles embedded quotes: a"b becomes "a""b".
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

}  // namespace game::sqlite
