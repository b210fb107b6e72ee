/*
 * Gives callers one shared player record, with helpers for its currencies, properties and
 * advertisement counters, and looks up configuration values by name. GetGameData chooses the
 * record and holds it in cache_gameData; callers change that object in place, and SaveGameData
 * makes its argument the held record and writes it out. A currency change edits the record first,
 * then reports the new figures to tracking, and saves only when asked. Configuration lookups ask
 * GetList on each call unless they are handed a list, and fall back to the caller's default when
 * the name is not found.
 */
#include "foundation/data/DBHelper.h"

#include <fmt/format.h>

#include "engine/core/PlayerPrefs.h"
#include "foundation/application/GamePlayerPrefs.h"
#include "foundation/utils/MyUtils.h"
#include "tracking/KravelTracking.h"

namespace game {

namespace {
// An absent text matches nothing, not even an empty string.
bool SameText(const Text& a, const std::string& b) { return a && *a == b; }
}  // namespace

std::string DBHelper::GetPlayerId() { return GamePlayerPrefs::GetString(GamePlayerPrefs::PREF_GAME_PLAYER_ID, ""); }

std::string DBHelper::GetPlayerToken() {
  // An empty token does not count as cached, so the preference is read again on each call until it
  // holds text.
  if (PLAYER_TOKEN.empty()) PLAYER_TOKEN = engine::PlayerPrefs::GetString(GamePlayerPrefs::PREF_GAME_PLAYER_TOKEN, "");
  return PLAYER_TOKEN;
}

// Tries, in order, the held record, the row with the player's id, the first row, and a new record.
// Answers null when one of these steps throws, so callers must test the result.
std::shared_ptr<DBGameData> DBHelper::GetGameData() {
  try {
    std::string playerId = GetPlayerId();
    // A fallback record is kept only for the id it was chosen for. If the held record belongs to
    // "A" and the id becomes "B", the rows are searched again; with no "B" row the first row is
    // taken and remembered for "B", so the next call keeps it.
    bool keep = cache_gameData && (SameText(cache_gameData->playerUid, playerId) ||
                                   (s_FallbackChosen && s_FallbackPlayerId == playerId));
    if (!keep) {
      s_FallbackChosen = false;
      auto rows = GetList<DBGameData>();
      cache_gameData = nullptr;
      for (auto& r : rows)
        if (SameText(r->playerUid, playerId)) {
          cache_gameData = r;
          break;
        }
      if (!cache_gameData && !rows.empty()) {
        // The first row stands for the player; keep this very object so that
        // every caller shares it (a row without a cache key would otherwise
        // be read again, as a new object, on every call).
        cache_gameData = rows.front();
        s_FallbackChosen = true;
        s_FallbackPlayerId = playerId;
      }
    }
    if (!cache_gameData) {
      cache_gameData = DBGameData::NewGameData();
      // A new record whose id differs from the player's is marked as a fallback too; otherwise the
      // next call would discard it and search the rows again. Nothing in this function saves it.
      s_FallbackChosen = !SameText(cache_gameData->playerUid, playerId);
      s_FallbackPlayerId = playerId;
    }
    // Kept records pass through here as well, so changes made in place since the last call are
    // covered.
    cache_gameData->Normalize();
    return cache_gameData;
  } catch (const std::exception& e) {
    SimpleLog::LogError(std::string("DBGameData: ") + e.what() + " - StackTrace: (not available)");
    return nullptr;
  }
}

void DBHelper::SaveGameData(const std::shared_ptr<DBGameData>& gameData, bool) {
  // A record other than the held one is tied to the current player id, so GetGameData goes on
  // returning it even when its own playerUid differs. Passing null empties the cache and writes
  // nothing.
  if (gameData != cache_gameData) {
    s_FallbackChosen = true;
    s_FallbackPlayerId = GetPlayerId();
  }
  cache_gameData = gameData;
  InvokeSaveGameData(false);
}

void DBHelper::InvokeSaveGameData(bool) {
  PersitGameData();
  calledSaveGame = false;
}

// A failed write is logged and goes no further: the record in memory keeps its changes, and the
// caller is not told.
void DBHelper::PersitGameData() {
  if (!cache_gameData) return;
  try {
    AddNewItem<DBGameData>(cache_gameData);
  } catch (const std::exception& e) {
    SimpleLog::LogError(std::string("DBGameData: save failed: ") + e.what());
  }
}

void DBHelper::ReplaceGameData(const std::shared_ptr<DBGameData>& gameData) {
  cache_gameData = gameData;
  s_FallbackChosen = true;
  s_FallbackPlayerId = GetPlayerId();
  // The one-element list replaces the stored rows and the in-memory rows alike, so later list
  // reads agree with the held record. Unlike a normal save, an exception here reaches the caller,
  // after the held record has already been switched.
  std::vector<std::shared_ptr<DBGameData>> list{gameData};
  DBService::getInstance()->ReplaceItems<DBGameData>(&list);
  memoryCache.ReplaceItems<DBGameData>(&list);
}

// Touches memory only. The next GetGameData chooses a record afresh, and objects that callers
// still hold are no longer the shared one.
void DBHelper::ClearCache() {
  memoryCache.ClearCache();
  cache_gameData = nullptr;
  s_FallbackChosen = false;
}

void DBHelper::ClearAllPlayerData() {
  // The held record must go too, or GetGameData would keep returning the old player's data after
  // the store is wiped.
  ClearCache();
  memoryCache = MemoryCache();
  DBService::getInstance()->ClearAllPlayerData();
}

namespace {
// The member pointer selects which counter to raise, so the three public methods share one path. A
// counter at 4 becomes 5, is saved at once, and 5 is returned; 0 means there was no record to
// count in.
int Bump(int DBUserProperty::*counter) {
  auto g = DBHelper::GetGameData();
  if (!g || !g->data) {
    SimpleLog::LogError("DBHelper: no game data to count an advertisement in");
    return 0;
  }
  int v = ++((*g->data).*counter);
  DBHelper::SaveGameData(g, false);
  return v;
}
}  // namespace

int DBHelper::IncreaseAdCount_Inter() { return Bump(&DBUserProperty::ad_inter_watched); }
int DBHelper::IncreaseAdCount_RewardedVideo() { return Bump(&DBUserProperty::ad_rewarded_video_watched); }
int DBHelper::IncreaseAdCount_AppOpen() { return Bump(&DBUserProperty::ad_app_open_watched); }

void DBHelper::SetUserProperty(const std::string& key, const std::string& value, bool forceUpdate) {
  SetUserProperty(GetGameData(), key, value, forceUpdate);
}

void DBHelper::SetUserProperty(const std::shared_ptr<DBGameData>& g, const std::string& key, const std::string& value,
                               bool forceUpdate) {
  if (!g || !g->data) return;
  g->data->user_property[key] = value;
  // Without forceUpdate the value lives only in the record in memory until something saves that
  // record.
  if (forceUpdate) SaveGameData(g, false);
}

std::string DBHelper::GetUserProperty(const std::string& key, const std::string& d) { return GetUserProperty(GetGameData(), key, d); }

std::string DBHelper::GetUserProperty(const std::shared_ptr<DBGameData>& g, const std::string& key, const std::string& d) {
  if (!g || !g->data) return d;
  auto it = g->data->user_property.find(key);
  // An empty stored value is treated like a missing key, so a property cannot be used to override
  // the default with empty text.
  if (it == g->data->user_property.end() || it->second.empty()) return d;
  return it->second;
}

int DBHelper::GetUserPropertyInt(const std::string& key, int d) { return GetUserPropertyInt(GetGameData(), key, d); }
int DBHelper::GetUserPropertyInt(const std::shared_ptr<DBGameData>& g, const std::string& key, int d) {
  // The default travels through the lookup as text and is parsed back: with d = 7, a missing key
  // gives "7" and then 7. Stored text that does not parse as an integer also gives 7.
  return NumberText::ParseInteger(GetUserProperty(g, key, std::to_string(d))).value_or(d);
}

void DBHelper::ClearUserProperty(const std::string& key) {
  auto g = GetGameData();
  // Erases in memory without saving; the removal reaches the store with the next save.
  if (g && g->data) g->data->user_property.erase(key);
}

std::shared_ptr<DBGameConfig> DBHelper::GetGameConfigByName(const std::string& name) {
  try {
    auto list = GetList<DBGameConfig>();
    return GetGameConfigByName(name, &list);
  } catch (...) {
    // A failed read looks the same as an unknown name, so callers fall back to their defaults.
    return nullptr;
  }
}

std::shared_ptr<DBGameConfig> DBHelper::GetGameConfigByName(const std::string& name,
                                                            const std::vector<std::shared_ptr<DBGameConfig>>* list) {
  if (!list) return nullptr;
  for (auto& c : *list)
    if (c && SameText(c->name, name)) return c;
  return nullptr;
}

std::string DBHelper::GetConfigString(const std::string& name, const std::string& d) {
  auto c = GetGameConfigByName(name);
  if (!c) return d;
  // An entry that exists without a value gives an empty string, not the default, and that empty
  // string is written into the entry itself. The numeric getters below return the default in this
  // case.
  if (!c->value) c->value = std::string();
  return *c->value;
}

int DBHelper::GetConfigInt(const std::string& name, int d) {
  auto c = GetGameConfigByName(name);
  return c && c->value ? NumberText::ParseInteger(*c->value).value_or(d) : d;
}

int DBHelper::GetConfigInt(const std::string& name, const std::vector<std::shared_ptr<DBGameConfig>>* list, int d) {
  auto c = GetGameConfigByName(name, list);
  return c && c->value ? NumberText::ParseInteger(*c->value).value_or(d) : d;
}

float DBHelper::GetConfigFloat(const std::string& name, float d) {
  auto c = GetGameConfigByName(name);
  if (!c || !c->value) return d;
  return NumberText::ParseAnyFloat(*c->value).value_or(d);
}

// The flag tells whether the number came from the configuration, which the plain getter cannot
// show when the configured value equals the default. A missing entry, a missing value and
// unparsable text all give false with the default.
std::pair<bool, float> DBHelper::GetGameConfigFloat(const std::string& name, float d) {
  auto c = GetGameConfigByName(name);
  if (c && c->value)
    if (auto v = NumberText::ParseAnyFloat(*c->value)) return {true, *v};
  return {false, d};
}
std::pair<bool, double> DBHelper::GetGameConfigDouble(const std::string& name, double d) {
  auto c = GetGameConfigByName(name);
  if (c && c->value)
    if (auto v = NumberText::ParseAny(*c->value)) return {true, *v};
  return {false, d};
}
std::pair<bool, int> DBHelper::GetGameConfigInt(const std::string& name, int d) {
  auto c = GetGameConfigByName(name);
  if (c && c->value)
    if (auto v = NumberText::ParseInteger(*c->value)) return {true, *v};
  return {false, d};
}
std::pair<bool, std::string> DBHelper::GetGameConfigString(const std::string& name, const std::string& d) {
  auto c = GetGameConfigByName(name);
  // True as soon as the entry exists, even without a value; the text is then empty.
  if (c) return {true, c->value.value_or(std::string())};
  return {false, d};
}

// Three outcomes need telling apart: the word "null" when there are no rows, an empty string when
// the read throws, and otherwise the first row's name, which may itself be absent.
Text DBHelper::GetConfigSetName() {
  try {
    auto list = GetList<DBConfigVersion>();
    if (list.empty()) return std::string("null");
    return list.front()->config_set_name;
  } catch (...) {
    return std::string();
  }
}

std::vector<std::shared_ptr<DBConfigVersion>> DBHelper::GetConfigVersions() { return GetList<DBConfigVersion>(); }

// Exceptions from GetList pass through to the caller here, unlike in the configuration lookups.
std::shared_ptr<DBConfigVersion> DBHelper::GetConfigVersion(const std::string& name) {
  for (auto& v : GetList<DBConfigVersion>())
    if (SameText(v->name, name)) return v;
  return nullptr;
}

int DBHelper::GetVersionInt(const std::string& name, int d) {
  auto v = GetConfigVersion(name);
  return v ? v->version : d;
}

// Reports a change but does not make it, so it must run after the balances and spent totals are
// updated: the summary below is read from the record as it stands. It dereferences both the record
// and its property block, so callers test them with Ready first.
void DBHelper::ChangeCurrency(const std::shared_ptr<DBGameData>& g, const char* assetType, const char* changeType,
                              double value, double before, double after, const std::string& location,
                              const std::map<std::string, std::string>* extra) {
  auto& d = *g->data;
  tracking::KravelTracking::SetFirebaseUserProperty(
      "currency", fmt::format("{0} | {1} | {2} | {3}", g->ruby, g->gold, d.ruby_spent, d.gold_spent));
  tracking::KravelTracking::Params params;
  // The caller's extra parameters go in ahead of the standard ones.
  if (extra)
    for (auto& [k, v] : *extra) params.emplace_back(k, v);
  params.emplace_back("asset_type", std::string(assetType));
  params.emplace_back("location", location);
  params.emplace_back("change_type", std::string(changeType));
  params.emplace_back("change_value", value);
  params.emplace_back("value_after", after);
  params.emplace_back("value_before", before);
  params.emplace_back("level", g->level);
  tracking::KravelTracking::LogEvent("asset_change", &params);
}

namespace {
// Guards the currency methods: when it answers false the change is dropped as a whole, with no
// balance edit, tracking or save.
bool Ready(const std::shared_ptr<DBGameData>& g) {
  if (g && g->data) return true;
  SimpleLog::LogError("DBHelper: a currency change needs a game-data record with its property block");
  return false;
}
}  // namespace

void DBHelper::IncreaseGold(const std::shared_ptr<DBGameData>& g, double v, const std::string& loc,
                            const std::map<std::string, std::string>* extra, bool force) {
  if (!Ready(g)) return;
  // Captured before the edit because tracking sends both sides: 100 gold plus 25 reports before
  // 100, change 25, after 125.
  double before = g->gold;
  g->gold += v;
  ChangeCurrency(g, "gold", "increase", v, before, g->gold, loc, extra);
  if (force) SaveGameData(g, true);
}
void DBHelper::DecreaseGold(const std::shared_ptr<DBGameData>& g, double v, const std::string& loc,
                            const std::map<std::string, std::string>* extra, bool force) {
  if (!Ready(g)) return;
  double before = g->gold;
  g->gold -= v;
  // Added before tracking, whose summary includes the spent total. The amount is passed as a
  // positive number and change_type carries the direction: spending 30 of 100 reports 30 with
  // "decrease", before 100 and after 70. No floor is applied, so affordability must be settled
  // before the call.
  g->data->gold_spent += v;
  ChangeCurrency(g, "gold", "decrease", v, before, g->gold, loc, extra);
  if (force) SaveGameData(g, true);
}
void DBHelper::IncreaseRuby(const std::shared_ptr<DBGameData>& g, double v, const std::string& loc,
                            const std::map<std::string, std::string>* extra, bool force) {
  if (!Ready(g)) return;
  double before = g->ruby;
  g->ruby += v;
  ChangeCurrency(g, "ruby", "increase", v, before, g->ruby, loc, extra);
  if (force) SaveGameData(g, true);
}
void DBHelper::DecreaseRuby(const std::shared_ptr<DBGameData>& g, double v, const std::string& loc,
                            const std::map<std::string, std::string>* extra, bool force) {
  if (!Ready(g)) return;
  double before = g->ruby;
  g->ruby -= v;
  // The running total counts whole rubies: a fraction in the amount is cut off, so 2.9 adds 2.
  g->data->ruby_spent += static_cast<int>(v);
  ChangeCurrency(g, "ruby", "decrease", v, before, g->ruby, loc, extra);
  if (force) SaveGameData(g, true);
}
void DBHelper::IncreaseSkipAdsToken(const std::shared_ptr<DBGameData>& g, int v, const std::string& loc,
                                    const std::map<std::string, std::string>* extra, bool force) {
  if (!Ready(g)) return;
  // Tokens are kept in the property block and not on the record itself, so this read depends on
  // the Ready test above.
  int before = g->data->skip_ads_token;
  g->data->skip_ads_token += v;
  ChangeCurrency(g, "skip_ads_token", "increase", v, before, g->data->skip_ads_token, loc, extra);
  if (force) SaveGameData(g, true);
}
void DBHelper::DecreaseSkipAdsToken(const std::shared_ptr<DBGameData>& g, int v, const std::string& loc,
                                    const std::map<std::string, std::string>* extra, bool force) {
  if (!Ready(g)) return;
  int before = g->data->skip_ads_token;
  // Tokens have no spent total, and the currency summary sent by ChangeCurrency does not include
  // them; only the event shows this change.
  g->data->skip_ads_token -= v;
  ChangeCurrency(g, "skip_ads_token", "decrease", v, before, g->data->skip_ads_token, loc, extra);
  if (force) SaveGameData(g, true);
}

}  // namespace game
