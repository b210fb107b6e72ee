// Checks what a played level left in a data folder: the saved progress row
// and the analytics lines of the vendor-event log. Used after
// `game --headless --level N --replay ... --data DIR`.
//
//   level_run_check DIR N [STARS]
//
// Passes (exit 0) when the progress row has current level N, an unlocked
// level of at least N + 1 and STARS (default 3) stars stored for level N,
// and the log holds "step_by_step" events for the level's name code,
// "step_end" events for its number, and one "level_complete" and one
// "level_end" for it. Each
// failed check prints one line; the exit code is then 1 (2 for bad usage).
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

struct Row {
  bool found = false;
  int level = 0, unlocked = 0;
  nlohmann::json data;
};

Row ReadRow(const std::string& dbPath, std::vector<std::string>& failures) {
  Row row;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    failures.push_back("cannot open the database '" + dbPath + "': " + (db ? sqlite3_errmsg(db) : "no memory"));
    sqlite3_close(db);
    return row;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT level, unlocked_level, db_data FROM DBGameData", -1, &st, nullptr) != SQLITE_OK) {
    failures.push_back(std::string("cannot read the progress table: ") + sqlite3_errmsg(db));
  } else {
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      ++rows;
      row.found = true;
      row.level = sqlite3_column_int(st, 0);
      row.unlocked = sqlite3_column_int(st, 1);
      const unsigned char* text = sqlite3_column_text(st, 2);
      row.data = nlohmann::json::parse(text ? reinterpret_cast<const char*>(text) : "", nullptr, false);
    }
    if (rows != 1) failures.push_back("the progress table has " + std::to_string(rows) + " rows, expected 1");
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return row;
}

// The analytics events of the vendor-event log, oldest first.
std::vector<nlohmann::json> ReadEvents(const std::string& path, std::vector<std::string>& failures) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  if (!in) {
    failures.push_back("no vendor-event log at '" + path + "'");
    return out;
  }
  std::string line;
  while (std::getline(in, line)) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded()) continue;
    if (j.value("service", "") == "analytics" && j.value("kind", "") == "event") out.push_back(std::move(j));
  }
  return out;
}

std::string ParamText(const nlohmann::json& params, const char* key) {
  if (!params.contains(key)) return "";
  const auto& v = params[key];
  return v.is_string() ? v.get<std::string>() : v.dump();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: level_run_check DATA_DIR LEVEL [STARS]\n");
    return 2;
  }
  std::string dir = argv[1];
  int level = std::atoi(argv[2]);
  int stars = argc == 4 ? std::atoi(argv[3]) : 3;
  if (level < 1 || stars < 1 || stars > 3) {
    std::fprintf(stderr, "level_run_check: bad level or stars\n");
    return 2;
  }
  std::vector<std::string> failures;

  Row row = ReadRow(dir + "/xq_database.db", failures);
  if (row.found) {
    if (row.level != level) failures.push_back("current level " + std::to_string(row.level) + ", expected " + std::to_string(level));
    if (row.unlocked < level + 1)
      failures.push_back("unlocked level " + std::to_string(row.unlocked) + ", expected at least " + std::to_string(level + 1));
    int stored = -1;
    if (row.data.is_object() && row.data.contains("level_play_star")) {
      const auto& m = row.data["level_play_star"];
      std::string key = std::to_string(level);
      if (m.is_object() && m.contains(key) && m[key].is_number_integer()) stored = m[key].get<int>();
    }
    if (stored != stars)
      failures.push_back("stars stored for level " + std::to_string(level) + ": " + std::to_string(stored) + ", expected " +
                         std::to_string(stars));
  }

  auto events = ReadEvents(dir + "/vendor-events.jsonl", failures);
  // The level's name code is the one its level-complete event carries.
  std::string namecode;
  int complete = 0, end = 0, stepByStep = 0, stepEnd = 0;
  for (auto& e : events) {
    const std::string name = e.value("name", "");
    const auto& params = e.contains("params") ? e["params"] : nlohmann::json::object();
    if (name == "level_complete") {
      ++complete;
      namecode = ParamText(params, "level_placement");
      if (ParamText(params, "star_level") != std::to_string(stars))
        failures.push_back("level_complete reports stars " + ParamText(params, "star_level"));
    }
    if (name == "level_end" && ParamText(params, "level") == std::to_string(level)) ++end;
  }
  for (auto& e : events) {
    const std::string name = e.value("name", "");
    const auto& params = e.contains("params") ? e["params"] : nlohmann::json::object();
    if (name == "step_by_step" && ParamText(params, "level_placement") == namecode) ++stepByStep;
    if (name == "step_end" && ParamText(params, "level") == std::to_string(level)) ++stepEnd;
  }
  if (complete != 1) failures.push_back(std::to_string(complete) + " level_complete events, expected 1");
  if (end != 1) failures.push_back(std::to_string(end) + " level_end events for level " + std::to_string(level) + ", expected 1");
  if (stepByStep < 2) failures.push_back(std::to_string(stepByStep) + " step_by_step events for '" + namecode + "', expected 2 or more");
  if (stepEnd < 1) failures.push_back(std::to_string(stepEnd) + " step_end events for level " + std::to_string(level) + ", expected 1 or more");

  for (auto& f : failures) std::fprintf(stderr, "level %d: %s\n", level, f.c_str());
  if (failures.empty())
    std::printf("level %d won: row level %d, unlocked %d, %d stars; %d step_by_step, %d step_end ('%s')\n", level, row.level,
                row.unlocked, stars, stepByStep, stepEnd, namecode.c_str());
  return failures.empty() ? 0 : 1;
}
