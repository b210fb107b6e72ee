/*
 * Turns remote JSON text into tables of level and value through one shared parser, which is handed
 * a small function to read the value. A parse that throws leaves the old table as it was, since
 * the result is assigned only after the whole text has been read.
 */
#include "sdk/core/ByLevelCollections.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "sdk/core/RemoteConfigHelper.h"

namespace sdk {
namespace {
// {"data": [{"key": k, "value": v}]}; absent members read as 0 or empty.
template <typename Entry, typename F>
std::vector<Entry> ParseTable(const std::string& text, F readValue) {
  nlohmann::json j = nlohmann::json::parse(text);  // throws on bad JSON
  if (!j.is_object()) throw std::runtime_error("a by-level table must be a JSON object");
  std::vector<Entry> out;
  // A table without a data member is valid and empty, so the text {} yields zero entries and no
  // error.
  if (!j.contains("data") || j["data"].is_null()) return out;
  if (!j["data"].is_array()) throw std::runtime_error("member \"data\" must be an array");
  for (auto& e : j["data"]) {
    if (!e.is_object()) throw std::runtime_error("entries of \"data\" must be objects");
    Entry x;
    // An entry {"key": 5} gives key 5 with value 0 or empty text, while an explicit null counts as
    // present and makes get throw.
    if (e.contains("key")) x.key = e["key"].get<int>();
    if (e.contains("value")) readValue(x, e["value"]);
    out.push_back(x);
  }
  return out;
}
}  // namespace

void IntByLevelCollectionRemote::Load() {
  std::string text = RemoteConfigHelper::GetValueString(key, false);
  if (text.empty()) return;
  data = ParseTable<IntKeyCondition>(text, [](IntKeyCondition& x, const nlohmann::json& v) { x.value = v.get<int>(); });
}

void StringByLevelCollectionRemote::Load() {
  std::string text = RemoteConfigHelper::GetValueString(key, false);
  if (text.empty()) {
    data.reset();
    return;
  }
  data = ParseTable<StringByCondition>(text,
                                       [](StringByCondition& x, const nlohmann::json& v) { x.value = v.get<std::string>(); });
}

std::string StringByLevelCollectionRemote::GetString() const { return RemoteConfigHelper::GetValueString(key, false); }

}  // namespace sdk
