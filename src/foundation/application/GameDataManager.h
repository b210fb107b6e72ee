#pragma once
// The level catalogue (the packaged level pack, optionally reordered by the
// remote "level_orders"), the current level, and the static flags of the
// current journey and level.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Script.h"
#include "engine/core/Template.h"

namespace game {

// One level of the catalogue: its template and the name code of the level
// model at the template's root.
struct LevelTemplate {
  std::string path;
  std::shared_ptr<engine::Prefab> prefab;
  std::string namecode;
};

// The packaged level pack: a JSON object {"Levels": ["Levels/Level1", ...]}
// of level-template resource paths.
class LevelsPack : public engine::Asset {
 public:
  std::vector<std::shared_ptr<LevelTemplate>> Levels;
};

class GameDataManager : public engine::Script {
  ENGINE_OBJECT(GameDataManager, engine::Script)
 public:
  static constexpr const char* kLevelsPackPath = "Data/LevelsPack";
  static constexpr const char* kTemplatePath = "Prefabs/Manager/GameDataManager";

  std::vector<std::shared_ptr<LevelTemplate>> LevelsModel;
  int m_CurrentLevelNumber = 1;
  std::shared_ptr<LevelTemplate> m_CurrentLevelModel;
  std::function<void()> m_OnLoadLevelComplete;
  int m_GameMode = 0;  // the level runner's GameMode; Normal
  bool m_IsFirstOpen = false;

  static inline engine::Ref<GameDataManager> instance;
  static inline bool IS_FIRST_JOURNEY = false;
  static inline int STEP_COUNT = 0;
  static inline int HINT_WATCHED = 0;
  static inline bool IS_IN_GAME = false;
  static inline bool LEVEL_COMPLETED = false;
  static inline std::string CURRENT_LEVEL_NAME;

  static GameDataManager* getInstance();

  void Awake() override;
  void SetCurrentLevel(int level);
  void NextLevel();
  static void SetUnlockLevel(int level);
  static void SetLevelStar(int level, int star);
  static int GetLevelStar(int level);
  int CountLevelPlay(int level);
  // Loads the catalogue when it is empty or on `forceReload`; `onLoadComplete`
  // runs in every case, also when the pack is missing or the remote order
  // cannot be read (the catalogue then keeps, or falls back to, pack order).
  void LoadGameDataAsync(std::function<void()> onLoadComplete, bool forceReload);
  void ForceSaveGameData();

  // The catalogue from a pack and a "level_orders" text (empty: pack order).
  static std::vector<std::shared_ptr<LevelTemplate>> OrderLevels(const std::vector<std::shared_ptr<LevelTemplate>>& pack,
                                                                 const std::string& levelOrdersText);
  static void ResetStatics();

 private:
  engine::Routine LoadLevels();
};

}  // namespace game
