/*
 * Converts the records between their C++ form and what SQLite stores. Each Table() builds its
 * column list on the first call and returns the same object afterwards. The player's property
 * block is one text column: binding a row serializes it through db_data() and ToJson(), and
 * reading a row parses it through set_db_data() and FromJson(). Both directions spell the member
 * names out by hand, so a new property has to be added to each under the same name. After a row is
 * read the block may be null, and Normalize() fills it in.
 */
#include "foundation/data/Records.h"

#include <charconv>
#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

#include "engine/core/FileIO.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/application/GamePlayerPrefs.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

DateTime DateTime::UtcNow() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  // The clock's own period differs between platforms, so the count is brought to nanoseconds
  // first; dividing by 100 then drops any part of a tick.
  auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
  return DateTime{kUnixEpochTicks + ticks};
}

// One second is 10000000 ticks, so 1.5 adds 15000000. Anything finer than a tick is cut toward
// zero. Around 1.7e9 seconds neighbouring doubles are already about 0.24 microseconds apart, so
// the last ticks are not exact.
DateTime DateTime::FromUnixSeconds(double seconds) {
  return DateTime{kUnixEpochTicks + static_cast<int64_t>(seconds * 1e7)};
}

std::string NewGuid() {
  // Each thread seeds its own generator on its first call, so concurrent callers share no state
  // and need no lock.
  static thread_local std::mt19937_64 rng = [] {
    std::random_device rd;
    std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
    return std::mt19937_64(seq);
  }();
  unsigned char b[16];
  for (int i = 0; i < 16; i += 8) {
    // Two 64-bit draws fill the 16 bytes, lowest byte first.
    uint64_t v = rng();
    for (int j = 0; j < 8; ++j) b[i + j] = static_cast<unsigned char>(v >> (8 * j));
  }
  // Keeps the low four bits and forces the high ones: 0xa7 becomes 0x47, so the third group starts
  // with 4.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
  // Forces the top two bits to 10: 0xff becomes 0xbf, so the fourth group starts with 8, 9, a or
  // b.
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < 16; ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 digits: 32 digits and 4
    // hyphens make 36 characters.
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    s += hex[b[i] >> 4];
    s += hex[b[i] & 15];
  }
  return s;
}

// ---- DBUserProperty JSON -------------------------------------------------

namespace {

// A template so that a float is formatted as a float: 0.1f is written 0.1, while widened to double
// it would become 0.10000000149011612.
template <typename F>
void AppendFloat(std::string& out, F v) {
  // The shortest form of a double takes at most 24 characters, so the buffer cannot run out.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, r.ptr);
  // Text with an exponent, such as 1e+20, is left alone, since appending .0 to it would break the
  // number.
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";  // 2 is written 2.0
  out += s;
}

void AppendText(std::string& out, const Text& t) {
  if (!t)
    out += "null";
  else
    out += engine::DumpJsonText(nlohmann::json(*t));
}

// Builds the object text piece by piece. The opening brace is there from the start; the caller
// appends the closing one.
struct Writer {
  std::string out = "{";
  bool first = true;
  // Writes the comma that separates this member from the one before, so each Key call must be
  // followed by exactly one value. The name is not escaped and has to be a plain literal.
  void Key(const char* k) {
    if (!first) out += ',';
    first = false;
    out += '"';
    out += k;
    out += "\":";
  }
  void Int(const char* k, int v) { Key(k), out += std::to_string(v); }
  void Dbl(const char* k, double v) { Key(k), AppendFloat(out, v); }
  void Flt(const char* k, float v) { Key(k), AppendFloat(out, v); }
  void Str(const char* k, const Text& v) { Key(k), AppendText(out, v); }
};

// A missing or null member leaves v as it was, which keeps the default of a fresh block. Another
// type throws and so rejects the whole text. The number is converted to T: 2.7 read into an int
// gives 2.
template <typename T>
void ReadNumber(const nlohmann::json& j, const char* k, T& v) {
  auto it = j.find(k);
  if (it == j.end() || it->is_null()) return;
  if (!it->is_number()) throw std::runtime_error(std::string("member ") + k + " is not a number");
  v = it->get<T>();
}

// Unlike ReadNumber, null is a value here: it empties v, while a missing member keeps the default.
// This matches AppendText, which writes null for an empty reference.
void ReadText(const nlohmann::json& j, const char* k, Text& v) {
  auto it = j.find(k);
  if (it == j.end()) return;
  if (it->is_null()) {
    v.reset();
    return;
  }
  if (!it->is_string()) throw std::runtime_error(std::string("member ") + k + " is not a string");
  v = it->get<std::string>();
}

// JSON keys are strings, so each one is parsed back to an int: "12" becomes 12.
void ReadIntMap(const nlohmann::json& j, const char* k, std::map<int, int>& m) {
  auto it = j.find(k);
  if (it == j.end() || it->is_null()) return;
  if (!it->is_object()) throw std::runtime_error(std::string("member ") + k + " is not an object");
  for (auto& [key, val] : it->items()) {
    int ik = 0;
    auto r = std::from_chars(key.data(), key.data() + key.size(), ik);
    // The whole key must be consumed: "12a" stops at the a and is rejected, as are an empty key
    // and one too large for int.
    if (r.ec != std::errc() || r.ptr != key.data() + key.size() || !val.is_number())
      throw std::runtime_error(std::string("member ") + k + " has an entry that is not a number");
    m[ik] = val.get<int>();
  }
}

}  // namespace

// The text is assembled by hand because an nlohmann::json object would sort its members by name
// and widen the float members to double.
std::string DBUserProperty::ToJson() const {
  Writer w;
  w.Str("fcm_token", fcm_token);
  w.Int("is_tester", is_tester);
  w.Dbl("gold_spent", gold_spent);
  w.Int("ruby_spent", ruby_spent);
  w.Flt("usd_spent", usd_spent);
  w.Int("login_day_count", login_day_count);
  w.Int("purchase_count", purchase_count);
  w.Str("mail_rewards", mail_rewards);
  w.Str("mail_delete", mail_delete);
  w.Int("skip_ads_token", skip_ads_token);
  w.Int("ad_rewarded_video_watched", ad_rewarded_video_watched);
  w.Int("ad_inter_watched", ad_inter_watched);
  w.Int("ad_app_open_watched", ad_app_open_watched);
  w.Str("user_segment", user_segment);
  w.Int("session_count", session_count);
  w.Int("game_start_count", game_start_count);
  w.Int("game_end_count", game_end_count);
  w.Int("game_win_count", game_win_count);
  w.Int("game_lose_count", game_lose_count);
  w.Int("game_revive_count", game_revive_count);
  w.Flt("rev_ad_video_all", rev_ad_video_all);
  w.Flt("rev_ad_inter_all", rev_ad_inter_all);
  w.Flt("rev_ad_banner_all", rev_ad_banner_all);
  w.Key("user_property");
  {
    // The nested object needs its own first flag; w.first only tracks commas of the outer object.
    std::string o = "{";
    bool first = true;
    for (auto& [k, v] : user_property) {
      if (!first) o += ',';
      first = false;
      o += engine::DumpJsonText(nlohmann::json(k)) + ":" + engine::DumpJsonText(nlohmann::json(v));
    }
    w.out += o + "}";
  }
  // Writes the int keys as strings, as JSON requires: level 3 played 2 times gives {"3":2}.
  // ReadIntMap reverses this.
  auto intMap = [&](const char* name, const std::map<int, int>& m) {
    w.Key(name);
    std::string o = "{";
    bool first = true;
    for (auto& [k, v] : m) {
      if (!first) o += ',';
      first = false;
      o += "\"" + std::to_string(k) + "\":" + std::to_string(v);
    }
    w.out += o + "}";
  };
  intMap("level_play_count", level_play_count);
  intMap("level_play_star", level_play_star);
  return w.out + "}";
}

// Fills a local block and returns it only when every member was accepted, so a throw never leaves
// a caller with a half-read one.
DBUserProperty DBUserProperty::FromJson(const std::string& text) {
  nlohmann::json j;
  std::string error;
  if (!engine::ParseJsonText(text, "db_data", j, error)) throw std::runtime_error(error);
  if (!j.is_object()) throw std::runtime_error("db_data: not a JSON object");
  DBUserProperty p;
  ReadText(j, "fcm_token", p.fcm_token);
  ReadNumber(j, "is_tester", p.is_tester);
  ReadNumber(j, "gold_spent", p.gold_spent);
  ReadNumber(j, "ruby_spent", p.ruby_spent);
  ReadNumber(j, "usd_spent", p.usd_spent);
  ReadNumber(j, "login_day_count", p.login_day_count);
  ReadNumber(j, "purchase_count", p.purchase_count);
  ReadText(j, "mail_rewards", p.mail_rewards);
  ReadText(j, "mail_delete", p.mail_delete);
  ReadNumber(j, "skip_ads_token", p.skip_ads_token);
  ReadNumber(j, "ad_rewarded_video_watched", p.ad_rewarded_video_watched);
  ReadNumber(j, "ad_inter_watched", p.ad_inter_watched);
  ReadNumber(j, "ad_app_open_watched", p.ad_app_open_watched);
  ReadText(j, "user_segment", p.user_segment);
  ReadNumber(j, "session_count", p.session_count);
  ReadNumber(j, "game_start_count", p.game_start_count);
  ReadNumber(j, "game_end_count", p.game_end_count);
  ReadNumber(j, "game_win_count", p.game_win_count);
  ReadNumber(j, "game_lose_count", p.game_lose_count);
  ReadNumber(j, "game_revive_count", p.game_revive_count);
  ReadNumber(j, "rev_ad_video_all", p.rev_ad_video_all);
  ReadNumber(j, "rev_ad_inter_all", p.rev_ad_inter_all);
  ReadNumber(j, "rev_ad_banner_all", p.rev_ad_banner_all);
  if (auto it = j.find("user_property"); it != j.end() && !it->is_null()) {
    if (!it->is_object()) throw std::runtime_error("member user_property is not an object");
    // An entry whose value is not a string is skipped, while a wrong type in the named members
    // throws.
    for (auto& [k, v] : it->items())
      if (v.is_string()) p.user_property[k] = v.get<std::string>();
  }
  ReadIntMap(j, "level_play_count", p.level_play_count);
  ReadIntMap(j, "level_play_star", p.level_play_star);
  return p;
}

// operator[] inserts 0 for a level not seen before, so the calls return 1, 2, 3 and so on.
int DBUserProperty::CountLevelPlay(int level) { return ++level_play_count[level]; }
// Uses find because operator[] would add an entry for each level asked about, and ToJson would
// then store it.
int DBUserProperty::GetLevelPlayCount(int level) const {
  auto it = level_play_count.find(level);
  return it == level_play_count.end() ? 0 : it->second;
}

// ---- DBGameData ----------------------------------------------------------

Text DBGameData::db_data() const {
  // Serialized afresh on each call, so changes made through the shared pointer appear the next
  // time the row is bound.
  if (!data) return std::nullopt;
  return data->ToJson();
}

void DBGameData::set_db_data(const Text& value) {
  if (!value) return;
  try {
    // Makes a new block instead of overwriting the old one; whoever still holds the previous
    // pointer keeps the previous values.
    data = std::make_shared<DBUserProperty>(DBUserProperty::FromJson(*value));
    // Only the text is cleared and the error string stays, so test the text to learn whether
    // something is held.
    m_UnreadableDbData.reset();
  } catch (const std::exception& e) {
    // Keep the row (its level and counters in columns); the block starts
    // fresh, and the text is kept aside when the row is next written.
    data.reset();
    m_UnreadableDbData = value;
    m_UnreadableDbDataError = e.what();
  }
}

// Only login_day_count differs from a default-constructed block; the zeros repeat the member
// defaults.
std::shared_ptr<DBUserProperty> DBGameData::NewUserProperties() {
  auto p = std::make_shared<DBUserProperty>();
  p->ad_rewarded_video_watched = 0;
  p->login_day_count = 1;
  p->purchase_count = 0;
  return p;
}

// Builds the record in memory only. It has two identities: uid is the table key, while getId()
// returns playerUid for the cache. createdAt and updatedAt are left at 0 ticks.
std::shared_ptr<DBGameData> DBGameData::NewGameData() {
  auto g = std::make_shared<DBGameData>();
  g->uid = NewGuid();
  g->playerUid = GamePlayerPrefs::GetString(GamePlayerPrefs::PREF_GAME_PLAYER_ID, "");
  g->exp = 0;
  g->level = 1;
  g->unlocked_level = 1;
  g->data = NewUserProperties();
  g->daily_reset_time = DateTime::UtcNow();
  SimpleLog::Log("DB new game data");
  return g;
}

// Call it after loading a row and before using data, which is null when the column was NULL or
// unreadable. An existing block is not touched, so repeated calls do no harm.
void DBGameData::Normalize() {
  if (data) return;
  data = NewUserProperties();
  if (ApplicationConfig::SHOW_LOG)
    SimpleLog::Log(StringLoggingExtensions::Colored("GameData: normalize - reset data null!", Colors::red));
}

const RecordTable<DBGameData>& DBGameData::Table() {
  // A function-local static is initialized once even when several threads make the first call.
  static const RecordTable<DBGameData> t = [] {
    using R = DBGameData;
    RecordTable<R> t;
    t.name = "DBGameData";
    // Filled in by hand because ColumnTraits has no specialization for a plain std::string.
    ColumnDef<R> uid;
    uid.name = "uid";
    uid.type = ColumnType::Varchar;
    uid.primaryKey = true;
    uid.bind = [](const R& r, sqlite::Statement& s, int i) { s.Bind(i, r.uid); };
    uid.read = [](R& r, const sqlite::Statement& s, int c) { r.uid = s.ColumnText(c).value_or(std::string()); };
    uid.isNull = [](const R&) { return false; };
    ColumnDef<R> dbData;
    dbData.name = "db_data";
    dbData.type = ColumnType::Varchar;
    dbData.bind = [](const R& r, sqlite::Statement& s, int i) { s.Bind(i, r.db_data()); };
    // A NULL column leaves data unchanged, so reading into a record already in use keeps its old
    // block.
    dbData.read = [](R& r, const sqlite::Statement& s, int c) { r.set_db_data(s.ColumnText(c)); };
    // Tests the pointer, which spares building the JSON text just to see whether there is any.
    dbData.isNull = [](const R& r) { return !r.data; };
    t.columns = {uid,
                 Column("playerUid", &R::playerUid),
                 Column("gold", &R::gold),
                 Column("ruby", &R::ruby),
                 Column("exp", &R::exp),
                 Column("level", &R::level),
                 Column("unlocked_level", &R::unlocked_level),
                 Column("name_change_count", &R::name_change_count),
                 Column("daily_reset_time", &R::daily_reset_time),
                 Column("total_gold", &R::total_gold),
                 Column("total_power", &R::total_power),
                 Column("revive", &R::revive),
                 dbData,
                 Column("createdAt", &R::createdAt),
                 Column("updatedAt", &R::updatedAt)};
    return t;
  }();
  return t;
}

const RecordTable<DBGameConfig>& DBGameConfig::Table() {
  // The key has no kAutoIncrement and an int never counts as null, so the record supplies the id
  // itself, 0 included.
  static const RecordTable<DBGameConfig> t{"DBGameConfig",
                                           {Column("id", &DBGameConfig::id, kPrimaryKey),
                                            Column("version", &DBGameConfig::version),
                                            Column("name", &DBGameConfig::name),
                                            Column("value", &DBGameConfig::value)}};
  return t;
}

const RecordTable<DBConfigVersion>& DBConfigVersion::Table() {
  // The key is name, the second column, so KeyColumn() returns 1 here; do not assume that the key
  // comes first.
  static const RecordTable<DBConfigVersion> t{"DBConfigVersion",
                                              {Column("id", &DBConfigVersion::id),
                                               Column("name", &DBConfigVersion::name, kPrimaryKey),
                                               Column("version", &DBConfigVersion::version),
                                               Column("config_set_name", &DBConfigVersion::config_set_name)}};
  return t;
}

const RecordTable<DBUpdateTask>& DBUpdateTask::Table() {
  // id is an optional int: while empty its isNull is true, which marks a task that has not yet
  // been given a number.
  static const RecordTable<DBUpdateTask> t{"DBUpdateTask",
                                           {Column("id", &DBUpdateTask::id, kPrimaryKey | kAutoIncrement),
                                            Column("name_code", &DBUpdateTask::name_code),
                                            Column("type", &DBUpdateTask::type),
                                            Column("data", &DBUpdateTask::data),
                                            Column("status", &DBUpdateTask::status),
                                            Column("retry_count", &DBUpdateTask::retry_count)}};
  return t;
}

}  // namespace game
