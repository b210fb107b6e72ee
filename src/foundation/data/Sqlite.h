#pragma once
// A thin RAII layer over SQLite: a connection, prepared statements with bound
// values, and a transaction guard. SQL text is only ever written by our own
// code (table and column names from record declarations); values always go
// through Bind.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace game::sqlite {

class Error : public std::runtime_error {
 public:
  Error(int code, const std::string& message) : std::runtime_error(message), m_Code(code) {}
  int code() const { return m_Code; }  // primary SQLite result code
  // The file is not a database or is damaged.
  bool IsCorrupt() const;
  bool IsConstraint() const;

 private:
  int m_Code;
};

class Statement;

class Connection {
 public:
  // SQLite's open flags: read-write (2) | create (4).
  static constexpr int kReadWriteCreate = 6;
  // Refuses a database path that is a symbolic link (SQLite 3.31 and later).
  static constexpr int kNoFollow = 0x01000000;

  Connection() = default;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& o) noexcept;
  Connection& operator=(Connection&& o) noexcept;

  // Throws Error when the file cannot be opened.
  void Open(const std::string& path, int flags = kReadWriteCreate);
  void Close();
  bool IsOpen() const { return m_Db != nullptr; }
  const std::string& path() const { return m_Path; }

  // Runs fixed SQL text (no values) such as "begin"; throws on failure.
  void Execute(const char* sql);
  Statement Prepare(const std::string& sql);
  int64_t LastInsertRowId() const;
  int Changes() const;
  sqlite3* handle() const { return m_Db; }

 private:
  sqlite3* m_Db = nullptr;
  std::string m_Path;
};

class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, sqlite3_stmt* st) : m_Db(db), m_St(st) {}
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& o) noexcept;
  Statement& operator=(Statement&& o) noexcept;

  // Parameters are 1-based.
  void BindNull(int index);
  void Bind(int index, int64_t value);
  void Bind(int index, double value);
  void Bind(int index, const std::string& value);
  void Bind(int index, const std::optional<std::string>& value);

  // True when a row is ready; false when done. Throws on errors.
  bool Step();
  // Runs to completion (statements without rows).
  void Run();
  // Clears the result state and the bindings for the next use.
  void Reset();

  int ColumnCount() const;
  std::string ColumnName(int column) const;
  bool IsNull(int column) const;
  int64_t ColumnInt64(int column) const;
  double ColumnDouble(int column) const;
  std::optional<std::string> ColumnText(int column) const;

 private:
  [[noreturn]] void Fail(int rc) const;
  sqlite3* m_Db = nullptr;
  sqlite3_stmt* m_St = nullptr;
};

// Begins a transaction; rolls it back unless Commit was called.
class Transaction {
 public:
  explicit Transaction(Connection& c);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Connection& m_Conn;
  bool m_Done = false;
};

// Quotes an identifier that comes from our own declarations.
std::string QuoteIdentifier(const std::string& name);

}  // namespace game::sqlite
