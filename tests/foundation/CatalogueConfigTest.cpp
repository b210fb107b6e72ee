// The level catalogue and its remote order, journey progress in the
// game-data row, and the precedence of configuration values.
#include "FoundationFixture.h"
#include "foundation/application/GameConfigManager.h"

using namespace game;

namespace {
std::vector<std::shared_ptr<LevelTemplate>> Pack(std::initializer_list<const char*> codes) {
  std::vector<std::shared_ptr<LevelTemplate>> out;
  for (auto* c : codes) {
    auto t = std::make_shared<LevelTemplate>();
    t->namecode = c;
    out.push_back(t);
  }
  return out;
}
std::string Codes(const std::vector<std::shared_ptr<LevelTemplate>>& v) {
  std::string s;
  for (auto& t : v) s += (s.empty() ? "" : ",") + t->namecode;
  return s;
}
}  // namespace

TEST_F(FoundationTest, LevelOrdersTable) {
  auto pack = Pack({"a", "b", "c", "d"});
  struct Case {
    const char* orders;
    const char* expected;
  } cases[] = {
      {"", "a,b,c,d"},
      {R"({"level_orders":{"c":1,"a":2}})", "c,a"},
      {R"({"level_orders":{"x":1,"y":2}})", "a,b,c,d"},          // names no pack level
      {R"({"level_orders":{"b":1,"c":1}})", "b"},                // same order: the first in the text
      {R"({"level_orders":{"x":1,"d":1,"a":3}})", "d,a"},        // unmatched entries passed over, no gap
      {R"({"level_orders":{"a":1,"b":9}})", "a"},                // order outside 1..size left out
      {R"({"level_orders":{"b":2,"a":1}})", "a,b"},              // by order, not text position
      {R"({"level_orders":{"a":1,"b":"two"}})", "a,b,c,d"},      // malformed: pack order
      {"{not json", "a,b,c,d"},
  };
  for (auto& c : cases) EXPECT_EQ(Codes(GameDataManager::OrderLevels(pack, c.orders)), c.expected) << c.orders;
}

TEST_F(FoundationTest, CatalogueLoadsThePackAndOrdersIt) {
  SetRemoteString("level_orders", R"({"level_orders":{"lv_skincare":1,"lv_icecream":2}})");
  DBService::getInstance();
  auto* gdm = GameDataManager::getInstance();
  ASSERT_TRUE(gdm);
  int calls = 0;
  gdm->LoadGameDataAsync([&] { ++calls; }, false);
  world->StepFrames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Codes(gdm->LevelsModel), "lv_skincare,lv_icecream");
  gdm->LoadGameDataAsync([&] { ++calls; }, false);  // already loaded: at once
  EXPECT_EQ(calls, 2);
}

TEST_F(FoundationTest, MissingOrEmptyPackStillCallsBack) {
  WriteAsset("Prefabs/Manager/GameDataManager.json", R"({"name": "M", "components": [{"type": "GameDataManager"}]})");
  DBService::getInstance();
  auto* gdm = GameDataManager::getInstance();
  int calls = 0;
  gdm->LoadGameDataAsync([&] { ++calls; }, false);
  world->StepFrames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log.Count(engine::LogType::Error, "Load level fail: Data/LevelsPack"), 1);

  WriteAsset("Data/LevelsPack.json", R"({"Levels": []})");
  gdm->LoadGameDataAsync([&] { ++calls; }, true);
  world->StepFrames(2);
  EXPECT_EQ(calls, 2);
  gdm->SetCurrentLevel(3);  // no crash on an empty catalogue
  EXPECT_EQ(gdm->m_CurrentLevelModel, nullptr);
}

TEST_F(FoundationTest, JourneyProgressIsSavedAtOnce) {
  DBService::getInstance();
  auto* gdm = GameDataManager::getInstance();
  gdm->LoadGameDataAsync(nullptr, false);
  world->StepFrames(2);
  auto pack = engine::Resources::Load<LevelsPack>(GameDataManager::kLevelsPackPath);
  ASSERT_TRUE(pack);
  const int n = static_cast<int>(pack->Levels.size());
  ASSERT_GE(n, 3);
  ASSERT_EQ(gdm->LevelsModel.size(), pack->Levels.size()) << "every level of the shipped pack";
  const int lv = n + 2;
  gdm->SetCurrentLevel(lv);  // wraps to template 2, number stays n + 2
  EXPECT_EQ(gdm->m_CurrentLevelNumber, lv);
  EXPECT_EQ(gdm->m_CurrentLevelModel->namecode, "lv_ramen");
  GameDataManager::SetLevelStar(lv, 3);
  GameDataManager::SetLevelStar(lv, 1);  // the best stays
  EXPECT_EQ(gdm->CountLevelPlay(lv), 1);
  EXPECT_EQ(gdm->CountLevelPlay(lv), 2);
  gdm->SetCurrentLevel(2);  // never lowers the unlocked level

  Restart();
  DBService::getInstance();
  auto g = DBHelper::GetGameData();
  EXPECT_EQ(g->level, 2);
  EXPECT_EQ(g->unlocked_level, lv);
  EXPECT_EQ(g->data->level_play_star.at(lv), 3);
  EXPECT_EQ(g->data->GetLevelPlayCount(lv), 2);
}

TEST_F(FoundationTest, NextLevelWrapsAtTheRemoteMaximum) {
  DBService::getInstance();
  auto* gdm = GameDataManager::getInstance();
  gdm->LoadGameDataAsync(nullptr, false);
  world->StepFrames(2);
  gdm->SetCurrentLevel(96);
  gdm->NextLevel();
  EXPECT_EQ(gdm->m_CurrentLevelNumber, 1);

  SetRemoteInt("max_level", 120);
  GameConfigManager::getInstance()->LoadConfig();
  gdm->SetCurrentLevel(96);
  gdm->NextLevel();
  EXPECT_EQ(gdm->m_CurrentLevelNumber, 97);
  // 97 plays template 96 modulo the pack's size (the first again with three).
  const size_t n = gdm->LevelsModel.size();
  ASSERT_GE(n, 3u);
  ASSERT_TRUE(gdm->LevelsModel[96 % n]);
  EXPECT_EQ(gdm->m_CurrentLevelModel->namecode, gdm->LevelsModel[96 % n]->namecode);
}

TEST_F(FoundationTest, ConfigurationPrecedence) {
  // Code defaults, the packaged per-level time table.
  auto* cfg = GameConfigManager::getInstance();
  ASSERT_TRUE(cfg);
  EXPECT_EQ(cfg->MAX_LEVEL, 96);
  EXPECT_EQ(cfg->STEP_SHOW_INTER, 1);
  EXPECT_EQ(cfg->STEP_SHOW_INTER_MORE, 2);
  EXPECT_EQ(cfg->LEVEL_TIME, 300);
  EXPECT_FLOAT_EQ(cfg->WAIT_CAPTURE_SCREEN_TIME, 1.0f);
  EXPECT_EQ(cfg->GetLevelTime("lv_icecream"), 240);  // packaged default
  EXPECT_EQ(cfg->GetLevelTime("unknown"), 300);
  EXPECT_EQ(cfg->GetStepShowInterByLevel("lv_icecream"), -1);

  // Remote values win; a remote 0 keeps the default.
  SetRemoteInt("max_level", 0);
  SetRemoteInt("step_show_interstitial", 3);
  SetRemoteInt("level_time", 200);
  SetRemoteString("play_time", R"({"play_time":{"lv_icecream":90,"lv_ramen":0}})");
  SetRemoteString("step_show_interstitial_by_level",
                  R"({"list_step_show_inter_by_level":[{"level_namecode":"lv_ramen","step":4}]})");
  cfg->LoadConfig();
  EXPECT_EQ(cfg->MAX_LEVEL, 96);
  EXPECT_EQ(cfg->STEP_SHOW_INTER, 3);
  EXPECT_EQ(cfg->LEVEL_TIME, 200);
  EXPECT_EQ(cfg->GetLevelTime("lv_icecream"), 90);
  EXPECT_EQ(cfg->GetLevelTime("lv_ramen"), 200);  // 0 seconds: the global time
  EXPECT_EQ(cfg->GetStepShowInterByLevel("lv_ramen"), 4);
  EXPECT_EQ(cfg->GetStepShowInterByLevel("LV_RAMEN"), -1);

  // A table that does not parse leaves it empty; the globals apply.
  SetRemoteString("step_show_interstitial_by_level", "{oops");
  cfg->LoadConfig();
  EXPECT_EQ(cfg->GetStepShowInterByLevel("lv_ramen"), -1);
}

TEST_F(FoundationTest, VersionCodeFromTheBuildConfiguration) {
  auto b = BuildConfigs::NullableInstance();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->GetVersionCode(), 10010102);
  b->CLIENT_VERSION += 1;
  EXPECT_EQ(b->GetVersionCode(), 10010202);
  b->CONFIG_VERSION += 1;
  EXPECT_EQ(b->GetVersionCode(), 10020202);
  EXPECT_TRUE(b->AppsFlyerDevKey.empty());  // keys come from the vendor settings file only
}

TEST_F(FoundationTest, PerLevelInterstitialEntries) {
  auto* cfg = GameConfigManager::getInstance();
  ASSERT_TRUE(cfg);
  struct Case {
    const char* entries;
    const char* level;
    int expected;
  } cases[] = {
      // A null name code matches nothing, and the entries after it still count.
      {R"([{"level_namecode":null,"step":7},{"level_namecode":"lv_ramen","step":4}])", "lv_ramen", 4},
      {R"([{"level_namecode":null,"step":7}])", "", -1},
      {R"([{"step":7}])", "", -1},  // a missing name code is null too
      {R"([{"level_namecode":"","step":6}])", "", 6},  // two empty texts are equal
      {R"([{"level_namecode":"lv_ramen","step":4},{"level_namecode":"lv_ramen","step":9}])", "lv_ramen", 4},
  };
  for (auto& c : cases) {
    SetRemoteString("step_show_interstitial_by_level",
                    std::string(R"({"list_step_show_inter_by_level":)") + c.entries + "}");
    log.Clear();
    cfg->LoadConfig();
    EXPECT_EQ(cfg->GetStepShowInterByLevel(c.level), c.expected) << c.entries;
    EXPECT_FALSE(log.Contains("Parse config error")) << c.entries;
  }
}
