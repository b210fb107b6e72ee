#pragma once
// Remote values that are tables by level: {"data": [{"key": firstLevel, "value": v}, ...]}.
// Entries are expected in ascending order of key; look-ups do not sort.
#include <optional>
#include <string>
#include <vector>

#include "sdk/core/RemoteConfigKey.h"

namespace sdk {

struct IntKeyCondition {
  int key = 0;
  int value = 0;
};
struct StringByCondition {
  int key = 0;
  std::string value;
};

class IntByLevelCollectionRemote {
 public:
  RemoteConfigKey key;
  std::vector<IntKeyCondition> data;
  explicit IntByLevelCollectionRemote(RemoteConfigKey k) : key(k) {}
  // Reads the remote text; empty keeps `data`. Throws std::runtime_error on
  // a text that is not a table.
  void Load();
};

class StringByLevelCollectionRemote {
 public:
  RemoteConfigKey key;
  std::optional<std::vector<StringByCondition>> data;  // nullopt: no data
  explicit StringByLevelCollectionRemote(RemoteConfigKey k) : key(k) {}
  // Reads the remote text; empty clears `data`. Throws on a bad table.
  void Load();
  std::string GetKey() const { return engine::EnumName(key); }
  std::string GetString() const;
};

}  // namespace sdk
