/*
 * Turns a pointer to a data member into a description of one column. Column() picks the
 * ColumnTraits specialization for the member's type and wraps its bind, read and null test in
 * closures that take the whole record. Code holding a RecordTable can therefore declare the table
 * and move records in and out without knowing their fields. SQLite numbers bound parameters from 1
 * but result columns from 0, so the index given to bind is not the one given to read.
 */
#pragma once
// Mapping of a record class to its SQLite table: the table is named after the
// class, with one column per stored property in declaration order. Each
// record class declares its columns once (static Table()); every statement
// the database service builds takes its identifiers from there.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/data/Sqlite.h"

namespace game {

// A date and time as ticks: 100-nanosecond intervals since 0001-01-01 00:00:00,
// stored unchanged (no time-zone conversion).
struct DateTime {
  int64_t ticks = 0;
  // 1970-01-01 is 719162 days after 0001-01-01; at 864000000000 ticks a day that makes this
  // number.
  static constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
  static DateTime UtcNow();
  static DateTime FromUnixSeconds(double seconds);
  bool operator==(const DateTime&) const = default;
};

// The order matters: Declaration() uses the enumerator's value as an index into its list of type
// names.
enum class ColumnType { Integer, Float, Varchar, Bigint };
// Separate bits, so flags combine with |: 1 | 2 = 3 marks an auto-increment primary key.
enum ColumnFlag : unsigned { kNone = 0, kPrimaryKey = 1, kAutoIncrement = 2 };

template <typename T>
struct ColumnDef {
  std::string name;
  ColumnType type = ColumnType::Integer;
  bool primaryKey = false;
  bool autoIncrement = false;
  std::function<void(const T&, sqlite::Statement&, int)> bind;
  std::function<void(T&, const sqlite::Statement&, int)> read;
  // The value is empty (auto-increment keys: let the database choose).
  std::function<bool(const T&)> isNull;

  // "name" type primary key autoincrement not null  (each flag followed by a blank)
  std::string Declaration() const {
    // SQLite derives column affinity from these words: "integer" and "bigint" give INTEGER,
    // "float" REAL and "varchar" TEXT.
    static const char* kTypes[] = {"integer", "float", "varchar", "bigint"};
    std::string d = sqlite::QuoteIdentifier(name) + " " + kTypes[static_cast<int>(type)] + " ";
    // SQLite's grammar wants autoincrement directly after primary key, so the order is fixed. An
    // auto-increment key named id gives: "id" integer primary key autoincrement not null.
    if (primaryKey) d += "primary key ";
    if (autoIncrement) d += "autoincrement ";
    if (primaryKey) d += "not null ";
    return d;
  }
};

template <typename T>
struct RecordTable {
  std::string name;
  std::vector<ColumnDef<T>> columns;
  // Returns the 0-based position of the first key column, or -1 when the table has none.
  int KeyColumn() const {
    for (size_t i = 0; i < columns.size(); ++i)
      if (columns[i].primaryKey) return static_cast<int>(i);
    return -1;
  }
};

namespace detail {
// Declared without a body, so a member type that has no specialization below stops the build at
// its Column() call.
template <typename M>
struct ColumnTraits;
template <>
struct ColumnTraits<int> {
  static constexpr ColumnType type = ColumnType::Integer;
  static void Bind(const int& v, sqlite::Statement& s, int i) { s.Bind(i, static_cast<int64_t>(v)); }
  // SQLite returns 0 for a NULL read as an integer, so a NULL column arrives here as 0.
  static void Read(int& v, const sqlite::Statement& s, int c) { v = static_cast<int>(s.ColumnInt64(c)); }
  static bool Null(const int&) { return false; }
};
template <>
struct ColumnTraits<int64_t> {
  static constexpr ColumnType type = ColumnType::Integer;
  static void Bind(const int64_t& v, sqlite::Statement& s, int i) { s.Bind(i, v); }
  static void Read(int64_t& v, const sqlite::Statement& s, int c) { v = s.ColumnInt64(c); }
  static bool Null(const int64_t&) { return false; }
};
template <>
struct ColumnTraits<bool> {
  static constexpr ColumnType type = ColumnType::Integer;
  static void Bind(const bool& v, sqlite::Statement& s, int i) { s.Bind(i, static_cast<int64_t>(v ? 1 : 0)); }
  static void Read(bool& v, const sqlite::Statement& s, int c) { v = s.ColumnInt64(c) != 0; }
  static bool Null(const bool&) { return false; }
};
template <>
struct ColumnTraits<std::optional<int>> {
  static constexpr ColumnType type = ColumnType::Integer;
  static void Bind(const std::optional<int>& v, sqlite::Statement& s, int i) {
    if (v)
      s.Bind(i, static_cast<int64_t>(*v));
    else
      s.BindNull(i);
  }
  static void Read(std::optional<int>& v, const sqlite::Statement& s, int c) {
    // Tested first because ColumnInt64 would give 0 for NULL, and an empty value could no longer
    // be told from a stored 0.
    if (s.IsNull(c))
      v.reset();
    else
      v = static_cast<int>(s.ColumnInt64(c));
  }
  static bool Null(const std::optional<int>& v) { return !v.has_value(); }
};
template <>
struct ColumnTraits<double> {
  static constexpr ColumnType type = ColumnType::Float;
  static void Bind(const double& v, sqlite::Statement& s, int i) { s.Bind(i, v); }
  static void Read(double& v, const sqlite::Statement& s, int c) { v = s.ColumnDouble(c); }
  static bool Null(const double&) { return false; }
};
template <>
struct ColumnTraits<float> {
  static constexpr ColumnType type = ColumnType::Float;
  static void Bind(const float& v, sqlite::Statement& s, int i) { s.Bind(i, static_cast<double>(v)); }
  static void Read(float& v, const sqlite::Statement& s, int c) { v = static_cast<float>(s.ColumnDouble(c)); }
  static bool Null(const float&) { return false; }
};
template <>
struct ColumnTraits<std::optional<std::string>> {
  static constexpr ColumnType type = ColumnType::Varchar;
  static void Bind(const std::optional<std::string>& v, sqlite::Statement& s, int i) { s.Bind(i, v); }
  static void Read(std::optional<std::string>& v, const sqlite::Statement& s, int c) { v = s.ColumnText(c); }
  static bool Null(const std::optional<std::string>& v) { return !v.has_value(); }
};
template <>
struct ColumnTraits<DateTime> {
  static constexpr ColumnType type = ColumnType::Bigint;
  static void Bind(const DateTime& v, sqlite::Statement& s, int i) { s.Bind(i, v.ticks); }
  static void Read(DateTime& v, const sqlite::Statement& s, int c) { v.ticks = s.ColumnInt64(c); }
  static bool Null(const DateTime&) { return false; }
};
}  // namespace detail

// A column bound to a data member.
template <typename T, typename M>
ColumnDef<T> Column(const char* name, M T::*field, unsigned flags = kNone) {
  using Tr = detail::ColumnTraits<M>;
  ColumnDef<T> c;
  c.name = name;
  c.type = Tr::type;
  c.primaryKey = flags & kPrimaryKey;
  c.autoIncrement = flags & kAutoIncrement;
  // The closures capture only the member pointer, not a record, so one ColumnDef serves all
  // records of the class.
  c.bind = [field](const T& r, sqlite::Statement& s, int i) { Tr::Bind(r.*field, s, i); };
  c.read = [field](T& r, const sqlite::Statement& s, int col) { Tr::Read(r.*field, s, col); };
  c.isNull = [field](const T& r) { return Tr::Null(r.*field); };
  return c;
}

}  // namespace game
