/*
 * Holds records by class and then by key, handing out shared pointers and not copies. MemoryCache
 * finds or creates the CacheTable for a class and passes the call on to it. Each table pairs a map
 * for lookup with a key list that keeps the order, and both must change together. The cache never
 * reads the database itself: an empty table is the signal for the caller to load the rows and add
 * them.
 */
#pragma once
// Table rows kept in memory, one table per record class, keyed by each
// record's cache key. Records with an empty key are never stored.
#include <any>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace game {

template <typename T>
class CacheTable {
 public:
  using Ptr = std::shared_ptr<T>;
  using List = std::vector<Ptr>;

  Ptr GetItem(const std::string& id) const {
    auto it = m_Data.find(id);
    return it == m_Data.end() ? nullptr : it->second;
  }
  // A known key gets the new record but keeps its old place: saving a, b and then a again gives
  // the order a, b. Adding the key to m_Order only on insertion keeps it there once.
  void SaveItem(const Ptr& item) {
    if (!item) return;
    auto key = item->getId();
    if (!key || key->empty()) return;
    auto [it, inserted] = m_Data.insert_or_assign(*key, item);
    if (inserted) m_Order.push_back(*key);
  }
  void AddItems(const List* list) {
    if (!list || list->empty()) return;
    for (auto& i : *list) SaveItem(i);
  }
  // A null list empties the table here, while SaveConfigs keeps the old rows for null.
  void ReplaceItems(const List* list) {
    ClearItems();
    AddItems(list);
  }
  void SaveConfigs(const List* list) {
    if (!list) return;
    ClearItems();
    AddItems(list);
  }
  // Null when the table is empty.
  std::unique_ptr<List> GetListItems() const {
    if (m_Data.empty()) return nullptr;
    auto out = std::make_unique<List>();
    out->reserve(m_Order.size());
    for (auto& k : m_Order)
      if (auto it = m_Data.find(k); it != m_Data.end()) out->push_back(it->second);
    return out;
  }
  void DeleteIds(const std::vector<std::string>& ids) {
    for (auto& id : ids) DeleteId(id);
  }
  void DeleteId(const std::string& id) {
    // The key list is searched only if the map really held the id. One removal is enough, since a
    // key is listed once.
    if (m_Data.erase(id))
      for (auto it = m_Order.begin(); it != m_Order.end(); ++it)
        if (*it == id) {
          m_Order.erase(it);
          break;
        }
  }
  void ClearItems() {
    m_Data.clear();
    m_Order.clear();
  }
  // A table that was never loaded and one that was loaded without rows look the same here.
  bool NeedReload() const { return m_Data.empty(); }
  size_t Count() const { return m_Data.size(); }

 private:
  std::unordered_map<std::string, Ptr> m_Data;
  std::vector<std::string> m_Order;  // order of first storing
};

class MemoryCache {
 public:
  // Ends the tables themselves, so a reference from GetCacheTable must not be used afterwards.
  // Records that callers still hold stay alive.
  void ClearCache() { m_Tables.clear(); }

  template <typename T>
  CacheTable<T>& GetCacheTable() {
    auto it = m_Tables.find(typeid(T));
    // The table sits behind a shared pointer, so its address stays the same when the map grows.
    if (it == m_Tables.end()) it = m_Tables.emplace(typeid(T), std::make_shared<CacheTable<T>>()).first;
    // The cast cannot meet another type, because the entry under typeid(T) is created only above,
    // with the same T.
    return *std::any_cast<std::shared_ptr<CacheTable<T>>&>(it->second);
  }
  template <typename T>
  bool NeedReloadCache() {
    // Looks first, so that merely asking does not create an empty table.
    auto it = m_Tables.find(typeid(T));
    return it == m_Tables.end() || GetCacheTable<T>().NeedReload();
  }
  template <typename T> void SaveItem(const std::shared_ptr<T>& i) { GetCacheTable<T>().SaveItem(i); }
  template <typename T> void AddItems(const std::vector<std::shared_ptr<T>>* l) { GetCacheTable<T>().AddItems(l); }
  template <typename T> void ReplaceItems(const std::vector<std::shared_ptr<T>>* l) { GetCacheTable<T>().ReplaceItems(l); }
  template <typename T> void SaveConfigs(const std::vector<std::shared_ptr<T>>* l) { GetCacheTable<T>().SaveConfigs(l); }
  template <typename T> auto GetListItems() { return GetCacheTable<T>().GetListItems(); }
  template <typename T> std::shared_ptr<T> GetItem(const std::string& id) { return GetCacheTable<T>().GetItem(id); }
  template <typename T> void DeleteIds(const std::vector<std::string>& ids) { GetCacheTable<T>().DeleteIds(ids); }
  template <typename T> void DeleteId(const std::string& id) { GetCacheTable<T>().DeleteId(id); }

 private:
  // One table per record class, keyed by the class.
  std::unordered_map<std::type_index, std::any> m_Tables;
};

}  // namespace game
