#pragma once
// The game's tunable values: code defaults, overlaid by remote configuration
// (a remote 0 or empty value keeps the default), with two per-level tables
// read from JSON (remote text, else the packaged defaults "DefaultConfigs/...").
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Script.h"

namespace game {

struct StepShowInterByLevelModel {
  // Empty when the text holds null or leaves the member out: matches no level.
  std::optional<std::string> level_namecode;
  int step = 0;
};
struct StepShowInterByLevelWrapper {
  std::vector<StepShowInterByLevelModel> list_step_show_inter_by_level;
};
struct LevelTimeByNamecodeWrapper {
  std::map<std::string, int> play_time;
};
struct LevelTimeModel {
  int level = 0;
  int time = 0;
};
struct LevelTimeWrapper {
  std::vector<LevelTimeModel> list_level_time;
};

class GameConfigManager : public engine::Script {
  ENGINE_OBJECT(GameConfigManager, engine::Script)
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Manager/GameConfigManager";
  static constexpr const char* kDefaultStepShowInter = "DefaultConfigs/step_show_interstitial_by_level";
  static constexpr const char* kDefaultLevelTime = "DefaultConfigs/level_time_by_namecode";

  static inline engine::Ref<GameConfigManager> instance;
  static GameConfigManager* getInstance();

  int MAX_LEVEL = 96;
  int STARTED_HINT_LEVEL = 5;
  int STEP_SHOW_INTER = -5;
  int STEP_SHOW_INTER_MORE = -5;
  std::string STEP_SHOW_INTER_BY_LEVEL = "{}";
  StepShowInterByLevelWrapper m_ListStepShowInterByLevel;
  int LEVEL_TIME = 300;
  float WAIT_CAPTURE_SCREEN_TIME = 1.0f;
  std::string LEVEL_TIME_BY_NAMECODE_CONFIG;
  LevelTimeByNamecodeWrapper m_ListLevelTimeByNamecode;

  void LoadConfig();
  void SetDefaultConfig();
  int GetStepShowInterByLevel(const std::string& level_name) const;
  int GetLevelTime(const std::string& namecode) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Event-bus handler: reloads the configuration.
  void OnFirebaseInitComplete();

  static void Reflect(engine::TypeBuilder<GameConfigManager>& t);

 private:
  static std::string PackagedDefault(const char* path);
  static void ParseTable(const char* key, const std::string& text,
                         const std::function<void(const nlohmann::json&)>& fill);
};

}  // namespace game
