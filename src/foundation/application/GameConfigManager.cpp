/*
 * Holds the tunable values in one manager object, found in the world or made from a template. Each
 * LoadConfig starts from the code defaults, overlays the remote values and then parses the two
 * per-level tables from their JSON text. It runs when getInstance creates the object and again
 * when the event bus reports that Firebase is ready. The lookup methods read the parsed tables and
 * give a fallback for levels with no entry.
 */
#include "foundation/application/GameConfigManager.h"
#include "foundation/application/SingletonObject.h"

#include <nlohmann/json.hpp>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "foundation/application/InterfaceHooks.h"
#include "foundation/application/NotificationCenter.h"
#include "foundation/utils/SimpleLog.h"
#include "sdk/core/RemoteConfigHelper.h"
#include "tracking/KravelFirebase_RemoteConfig.h"

namespace game {

using tracking::KravelFirebase_RemoteConfig;

GameConfigManager* GameConfigManager::getInstance() {
  if (instance) return instance.get();
  // An instance already in the world is adopted and returned with the values it holds; only the
  // path that instantiates the template calls LoadConfig here.
  if (auto* found = engine::World::Current().FindObjectOfType<GameConfigManager>()) {
    instance = found;
    return found;
  }
  auto prefab = engine::Resources::Load<engine::Prefab>(kTemplatePath);
  // Awake may already have claimed the instance while the template was being instantiated, so the
  // component is looked up only if it is still unset.
  if (auto* go = prefab ? prefab->Instantiate() : nullptr)
    if (!instance) instance = go->GetComponent<GameConfigManager>();
  if (!instance) {
    engine::Debug::LogError(std::string("GameConfigManager: template \"") + kTemplatePath + "\" has no GameConfigManager");
    return nullptr;
  }
  instance->LoadConfig();
  return instance.get();
}

void GameConfigManager::Awake() {
  // A second manager stops here and is not renamed.
  if (!KeepFirstInstance(instance, this)) return;
  gameObject()->SetName("GameConfigManager");
}

void GameConfigManager::OnEnable() { NotificationCenter::DefaultCenter()->AddObserver(this, "OnFirebaseInitComplete"); }

void GameConfigManager::OnDisable() {
  // Reads the pointer directly and accepts null, since the notification centre may already be gone
  // when this object is disabled.
  if (auto* c = NotificationCenter::defaultCenter.get()) c->RemoveObserver(this, "OnFirebaseInitComplete");
}

// The reload comes first, so the version check runs with the new values in place.
void GameConfigManager::OnFirebaseInitComplete() {
  LoadConfig();
  if (auto& check = InterfaceHooks::Get().CheckUpdateVersion) check();
}

// Also empties both parsed tables. LoadConfig relies on this: a table whose text fails to parse
// stays empty instead of keeping entries from the previous load.
void GameConfigManager::SetDefaultConfig() {
  MAX_LEVEL = 96;
  STARTED_HINT_LEVEL = 5;
  STEP_SHOW_INTER = 1;
  STEP_SHOW_INTER_MORE = 2;
  STEP_SHOW_INTER_BY_LEVEL = "{}";
  LEVEL_TIME = 300;
  WAIT_CAPTURE_SCREEN_TIME = 1.0f;
  m_ListStepShowInterByLevel = {};
  m_ListLevelTimeByNamecode = {};
}

// Returns an empty string when the file is missing. The caller passes that on to ParseTable like
// any other text.
std::string GameConfigManager::PackagedDefault(const char* path) {
  auto t = engine::Resources::TryLoad<engine::TextAsset>(path);
  if (!t) {
    // A missing packaged file is reported in every build, not only in tests.
    SimpleLog::LogError(std::string("Default config not found: ") + path + " - StackTrace: (not available)");
    return "";
  }
  return t->text;
}

// Parses one table text; a text that is not JSON, or whose entries have the
// wrong types, is reported (naming the remote key, in every build) and the
// table stays empty, so every level falls back to the global values.
void GameConfigManager::ParseTable(const char* key, const std::string& text,
                                   const std::function<void(const nlohmann::json&)>& fill) {
  nlohmann::json j;
  std::string error;
  try {
    // Both kinds of failure end in the one log line below: text that does not parse sets error
    // through the call, and an entry of the wrong type throws out of fill and sets it in the
    // catch.
    if (engine::ParseJsonText(text, key, j, error)) {
      fill(j);
      return;
    }
  } catch (const std::exception& e) {
    error = std::string(key) + ": " + e.what();
  }
  SimpleLog::LogError("Parse config error: " + error + " - StackTrace: (not available)");
}

void GameConfigManager::LoadConfig() {
  // Passes the current value as the fallback and clamps the result to the int range. Since
  // SetDefaultConfig has just run, that fallback is the code default, not the value of an earlier
  // load.
  auto Int = [](const char* key, int current) { return sdk::ClampToInt(KravelFirebase_RemoteConfig::GetConfigInt(key, current)); };
  SetDefaultConfig();
  MAX_LEVEL = Int("max_level", MAX_LEVEL);
  STARTED_HINT_LEVEL = Int("started_hint_level", STARTED_HINT_LEVEL);
  WAIT_CAPTURE_SCREEN_TIME =
      static_cast<float>(KravelFirebase_RemoteConfig::GetConfigDouble("wait_capture_screen_time", WAIT_CAPTURE_SCREEN_TIME));

  STEP_SHOW_INTER = Int("step_show_interstitial", STEP_SHOW_INTER);
  STEP_SHOW_INTER_MORE = Int("step_show_interstitial_more", STEP_SHOW_INTER_MORE);
  STEP_SHOW_INTER_BY_LEVEL = KravelFirebase_RemoteConfig::GetConfigString("step_show_interstitial_by_level", STEP_SHOW_INTER_BY_LEVEL);
  if (STEP_SHOW_INTER_BY_LEVEL.empty()) STEP_SHOW_INTER_BY_LEVEL = PackagedDefault(kDefaultStepShowInter);
  ParseTable("step_show_interstitial_by_level", STEP_SHOW_INTER_BY_LEVEL, [this](const nlohmann::json& j) {
    // Entries are gathered in a local table and moved to the member at the end, so a throw halfway
    // leaves the member empty, not half filled.
    StepShowInterByLevelWrapper w;
    if (auto it = j.find("list_step_show_inter_by_level"); it != j.end() && !it->is_null())
      for (auto& e : *it) {
        StepShowInterByLevelModel m;
        if (auto n = e.find("level_namecode"); n != e.end() && !n->is_null()) m.level_namecode = n->get<std::string>();
        // A missing step counts as 0, but a step of null or text throws and drops the whole table.
        m.step = e.value("step", 0);
        w.list_step_show_inter_by_level.push_back(std::move(m));
      }
    m_ListStepShowInterByLevel = std::move(w);
  });

  LEVEL_TIME = Int("level_time", LEVEL_TIME);
  LEVEL_TIME_BY_NAMECODE_CONFIG = KravelFirebase_RemoteConfig::GetConfigString("play_time", LEVEL_TIME_BY_NAMECODE_CONFIG);
  // This text starts out empty, so without a remote value the packaged file supplies the table.
  if (LEVEL_TIME_BY_NAMECODE_CONFIG.empty()) LEVEL_TIME_BY_NAMECODE_CONFIG = PackagedDefault(kDefaultLevelTime);
  ParseTable("play_time", LEVEL_TIME_BY_NAMECODE_CONFIG, [this](const nlohmann::json& j) {
    LevelTimeByNamecodeWrapper w;
    if (auto it = j.find("play_time"); it != j.end() && !it->is_null())
      for (auto& [k, v] : it->items()) w.play_time[k] = v.get<int>();
    m_ListLevelTimeByNamecode = std::move(w);
  });
}

// Scans in list order, so the first of two entries with the same name code wins. The result -1
// means no entry, which differs from an entry whose step is 0.
int GameConfigManager::GetStepShowInterByLevel(const std::string& level_name) const {
  for (auto& e : m_ListStepShowInterByLevel.list_step_show_inter_by_level)
    if (e.level_namecode && *e.level_namecode == level_name) return e.step;
  return -1;
}

// An entry counts only if its time is above zero. With LEVEL_TIME at 300, an entry of 120 gives
// 120, while an entry of 0 or no entry gives 300.
int GameConfigManager::GetLevelTime(const std::string& namecode) const {
  auto it = m_ListLevelTimeByNamecode.play_time.find(namecode);
  if (it != m_ListLevelTimeByNamecode.play_time.end() && it->second > 0) return it->second;
  return LEVEL_TIME;
}

void GameConfigManager::Reflect(engine::TypeBuilder<GameConfigManager>& t) {
  // OnEnable and OnDisable pass this handler to the notification centre by name, so the three
  // strings must stay the same.
  t.Method("OnFirebaseInitComplete", &GameConfigManager::OnFirebaseInitComplete);
}

ENGINE_REGISTER(GameConfigManager)

}  // namespace game
