/*
 * Builds the level catalogue and tracks which level is being played, writing progress through to
 * the saved game data. Loading runs as a coroutine: the pack loader resolves each template path,
 * OrderLevels applies the remote order, and the stored callback runs at the end. SetCurrentLevel
 * then maps a level number to a catalogue entry, so it needs the catalogue loaded first. Progress
 * methods fetch the saved record, change it and save it, and do nothing or return 0 when there is
 * none.
 */
#include "foundation/application/GameDataManager.h"
#include "foundation/application/SingletonObject.h"

#include <nlohmann/json.hpp>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/World.h"
#include "foundation/application/GameConfigManager.h"
#include "foundation/data/DBHelper.h"
#include "foundation/utils/SimpleLog.h"
#include "tracking/KravelFirebase_RemoteConfig.h"

namespace game {

namespace {
// The name code of the level model at a template's root ("" when none).
std::string NameCodeOf(const engine::Prefab& p) {
  const auto& j = p.json();
  auto comps = j.find("components");
  if (comps == j.end() || !comps->is_array()) return "";
  // Only the first LevelModel component is considered; if its namecode is missing or is not text,
  // the result is empty and the search stops.
  for (auto& c : *comps)
    if (c.value("type", "") == "LevelModel") {
      auto n = c.find("namecode");
      return n != c.end() && n->is_string() ? n->get<std::string>() : "";
    }
  return "";
}

bool AddLevelsPackLoader() {
  engine::Resources::RegisterLoader<LevelsPack>(
      {".json"}, [](const std::string& file, const std::string&) -> std::shared_ptr<engine::Asset> {
        std::string text;
        if (!engine::ReadFile(file, text)) {
          engine::Debug::LogError("Level pack " + file + ": cannot be read");
          return nullptr;
        }
        nlohmann::json j;
        try {
          j = nlohmann::json::parse(text);
        } catch (const std::exception& e) {
          engine::Debug::LogError("Level pack " + file + ": " + e.what());
          return nullptr;
        }
        auto levels = j.is_object() ? j.find("Levels") : j.end();
        if (!j.is_object() || levels == j.end() || !levels->is_array()) {
          engine::Debug::LogError("Level pack " + file + ": field \"Levels\" must be a list of template paths");
          return nullptr;
        }
        auto pack = std::make_shared<LevelsPack>();
        for (size_t i = 0; i < levels->size(); ++i) {
          const auto& e = (*levels)[i];
          if (!e.is_string()) {
            engine::Debug::LogError("Level pack " + file + ": field \"Levels[" + std::to_string(i) + "]\" is not a path");
            // A bad entry is dropped and the rest move up, because a level's number is its
            // position in the list. If the second of three paths fails, the third becomes level 2.
            continue;
          }
          auto t = std::make_shared<LevelTemplate>();
          t->path = e.get<std::string>();
          t->prefab = engine::Resources::Load<engine::Prefab>(t->path);
          if (!t->prefab) {
            engine::Debug::LogError("Level pack " + file + ": field \"Levels[" + std::to_string(i) + "]\": template \"" +
                                    t->path + "\" cannot be loaded");
            continue;
          }
          // The name code is read once here, so OrderLevels can match levels without opening the
          // templates again.
          t->namecode = NameCodeOf(*t->prefab);
          pack->Levels.push_back(std::move(t));
        }
        return pack;
      });
  return true;
}
}  // namespace

GameDataManager* GameDataManager::getInstance() {
  if (instance) return instance.get();
  if (auto* found = engine::World::Current().FindObjectOfType<GameDataManager>()) {
    instance = found;
    return found;
  }
  // A manager created here has an empty catalogue; LoadGameDataAsync has to be called to fill it.
  auto prefab = engine::Resources::Load<engine::Prefab>(kTemplatePath);
  if (auto* go = prefab ? prefab->Instantiate() : nullptr) {
    if (!instance) instance = go->GetComponent<GameDataManager>();
  }
  if (!instance) engine::Debug::LogError(std::string("GameDataManager: template \"") + kTemplatePath + "\" has no GameDataManager");
  return instance.get();
}

void GameDataManager::Awake() {
  if (!KeepFirstInstance(instance, this)) return;
  gameObject()->SetName("GameDataManager");
}

void GameDataManager::SetCurrentLevel(int level) {
  m_CurrentLevelNumber = level;
  if (LevelsModel.empty()) {
    // With no catalogue the model becomes null, but the number is still kept and saved below.
    m_CurrentLevelModel = nullptr;
    SimpleLog::LogError("GameDataManager: level " + std::to_string(level) + " was chosen before the catalogue has levels");
  } else {
    // Level numbers start at 1 and indexes at 0; zero or a negative level takes the first entry.
    // Numbers past the end wrap around: with 40 levels, level 41 gives index 40, which becomes 0,
    // and level 95 gives index 94, which becomes 14. The number itself is stored unwrapped.
    size_t index = level > 0 ? static_cast<size_t>(level - 1) : 0;
    if (index >= LevelsModel.size()) index %= LevelsModel.size();
    m_CurrentLevelModel = LevelsModel[index];
  }
  auto g = DBHelper::GetGameData();
  if (!g) return;
  // The unlocked level only rises here, so replaying an earlier level or wrapping back to level 1
  // does not lock anything again.
  if (g->unlocked_level < level) g->unlocked_level = level;
  g->level = level;
  DBHelper::SaveGameData(g, false);
}

void GameDataManager::NextLevel() {
  int next = m_CurrentLevelNumber + 1;
  // The limit is the configured MAX_LEVEL, not the catalogue size; 96 stands in when there is no
  // configuration manager. With that limit, the level after 95 is 96 and the level after 96 is 1.
  int max = GameConfigManager::getInstance() ? GameConfigManager::getInstance()->MAX_LEVEL : 96;
  SetCurrentLevel(next > max ? 1 : next);
}

void GameDataManager::SetUnlockLevel(int level) {
  auto g = DBHelper::GetGameData();
  if (!g) return;
  g->SetUnlockedLevel(level);
  DBHelper::SaveGameData(g, false);
}

int GameDataManager::GetLevelStar(int level) {
  auto g = DBHelper::GetGameData();
  if (!g || !g->data) return 0;
  auto it = g->data->level_play_star.find(level);
  return it == g->data->level_play_star.end() ? 0 : it->second;
}

void GameDataManager::SetLevelStar(int level, int star) {
  auto g = DBHelper::GetGameData();
  if (!g || !g->data) return;
  // Keeps the best result: after 2 stars, a replay with 1 changes nothing and a replay with 3 is
  // saved. A level without an entry reads as 0, so a result of 0 is not stored.
  if (star > GetLevelStar(level)) {
    g->data->level_play_star[level] = star;
    DBHelper::SaveGameData(g, false);
  }
}

int GameDataManager::CountLevelPlay(int level) {
  auto g = DBHelper::GetGameData();
  if (!g || !g->data) return 0;
  int n = g->data->CountLevelPlay(level);
  // Saved after the call, so a change that counting makes to the record is stored as well.
  DBHelper::SaveGameData(g, false);
  return n;
}

void GameDataManager::LoadGameDataAsync(std::function<void()> onLoadComplete, bool forceReload) {
  // Restores the number alone; the matching model is picked by SetCurrentLevel.
  if (auto g = DBHelper::GetGameData()) m_CurrentLevelNumber = g->level;
  if (LevelsModel.empty() || forceReload) {
    m_OnLoadLevelComplete = std::move(onLoadComplete);
    StartCoroutine(LoadLevels());
  } else if (onLoadComplete) {
    // With the catalogue already loaded, the callback runs before this method returns. Otherwise
    // it runs from the coroutine, at least one frame later, so callers must cope with both.
    onLoadComplete();
  }
}

std::vector<std::shared_ptr<LevelTemplate>> GameDataManager::OrderLevels(const std::vector<std::shared_ptr<LevelTemplate>>& pack,
                                                                         const std::string& text) {
  std::vector<std::shared_ptr<LevelTemplate>> out;
  if (!text.empty()) {
    try {
      auto j = nlohmann::ordered_json::parse(text);  // entries in the order of the text
      auto orders = j.at("level_orders");
      if (!orders.is_object()) throw std::runtime_error("\"level_orders\" is not an object");
      // Every order is checked before any level is placed, so one bad value rejects the whole
      // remote order.
      for (auto& [code, order] : orders.items())
        if (!order.is_number_integer()) throw std::runtime_error("order of \"" + code + "\" is not an integer");
      // Goes through the positions from 1 to the pack size and takes the level whose order equals
      // each. For a pack of A, B, C and the orders C 1 and A 2, the result is C, A: levels without
      // an order are left out. Unused positions leave no gap, and orders outside the range are
      // ignored.
      for (size_t i = 1; i <= pack.size(); ++i) {
        for (auto& [code, order] : orders.items()) {
          if (order.get<long long>() != static_cast<long long>(i)) continue;
          std::shared_ptr<LevelTemplate> match;
          for (auto& lv : pack)
            if (lv->namecode == code) {
              match = lv;
              break;
            }
          // A code that matches no level is passed over, so another entry with the same order can
          // still fill the position. If several match, the first in the text wins.
          if (match) {
            out.push_back(match);
            break;
          }
        }
      }
    } catch (const std::exception& e) {
      SimpleLog::LogError(std::string("GameDataManager: remote \"level_orders\" cannot be read (") + e.what() +
                          "); the levels keep the pack order");
      out.clear();
    }
  }
  // Covers an empty text, a rejected one and one whose codes match nothing, so the result is empty
  // only if the pack is.
  if (out.empty()) out = pack;
  return out;
}

engine::Routine GameDataManager::LoadLevels() {
  co_await engine::NextFrame{};  // the pack is loaded between frames
  auto pack = engine::Resources::Load<LevelsPack>(kLevelsPackPath);
  if (!pack) {
    engine::Debug::LogError(std::string("Load level fail: ") + kLevelsPackPath);
  } else {
    if (pack->Levels.empty()) SimpleLog::LogError(std::string("GameDataManager: the level pack ") + kLevelsPackPath + " holds no levels");
    std::string orders = tracking::KravelFirebase_RemoteConfig::GetConfigString("level_orders", "");
    LevelsModel = OrderLevels(pack->Levels, orders);
    SimpleLog::Log("Load level complete Level count: " + std::to_string(LevelsModel.size()));
  }
  // Calls a copy, so the running function stays alive even if it starts another load that
  // overwrites the member.
  if (auto cb = m_OnLoadLevelComplete) cb();
}

void GameDataManager::ForceSaveGameData() { DBHelper::SaveGameData(DBHelper::GetGameData(), false); }

// Clears only the static journey and level flags; the instance, its catalogue and the current
// level are left as they are.
void GameDataManager::ResetStatics() {
  IS_FIRST_JOURNEY = false;
  STEP_COUNT = HINT_WATCHED = 0;
  IS_IN_GAME = LEVEL_COMPLETED = false;
  CURRENT_LEVEL_NAME.clear();
}

ENGINE_REGISTER(GameDataManager)

}  // namespace game

namespace game {
// Called by the layer's type registration.
void RegisterLevelsPackLoader() { AddLevelsPackLoader(); }
}  // namespace game
