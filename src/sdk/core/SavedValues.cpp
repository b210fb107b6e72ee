/*
 * Keeps small values in PlayerPrefs under a name, and turns number lists and pairs into text and
 * back. The plain types read and write the store directly or through a copy in memory. The
 * remote-backed types share one path: once a fetch has finished and the key has a remote value,
 * Value copies that value into the store if it differs, and then answers from the store. The last
 * remote value therefore still applies in a later run before its fetch ends. Lists are saved as
 * comma-separated text, so the parsing helpers at the top decide what counts as readable.
 */
#include "sdk/core/SavedValues.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Serialize.h"
#include "sdk/core/RemoteConfigController.h"
#include "sdk/core/RemoteConfigHelper.h"

namespace sdk {

using engine::PlayerPrefs;

namespace {
// A number written alone, with blanks around it allowed ("1, 4, 8" is typed by people).
template <typename T>
bool ParseNumber(std::string_view s, T& out) {
  // The cast matters: std::isspace is undefined for a negative char, which a non-ASCII byte can
  // be.
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The number must use up the whole text: "12x" stops at the x and fails. An empty text, a
  // leading "+" and a number too large for T fail too.
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}
// Keeps empty parts: "1,,2" gives "1", "" and "2", and the empty text gives one empty part. The
// parts are views into s, so the text behind it must outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t i = s.find(sep, start);
    if (i == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, i - start));
    start = i + 1;
  }
}
// The whole numbers of a comma-separated text (the empty text: none), or
// nullopt when a part is not one. Logs nothing.
std::optional<std::vector<int>> TryListInt(const std::string& text) {
  std::vector<int> out;
  // Without this, Split would give one empty part, which ParseNumber rejects, and a saved empty
  // list could not be read back.
  if (text.empty()) return out;
  for (auto part : Split(text, ',')) {
    int v = 0;
    if (!ParseNumber(part, v)) return std::nullopt;
    out.push_back(v);
  }
  return out;
}
}  // namespace

// ---- PlayerPrefInt ----

PlayerPrefInt::PlayerPrefInt(std::string name) : _name(std::move(name)) {}
PlayerPrefInt::PlayerPrefInt(std::string name, int defaultValue) : _name(std::move(name)) {
  // Writes the default to the store at once, so HasKey is true from here on and a different
  // default given in a later run has no effect.
  if (!PlayerPrefs::HasKey(_name)) PlayerPrefs::SetInt(_name, defaultValue);
}
PlayerPrefInt::PlayerPrefInt(PlayerPrefEnum e) : _name(std::string("extra_") + engine::EnumName(e)) {}

int PlayerPrefInt::Value() const { return PlayerPrefs::GetInt(_name, 0); }
void PlayerPrefInt::SetValue(int v) {
  // An unchanged value is neither written nor announced. A missing key reads as 0, so setting 0 on
  // it leaves it missing.
  if (v == Value()) return;
  PlayerPrefs::SetInt(_name, v);
  if (!OnChanged.empty()) OnChanged.Invoke(v);
}
void PlayerPrefInt::SetBoolValue(bool v) {
  // Compared as a bool: when BoolValue already reads v, the stored number stays as it is.
  if (v == BoolValue()) return;
  PlayerPrefs::SetInt(_name, v ? 1 : 0);
  if (!OnChanged.empty()) OnChanged.Invoke(v ? 1 : 0);
}
bool PlayerPrefInt::HasKey() const { return PlayerPrefs::HasKey(_name); }

// ---- PlayerPrefLong ----

PlayerPrefLong::PlayerPrefLong(std::string name) : _name(std::move(name)) {
  // The number is stored as text and parsed once, here. SetValue then compares with the copy in
  // memory, so it does not notice a write made under the same name by another object.
  std::string s = PlayerPrefs::GetString(_name, "");
  if (s.empty()) return;
  int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) {
    engine::Debug::LogError("PlayerPrefLong: the value under \"" + _name + "\" is not a number; reading 0");
    return;
  }
  _currentValue = v;
}
void PlayerPrefLong::SetValue(int64_t v) {
  if (v == _currentValue) return;
  _currentValue = v;
  PlayerPrefs::SetString(_name, std::to_string(v));
  if (!OnChanged.empty()) OnChanged.Invoke(v);
}

// ---- PlayerPrefString ----

PlayerPrefString::PlayerPrefString(std::string name, std::string defaultValue)
    : _name(std::move(name)), _default(std::move(defaultValue)) {}
std::string PlayerPrefString::Value() const {
  return PlayerPrefs::HasKey(_name) ? PlayerPrefs::GetString(_name, _default) : _default;
}
void PlayerPrefString::SetValue(const std::string& v) {
  // Setting the default while nothing is stored writes nothing, because Value already answers the
  // default.
  if (v != Value()) PlayerPrefs::SetString(_name, v);
}
// A stored empty text counts as absent here, although Value returns it as "" and not as the
// default.
bool PlayerPrefString::Exist() const { return PlayerPrefs::HasKey(_name) && !PlayerPrefs::GetString(_name).empty(); }
void PlayerPrefString::Clear() { PlayerPrefs::DeleteKey(_name); }

// ---- PlayerPrefListInt ----

PlayerPrefListInt::PlayerPrefListInt(std::string k, std::vector<int> value)
    : defaultValue(std::move(value)), key(std::move(k)) {
  // The default is only taken into memory; it reaches the store with the first Save. With a
  // default of 1,2 and no key, Add(3) stores "1,2,3".
  m_Current = PlayerPrefs::HasKey(key) ? Get() : defaultValue;
}
std::vector<int> PlayerPrefListInt::Get() const {
  // Reads the store and not m_Current. A stored text that does not parse gives an empty list, not
  // defaultValue.
  return QuernoSerializationExtensions::ListIntFromString(
      PlayerPrefs::GetString(key, QuernoSerializationExtensions::ToString(defaultValue)));
}
bool PlayerPrefListInt::Contains(int v) const {
  return std::find(m_Current.begin(), m_Current.end(), v) != m_Current.end();
}
void PlayerPrefListInt::Add(int add) {
  m_Current.push_back(add);
  Save();
}
bool PlayerPrefListInt::AddDistinct(int add) {
  if (Contains(add)) return false;
  m_Current.push_back(add);
  Save();
  return true;
}
void PlayerPrefListInt::Remove(int remove) {
  auto it = std::find(m_Current.begin(), m_Current.end(), remove);
  // Drops the first match only: removing 4 from 4,7,4 leaves 7,4, where RemoveAll leaves 7.
  if (it != m_Current.end()) m_Current.erase(it);
  Save();
}
void PlayerPrefListInt::RemoveAll(int remove) {
  m_Current.erase(std::remove(m_Current.begin(), m_Current.end(), remove), m_Current.end());
  Save();
}
void PlayerPrefListInt::Clear() {
  // Saves an empty text instead of deleting the key, so the default does not come back at the next
  // construction.
  m_Current.clear();
  Save();
}
void PlayerPrefListInt::Save() { PlayerPrefs::SetString(key, QuernoSerializationExtensions::ToString(m_Current)); }

// ---- remote-backed values ----

namespace {
bool FetchFinished() {
  auto s = SharedRemoteConfigController::FetchStatus;
  // A failed fetch counts as finished; only the list type below insists on a successful one.
  return s == ConfigFetchStatus::Fetched || s == ConfigFetchStatus::FetchedFail;
}
}  // namespace

int PlayerPrefRemoteInt::SavedData() const { return PlayerPrefs::GetInt(key, value); }
void PlayerPrefRemoteInt::SetSavedData(int v) { PlayerPrefs::SetInt(key, v); }
int PlayerPrefRemoteInt::Value() {
  if (FetchFinished() && RemoteConfigController::RemoteHasValue(key)) {
    // Narrowed by clamping: a remote 3000000000 is stored as 2147483647.
    int remote = ClampToInt(RemoteConfigHelper::GetValueInt(key, 0));
    if (remote != SavedData()) SetSavedData(remote);
  }
  return SavedData();
}

std::string PlayerPrefRemoteString::SavedData() const { return PlayerPrefs::GetString(key, value); }
void PlayerPrefRemoteString::SetSavedData(const std::string& v) { PlayerPrefs::SetString(key, v); }
std::string PlayerPrefRemoteString::Value() {
  if (FetchFinished() && RemoteConfigController::RemoteHasValue(key)) {
    std::string remote = RemoteConfigHelper::GetValueString(key);
    if (remote != SavedData()) SetSavedData(remote);
  }
  return SavedData();
}
std::string PlayerPrefRemoteString::DefaultValueWhenEmpty() {
  std::string v = Value();
  // Covers a value that is present but empty, for which Value alone would answer "".
  return v.empty() ? value : v;
}

bool PlayerPrefRemoteBool::SavedData() const { return PlayerPrefs::GetInt(key, value ? 1 : 0) != 0; }
void PlayerPrefRemoteBool::SetSavedData(bool v) { PlayerPrefs::SetInt(key, v ? 1 : 0); }
bool PlayerPrefRemoteBool::Value() {
  if (FetchFinished() && RemoteConfigController::RemoteHasValue(key)) {
    bool remote = RemoteConfigHelper::GetValueBoolean(key);
    if (remote != SavedData()) SetSavedData(remote);
  }
  return SavedData();
}

float PlayerPrefRemoteFloat::SavedData() const { return PlayerPrefs::GetFloat(key, value); }
void PlayerPrefRemoteFloat::SetSavedData(float v) { PlayerPrefs::SetFloat(key, v); }
float PlayerPrefRemoteFloat::Value() {
  if (FetchFinished() && RemoteConfigController::RemoteHasValue(key)) {
    float remote = static_cast<float>(RemoteConfigHelper::GetValueDouble(key));
    // A difference of 0.001 or less counts as float noise and is not stored: with 1.5 saved, a
    // remote 1.5004 is ignored and 1.502 is taken.
    if (std::fabs(remote - SavedData()) > 0.001f) SetSavedData(remote);
  }
  return SavedData();
}

std::vector<int> PlayerPrefRemoteArrayInt::SavedData() const {
  std::string stored = PlayerPrefs::GetString(key, QuernoSerializationExtensions::ToString(defaultValue));
  // An empty saved text is a valid empty list and does not fall back to the default.
  if (auto list = TryListInt(stored)) return *list;
  ReportBadList(stored, false);
  return defaultValue;
}
std::vector<int> PlayerPrefRemoteArrayInt::Value() {
  if (SharedRemoteConfigController::FetchStatus == ConfigFetchStatus::Fetched &&
      RemoteConfigController::RemoteHasValue(key)) {
    std::string remote = RemoteConfigController::GetValue(key).StringValue;
    std::string stored = PlayerPrefs::GetString(key, QuernoSerializationExtensions::ToString(defaultValue));
    // Compares the raw texts, so "1, 4" differs from "1,4" and is stored with its blank; parsing
    // ignores it.
    if (remote != stored) {
      // A list that does not read is not copied in: the saved values stay.
      if (TryListInt(remote))
        PlayerPrefs::SetString(key, remote);
      else
        ReportBadList(remote, true);
    }
  }
  return SavedData();
}
void PlayerPrefRemoteArrayInt::ReportBadList(const std::string& text, bool remote) const {
  if (text == m_ReportedText) return;  // once per bad text, not at every read
  m_ReportedText = text;
  engine::Debug::LogError(fmt::format("{} value of {} \"{}\" is not a comma-separated list of whole numbers; {}",
                                      remote ? "remote" : "saved", key, text,
                                      remote ? "the saved values are kept" : "the default values are used"));
}

// ---- lists as text ----

std::string QuernoSerializationExtensions::ToString(const std::vector<int>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + std::to_string(list[i]);
  return out;
}
std::string QuernoSerializationExtensions::ToString(const std::vector<float>& list) {
  std::string out;
  // fmt writes the shortest text that reads back as the same float, so 0.1f becomes "0.1", where
  // std::to_string would give "0.100000".
  for (size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + fmt::format("{}", list[i]);
  return out;
}
std::vector<int> QuernoSerializationExtensions::ListIntFromString(const std::string& text) {
  if (auto list = TryListInt(text)) return *list;
  engine::Debug::LogError("Parse err");
  return {};
}
std::vector<float> QuernoSerializationExtensions::ListFloatFromString(const std::string& text) {
  std::vector<float> out;
  for (auto part : Split(text, ',')) {
    float v = 0;
    // One bad part discards the whole list. The empty text is one empty part, so it is logged too,
    // unlike in the whole-number list.
    if (!ParseNumber(part, v)) {
      engine::Debug::LogError("Parse err");
      return {};
    }
    out.push_back(v);
  }
  return out;
}
namespace {
// Reads "1:5,2:8" as (1,5) and (2,8), in the order written. It is all or nothing: a missing colon,
// a second colon as in "1:2:3", or a repeated key as in "1:5,1:7" gives an empty result. The map
// serves only to spot repeats.
template <typename V>
std::vector<std::pair<int, V>> DictFromString(const std::string& text) {
  std::vector<std::pair<int, V>> out;
  std::map<int, bool> seen;
  for (auto pair : Split(text, ',')) {
    auto kv = Split(pair, ':');
    int k = 0;
    V v{};
    if (kv.size() != 2 || !ParseNumber(kv[0], k) || !ParseNumber(kv[1], v) || seen.count(k)) {
      engine::Debug::LogError("Parse err: bad or repeated pair \"" + std::string(pair) + "\"");
      return {};
    }
    seen[k] = true;
    out.emplace_back(k, v);
  }
  return out;
}
}  // namespace
std::vector<std::pair<int, int>> QuernoSerializationExtensions::DictIntFromString(const std::string& text) {
  return DictFromString<int>(text);
}
std::vector<std::pair<int, float>> QuernoSerializationExtensions::DictFloatFromString(const std::string& text) {
  return DictFromString<float>(text);
}
std::string QuernoSerializationExtensions::RemoveWhiteSpace(const std::string& text) {
  std::string out;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

// ---- reflection ----

void PlayerPrefListInt::Reflect(engine::TypeBuilder<PlayerPrefListInt>& t) {
  // The strings are the member names that data is matched against, so renaming one stops existing
  // data from filling its field. The same holds for the types below.
  t.Field("defaultValue", &PlayerPrefListInt::defaultValue).Field("key", &PlayerPrefListInt::key);
}
void PlayerPrefRemoteInt::Reflect(engine::TypeBuilder<PlayerPrefRemoteInt>& t) {
  t.Field("key", &PlayerPrefRemoteInt::key).Field("value", &PlayerPrefRemoteInt::value);
}
void PlayerPrefRemoteString::Reflect(engine::TypeBuilder<PlayerPrefRemoteString>& t) {
  t.Field("key", &PlayerPrefRemoteString::key).Field("value", &PlayerPrefRemoteString::value);
}
void PlayerPrefRemoteBool::Reflect(engine::TypeBuilder<PlayerPrefRemoteBool>& t) {
  t.Field("key", &PlayerPrefRemoteBool::key).Field("value", &PlayerPrefRemoteBool::value);
}
void PlayerPrefRemoteFloat::Reflect(engine::TypeBuilder<PlayerPrefRemoteFloat>& t) {
  t.Field("key", &PlayerPrefRemoteFloat::key).Field("value", &PlayerPrefRemoteFloat::value);
}
void PlayerPrefRemoteArrayInt::Reflect(engine::TypeBuilder<PlayerPrefRemoteArrayInt>& t) {
  t.Field("defaultValue", &PlayerPrefRemoteArrayInt::defaultValue).Field("key", &PlayerPrefRemoteArrayInt::key);
}

}  // namespace sdk
