/*
 * Turns typed values into the integers and strings that the engine's store holds, and back.
 * Doubles, dates and lists all become text and go through SetString, so SetInt, SetString and
 * ClearAll are the places where the store is saved. No copy is kept here, so a read goes to the
 * store each time. Dates take a packed 64-bit form that SetDate builds and GetDate takes apart,
 * and CheckLastTime measures elapsed time from it.
 */
#include "foundation/application/GamePlayerPrefs.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "foundation/data/RecordTable.h"
#include "foundation/utils/MyUtils.h"

namespace game {

using engine::PlayerPrefs;

int GamePlayerPrefs::GetInt(const std::string& key, int d) { return PlayerPrefs::GetInt(key, d); }
void GamePlayerPrefs::SetInt(const std::string& key, int v) {
  PlayerPrefs::SetInt(key, v);
  PlayerPrefs::Save();
}
std::string GamePlayerPrefs::GetString(const std::string& key, const std::string& d) {
  return PlayerPrefs::GetString(key, d);
}
void GamePlayerPrefs::SetString(const std::string& key, const std::string& v) {
  PlayerPrefs::SetString(key, v);
  PlayerPrefs::Save();
}

void GamePlayerPrefs::IncreasePlayCountLevel(int level) {
  // The level number is the key's suffix, so level 3 is counted under "pref_click_play_count_3".
  std::string k = PREF_CLICK_PLAY_COUNT_LEVEL + std::to_string(level);
  SetInt(k, GetInt(k, 0) + 1);
}
int GamePlayerPrefs::GetPlayCountLevel(int level) { return GetInt(PREF_CLICK_PLAY_COUNT_LEVEL + std::to_string(level), 0); }

double GamePlayerPrefs::GetDouble(const std::string& key, double d) {
  // Tested first so that a missing key gives the caller's default, while text that is present but
  // unreadable gives 0.
  if (!PlayerPrefs::HasKey(key)) return d;
  return NumberText::ParseAny(PlayerPrefs::GetString(key, "")).value_or(0);
}
void GamePlayerPrefs::SetDouble(const std::string& key, double v) {
  std::ostringstream o;
  // The classic locale keeps '.' as the decimal point with no digit grouping, whatever the global
  // locale is; 17 significant digits let a double read back unchanged.
  o.imbue(std::locale::classic());
  o.precision(17);
  o << v;
  SetString(key, o.str());
}

namespace {
// The kind sits in bits 62 and 63, where the value 1 means UTC; the ticks use the 62 bits below.
constexpr uint64_t kKindUtc = 1ULL << 62;
constexpr uint64_t kTicksMask = (1ULL << 62) - 1;
int64_t NowTicks() {
  auto since = engine::Time::Now().time_since_epoch();
  // A tick is 100 ns, so the nanosecond count is divided by 100 before the epoch offset is added.
  return DateTime::kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}
}  // namespace

int64_t GamePlayerPrefs::GetDate(const std::string& key) {
  std::string s = PlayerPrefs::GetString(key, "");
  if (s.empty()) return 0;
  long long packed = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), packed);
  if (r.ec != std::errc()) return 0;
  // Masking as unsigned drops the kind bits, so a negative number, which has bit 63 set, still
  // yields its plain ticks.
  return static_cast<int64_t>(static_cast<uint64_t>(packed) & kTicksMask);
}
void GamePlayerPrefs::SetDate(const std::string& key, int64_t ticks) {
  auto packed = static_cast<long long>((static_cast<uint64_t>(ticks) & kTicksMask) | kKindUtc);
  SetString(key, std::to_string(packed));
}

int GamePlayerPrefs::CheckLastTime(const std::string& key) {
  std::string s = PlayerPrefs::GetString(key, "0");
  if (s == "0" || s.empty()) return -1;
  int64_t then = GetDate(key);
  // 10,000,000 ticks make one second: a difference of 25,000,000 gives 2.
  return static_cast<int>((NowTicks() - then) / 10000000);
}
void GamePlayerPrefs::SetLastTimeNow(const std::string& key) { SetDate(key, NowTicks()); }

namespace {
std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t p = s.find(',', start);
    // Empty fields are kept, so "a,,b" gives three entries.
    out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return out;
}
}  // namespace

// The item must hold no comma, or the next read would split it. An item already in the list
// returns early, with no write and no save.
void GamePlayerPrefs::SetList(const std::string& listKey, const std::string& item) {
  auto items = Split(PlayerPrefs::GetString(listKey, ""));
  for (auto& i : items)
    if (i == item) return;
  items.push_back(item);
  std::string joined;
  for (size_t i = 0; i < items.size(); ++i) joined += (i ? "," : "") + items[i];
  SetString(listKey, joined);
}
bool GamePlayerPrefs::IsInList(const std::string& listKey, const std::string& item) {
  for (auto& i : Split(PlayerPrefs::GetString(listKey, "")))
    if (i == item) return true;
  return false;
}
void GamePlayerPrefs::ClearAll() {
  // Empties the whole store, including the "setting_" keys that GameSetting keeps there.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
}

}  // namespace game
