/*
 * Sends record reads and writes through two layers: memoryCache in front, and the tables behind
 * DBService after it. A template read fills the cache with the whole table when the cache has no
 * rows of that class, and a template write changes the cache first and the database second. The
 * state is static, so callers share one cache, one current game-data record and one token. Of the
 * templates, GetList turns an exception into an empty result, while the others let it reach the
 * caller. No lock is taken in the templates or in the cache, so calls must not overlap between
 * threads.
 */
#pragma once
// The one door to the local data store: the player's game-data record (kept
// in memory and shared by every caller), configuration and version rows
// through the memory cache, user properties and advertisement counters.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/data/DBService.h"
#include "foundation/data/MemoryCache.h"
#include "foundation/data/Records.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

class DBHelper {
 public:
  static inline MemoryCache memoryCache;
  static inline std::shared_ptr<DBGameData> cache_gameData;
  static inline bool calledSaveGame = false;
  static inline std::string PLAYER_TOKEN;

  // Game data.
  static std::shared_ptr<DBGameData> GetGameData();
  static void SaveGameData(const std::shared_ptr<DBGameData>& gameData, bool forceSave = false);
  static void InvokeSaveGameData(bool hasChangeAssets);
  // Writes the record held in memory; failures are logged, never thrown.
  static void PersitGameData();
  static void ReplaceGameData(const std::shared_ptr<DBGameData>& gameData);
  static void ClearCache();
  static void ClearAllPlayerData();
  static std::string GetPlayerId();
  static std::string GetPlayerToken();

  // Advertisement counters: +1, save, the new count.
  static int IncreaseAdCount_Inter();
  static int IncreaseAdCount_RewardedVideo();
  static int IncreaseAdCount_AppOpen();

  // User properties (texts of the record's property block).
  static void SetUserProperty(const std::string& key, const std::string& value, bool forceUpdate);
  static void SetUserProperty(const std::shared_ptr<DBGameData>& gameData, const std::string& key, const std::string& value,
                              bool forceUpdate);
  static std::string GetUserProperty(const std::string& key, const std::string& defaultValue);
  static std::string GetUserProperty(const std::shared_ptr<DBGameData>& gameData, const std::string& key,
                                     const std::string& defaultValue);
  static int GetUserPropertyInt(const std::string& key, int defaultValue);
  static int GetUserPropertyInt(const std::shared_ptr<DBGameData>& gameData, const std::string& key, int defaultValue);
  static void ClearUserProperty(const std::string& key);

  // Configuration rows, by exact name.
  static std::shared_ptr<DBGameConfig> GetGameConfigByName(const std::string& name);
  static std::shared_ptr<DBGameConfig> GetGameConfigByName(const std::string& name,
                                                           const std::vector<std::shared_ptr<DBGameConfig>>* listConfig);
  static std::string GetConfigString(const std::string& name, const std::string& defaultValue);
  static int GetConfigInt(const std::string& name, int defaultValue);
  static int GetConfigInt(const std::string& name, const std::vector<std::shared_ptr<DBGameConfig>>* listConfig,
                          int defaultValue);
  static float GetConfigFloat(const std::string& name, float defaultValue);
  static std::pair<bool, float> GetGameConfigFloat(const std::string& name, float defaultValue);
  static std::pair<bool, double> GetGameConfigDouble(const std::string& name, double defaultValue);
  static std::pair<bool, int> GetGameConfigInt(const std::string& name, int defaultValue);
  static std::pair<bool, std::string> GetGameConfigString(const std::string& name, const std::string& defaultValue);

  // Versions.
  static Text GetConfigSetName();
  static std::vector<std::shared_ptr<DBConfigVersion>> GetConfigVersions();
  static std::shared_ptr<DBConfigVersion> GetConfigVersion(const std::string& name);
  static int GetVersionInt(const std::string& name, int defaultValue);

  // Currency: change the record, set the "currency" user property and send
  // the asset-change event.
  static void IncreaseGold(const std::shared_ptr<DBGameData>& g, double value, const std::string& location,
                           const std::map<std::string, std::string>* extra = nullptr, bool force = false);
  static void DecreaseGold(const std::shared_ptr<DBGameData>& g, double value, const std::string& location,
                           const std::map<std::string, std::string>* extra = nullptr, bool force = false);
  static void IncreaseRuby(const std::shared_ptr<DBGameData>& g, double value, const std::string& location,
                           const std::map<std::string, std::string>* extra = nullptr, bool force = false);
  static void DecreaseRuby(const std::shared_ptr<DBGameData>& g, double value, const std::string& location,
                           const std::map<std::string, std::string>* extra = nullptr, bool force = false);
  static void IncreaseSkipAdsToken(const std::shared_ptr<DBGameData>& g, int value, const std::string& location,
                                   const std::map<std::string, std::string>* extra = nullptr, bool force = false);
  static void DecreaseSkipAdsToken(const std::shared_ptr<DBGameData>& g, int value, const std::string& location,
                                   const std::map<std::string, std::string>* extra = nullptr, bool force = false);

  // Generic record operations through the cache.
  template <typename T>
  static std::vector<std::shared_ptr<T>> GetList() {
    // The returned vector is the caller's own, but its pointers are the ones held by the cache.
    // Changing a field of a returned record therefore changes what later callers see, without
    // writing anything to the database.
    try {
      // GetListItems gives null for a table without rows, not an empty list. A table that is empty
      // in the database is therefore queried again on each call, and the first call after rows
      // appear finds them.
      if (auto cached = memoryCache.GetListItems<T>()) return *cached;
      auto rows = DBService::getInstance()->GetList<T>();
      memoryCache.AddItems<T>(&rows);
      return rows;
    } catch (const std::exception& e) {
      // A failed read looks the same to the caller as an empty table, and the log line is the only
      // difference. Nothing has been cached when the query throws, so the next call tries the
      // database again.
      SimpleLog::LogError("DBHelper.GetList " + T::Table().name + ": " + e.what());
      return {};
    }
  }
  // The service writes with "insert or replace", so an item whose key already exists takes the
  // place of the old row, just as it takes the old entry's place in the cache. A null item is
  // ignored by both layers. An item without a cache key is still written to the database but is
  // not kept in memory.
  template <typename T>
  static void AddNewItem(const std::shared_ptr<T>& item) {
    memoryCache.SaveItem<T>(item);
    DBService::getInstance()->AddNewItem<T>(item.get());
  }
  // Merges the list into what is already there: rows and cache entries with other keys stay. Use
  // SaveConfigs when the list is meant to be the complete content of the table. A null list
  // changes nothing in either layer.
  template <typename T>
  static void AddNewItems(const std::vector<std::shared_ptr<T>>* list) {
    memoryCache.AddItems<T>(list);
    DBService::getInstance()->AddNewItems<T>(list);
  }
  // The first lookup for a class loads the complete table, so further lookups by id are answered
  // from memory without a query. The id is compared with the record's cache key, getId(), which
  // need not be the table's primary key. An unknown id gives null.
  template <typename T>
  static std::shared_ptr<T> GetItemById(const std::string& itemId) {
    if (memoryCache.NeedReloadCache<T>()) {
      auto rows = DBService::getInstance()->GetList<T>();
      memoryCache.AddItems<T>(&rows);
    }
    return memoryCache.GetItem<T>(itemId);
  }
  // Here the list is the complete new content: rows that are not in it disappear from the cache
  // and from the table. Both layers treat the edge cases alike, which keeps them in step: a null
  // list leaves the old rows, while an empty list removes them all.
  template <typename T>
  static void SaveConfigs(const std::vector<std::shared_ptr<T>>* items) {
    memoryCache.SaveConfigs<T>(items);
    DBService::getInstance()->SaveConfigs<T>(items);
  }

 private:
  static inline bool s_FallbackChosen = false;  // cache_gameData came from the first-row fallback
  static inline std::string s_FallbackPlayerId;
  static void ChangeCurrency(const std::shared_ptr<DBGameData>& g, const char* assetType, const char* changeType,
                             double value, double before, double after, const std::string& location,
                             const std::map<std::string, std::string>* extra);
};

}  // namespace game
