// Saving the player's game-data row through the data facade, against a bare
// prepared SQLite upsert of the same row, on the same file in the same run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/World.h"
#include "foundation/data/DBHelper.h"
#include "foundation/data/DBService.h"

using namespace game;

namespace {
// Holds the temporary data folder and the world that both benchmarks run in, and removes the
// folder when destroyed.
struct Env {
  std::filesystem::path dir;
  std::unique_ptr<engine::World> world;
  Env() {
    dir = std::filesystem::temp_directory_path() / ("bench-foundation-" + std::to_string(getpid()));
    // Process ids get reused, so a folder left by an earlier run may bear the same name; it is
    // emptied first so that old files don't carry over.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Debug::SetEchoToStderr(false);
    // The paths are set before the prefs are reloaded and the database service is first requested
    // here.
    engine::Application::SetPersistentDataPath(dir.string());
    engine::Application::SetAssetsPath(GAME_ASSETS_DIR);
    engine::PlayerPrefs::Reload();
    world = std::make_unique<engine::World>();
    DBService::getInstance();
  }
  ~Env() {
    // The cached row and the world go before the folder is deleted under them.
    DBHelper::ClearCache();
    world.reset();
    std::filesystem::remove_all(dir);
  }
};
// Built on the first call and kept until the program exits. The benchmarks call it ahead of their
// timed loops, so the set-up is not measured.
Env& E() {
  static Env e;
  return e;
}

std::shared_ptr<DBGameData> Row() {
  auto g = DBHelper::GetGameData();
  // The comma joins both assignments into the loop body: level 7, for instance, gets 7 plays and 3
  // stars. This gives the row's JSON some bulk.
  for (int i = 1; i <= 40; ++i) g->data->level_play_count[i] = i, g->data->level_play_star[i] = 3;
  return g;
}

void BM_SaveGameData1000(benchmark::State& state) {
  E();
  auto g = Row();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      // The level runs from 0 to 999 and starts over, so no two saves in a row carry the same
      // value.
      g->level = i;
      DBHelper::SaveGameData(g);
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SaveGameData1000)->Unit(benchmark::kMillisecond);

// The same row and columns, one prepared statement, the JSON text built once
// per save as the facade does.
void BM_BarePreparedUpsert1000(benchmark::State& state) {
  E();
  auto g = Row();
  // The connection is borrowed from the service, so only the statement is finalized below.
  sqlite3* db = DBService::getInstance()->GetConnection().handle();
  const char* sql =
      "insert or replace into \"DBGameData\" (\"uid\",\"playerUid\",\"gold\",\"ruby\",\"exp\",\"level\",\"unlocked_level\","
      "\"name_change_count\",\"daily_reset_time\",\"total_gold\",\"total_power\",\"revive\",\"db_data\",\"createdAt\","
      "\"updatedAt\") values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      g->level = i;
      std::string json = g->data->ToJson();
      // SQLITE_TRANSIENT makes SQLite take its own copy of the text; -1 has it read up to the
      // terminating null.
      sqlite3_bind_text(st, 1, g->uid.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, g->playerUid->c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(st, 3, g->gold);
      sqlite3_bind_double(st, 4, g->ruby);
      sqlite3_bind_int64(st, 5, g->exp);
      sqlite3_bind_int64(st, 6, g->level);
      sqlite3_bind_int64(st, 7, g->unlocked_level);
      sqlite3_bind_int64(st, 8, g->name_change_count);
      sqlite3_bind_int64(st, 9, g->daily_reset_time.ticks);
      sqlite3_bind_double(st, 10, g->total_gold);
      sqlite3_bind_double(st, 11, g->total_power);
      sqlite3_bind_int64(st, 12, g->revive);
      sqlite3_bind_text(st, 13, json.c_str(), static_cast<int>(json.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(st, 14, g->createdAt.ticks);
      sqlite3_bind_int64(st, 15, g->updatedAt.ticks);
      sqlite3_step(st);
      // A stepped statement must be reset before it can be bound again. The old bindings survive
      // the reset, but the next pass overwrites all fifteen.
      sqlite3_reset(st);
    }
  }
  sqlite3_finalize(st);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_BarePreparedUpsert1000)->Unit(benchmark::kMillisecond);
}  // namespace

