// The start-up through the packaged scenes: "SceneSplash" with the SDK
// kernel, the database, the session, the catalogue, the app-open attempts
// and the automatic start, then "SceneHome" with the level book, and the
// level chosen on the info card. The game scene is not part of this build of
// the test: loading it only logs that it is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "foundation/application/GameDataManager.h"
#include "foundation/application/GamePlayerPrefs.h"
#include "foundation/data/DBHelper.h"
#include "foundation/data/DBService.h"
#include "foundation/data/Records.h"
#include "platform/MaxSdk.h"
#include "platform/Services.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/analytics/FireBaseController.h"
#include "sdk/core/Kernel.h"
#include "sdk/core/RemoteConfigController.h"
#include "sequence/SceneHome.h"
#include "sequence/SceneSplash.h"
#include "support/LevelTestWorld.h"
#include "tracking/KravelAdsManager.h"
#include "ui/common/UiLinks.h"
#include "ui/home/PopupSelectLevel.h"
#include "ui/level/PopupInfoLevel.h"
#include "ui/setting/UIHeader.h"

namespace {

using game::DBGameData;
using game::DBHelper;
using game::GamePlayerPrefs;

class StartupTest : public testsupport::LevelWorldTest {
 protected:
  void SetUp() override {
    LevelWorldTest::SetUp();
    ResetStatics();
    Configure({});
    WriteVendorSettings();
  }
  void TearDown() override {
    // A failed case shows the run's errors and start-up lines.
    if (HasFailure())
      for (auto& l : log.lines())
        if (l.type == engine::LogType::Error || l.message.find("Splash") != std::string::npos)
          std::fprintf(stderr, "  log: %s\n", l.message.c_str());
    LevelWorldTest::TearDown();
    ResetStatics();
  }
  static void ResetStatics() {
    sdk::Kernel::ResetStatics();
    sdk::SharedRemoteConfigController::ResetStatics();
    sdk::FireBaseController::ResetStatics();
    sdk::AdsManager::ResetStatics();
    tracking::KravelAdsManager::ResetHooks();
    game::GameDataManager::ResetStatics();
    game::PopupSelectLevel::m_ListHomePageModel.clear();
    DBHelper::ClearCache();
  }
  // The mediation key and ad units of an install.
  void WriteVendorSettings() {
    std::ofstream(dataDir / "vendor-settings.json")
        << R"({"mediationSdkKey": "test-sdk-key-1234",
              "adUnits": {"banner": "unit-banner", "interstitial": "unit-inter", "rewarded": "unit-rewarded",
                          "appOpen": "unit-open", "mrec": "unit-mrec", "nativeBanner": "unit-native"}})";
  }
  // The stand-ins answer quickly (remote values before the ad SDK is up);
  // `remote` are the remote values, an app-open fill rate of 0 never loads one.
  static void Configure(std::map<std::string, std::string> remote, double appOpenFill = 0) {
    platform::ServicesConfig c;
    c.latency = 0.02;
    c.ads.initLatency = 0.2;
    c.ads.appOpen.fillRate = appOpenFill;
    c.ads.appOpen.loadLatency = 0.1;
    c.ads.appOpen.adLength = 1;
    c.remoteConfig.fetchLatency = 0.05;
    c.remoteConfig.values = std::move(remote);
    platform::Services::Set(c);
  }
  // A new run of the game: the world, the SDK and the game's statics start
  // again; the saved store and database stay unless `wipe` empties the data
  // folder (a new install).
  void Restart(bool wipe = false) {
    world.reset();
    ResetStatics();
    if (wipe) {
      std::filesystem::remove_all(dataDir);
      std::filesystem::create_directories(dataDir);
      WriteVendorSettings();
    }
    engine::PlayerPrefs::Reload();
    log.Clear();
    world = std::make_unique<engine::World>();
  }
  void Launch() { world->LoadSceneNow("SceneSplash"); }
  std::string Scene() { return world->ActiveScene().name(); }
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    double end = engine::Time::realtimeSinceStartup + seconds;
    while (!done()) {
      if (engine::Time::realtimeSinceStartup >= end) return false;
      Frame();
    }
    return true;
  }
  bool ReachHome(double seconds = 20) {
    return RunUntil([&] { return Scene() == "SceneHome"; }, seconds);
  }
  game::SceneSplash* Splash() {
    auto* go = engine::GameObject::Find("SceneSplash");
    return go ? go->GetComponent<game::SceneSplash>() : nullptr;
  }
  std::vector<std::string> SplashEvents() const {
    std::vector<std::string> out;
    for (auto& e : Events())
      if (e.name.rfind("splash_", 0) == 0) out.push_back(e.name);
    return out;
  }
  static std::vector<std::shared_ptr<DBGameData>> Rows() {
    DBHelper::ClearCache();
    auto rows = game::DBService::getInstance()->GetList<DBGameData>();
    DBHelper::ClearCache();
    return rows;
  }
  static int SessionCount() {
    auto rows = Rows();
    return rows.size() == 1 && rows[0]->data ? rows[0]->data->session_count : -1;
  }
  int Count(const std::string& needle) const { return log.Count(engine::LogType::Log, needle); }
  std::string Errors() const {
    std::string out;
    for (auto& l : log.lines())
      if (l.type == engine::LogType::Error) out += l.message + "\n";
    return out;
  }
};

const std::vector<std::string> kSplashOrder{"splash_init_sdk",
                                            "splash_init_sdk_complete",
                                            "splash_load_level_data",
                                            "splash_load_level_data_complete",
                                            "splash_ready_play",
                                            "splash_click_play"};

TEST_F(StartupTest, FirstOpeningStartsAFreshPlayerAndShowsTheFirstLevelCardAtHome) {
  // Rows of an earlier install whose key-value store is gone.
  game::DBService::getInstance();
  auto old = DBGameData::NewGameData();
  old->level = old->unlocked_level = 9;
  DBHelper::SaveGameData(old, true);
  const std::string oldUid = old->uid;
  Restart();

  Launch();
  EXPECT_EQ(GamePlayerPrefs::GetInt(GamePlayerPrefs::PREF_FIRST_OPEN, 0), 1);
  EXPECT_TRUE(game::GameDataManager::IS_FIRST_JOURNEY);
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0]->uid, oldUid);
  EXPECT_EQ(rows[0]->unlocked_level, 1);
  EXPECT_EQ(SessionCount(), 1);
  EXPECT_EQ(GamePlayerPrefs::GetOpenGameCount(), 1);

  ASSERT_TRUE(ReachHome());
  EXPECT_EQ(Count("First session"), 1);
  EXPECT_EQ(Count("Splash: Try Show App Open Ad"), 0);
  EXPECT_EQ(Count("next phrase"), 0);  // no app-open check moved the bar
  EXPECT_EQ(SplashEvents(), kSplashOrder);
  // The level-1 card opens over the home book half a second later.
  Seconds(0.7);
  auto* card = game::PopupInfoLevel::instance.get();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->gameObject()->activeInHierarchy());
  EXPECT_EQ(card->level, 1);
  EXPECT_EQ(card->m_TxtLvName->text, "Breakfast");
  ASSERT_TRUE(game::PopupSelectLevel::instance);
  EXPECT_TRUE(game::PopupSelectLevel::instance->gameObject()->activeInHierarchy());
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(StartupTest, ReturningPlayerKeepsTheRowAndTriesTheAppOpenAdSixTimesAtMost) {
  Launch();
  ASSERT_TRUE(ReachHome());
  auto first = Rows();
  ASSERT_EQ(first.size(), 1u);
  {
    auto g = DBHelper::GetGameData();
    g->level = g->unlocked_level = 4;
    DBHelper::SaveGameData(g, true);
  }

  Restart();
  Launch();
  EXPECT_FALSE(game::GameDataManager::IS_FIRST_JOURNEY);
  EXPECT_EQ(SessionCount(), 2);
  EXPECT_EQ(Rows()[0]->uid, first[0]->uid);
  EXPECT_EQ(GamePlayerPrefs::GetOpenGameCount(), 2);  // one per start

  // No app-open ad fills: six checks 1.5 s of real time apart, each moving
  // the bar one phase on, then the start goes on; a pause (time scale 0)
  // does not stretch the waits.
  engine::Ref<game::SceneSplash> splash = Splash();
  ASSERT_TRUE(splash);
  std::vector<double> phaseTimes;
  int phase = splash->loading_phrase;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (!splash) return true;
        if (splash->loading_phrase != phase) {
          phase = splash->loading_phrase;
          phaseTimes.push_back(engine::Time::realtimeSinceStartup);
          engine::Time::timeScale = 0;
        }
        return false;
      },
      15));
  ASSERT_EQ(phaseTimes.size(), 6u);
  for (size_t i = 1; i < phaseTimes.size(); ++i) EXPECT_NEAR(phaseTimes[i] - phaseTimes[i - 1], 1.5, 0.05);
  EXPECT_EQ(Count("Splash: Try Show App Open Ad"), 0);
  ASSERT_TRUE(ReachHome(2));
  // A returning player keeps the level; no first-level card.
  EXPECT_EQ(Rows()[0]->level, 4);
  Seconds(1);
  EXPECT_FALSE(game::PopupInfoLevel::instance);
}

TEST_F(StartupTest, AppOpenAdThatFillsIsShownThenTheStartGoesOn) {
  // A returning player whose app-open ad is loaded shortly after the first
  // check (the ads templates load one only when the remote switch for it
  // was set at the ad SDK's start; here the test asks the mediation
  // stand-in directly).
  Configure({}, 1);
  game::DBService::getInstance();
  GamePlayerPrefs::SetInt(GamePlayerPrefs::PREF_FIRST_OPEN, 1);
  auto g = DBHelper::GetGameData();
  g->data->session_count = 1;
  DBHelper::SaveGameData(g, true);
  Restart();
  Launch();
  ASSERT_TRUE(RunUntil([&] { return Count("next phrase") >= 1; }, 5));
  platform::MaxSdk::LoadAppOpenAd("unit-open");
  ASSERT_TRUE(ReachHome(10));
  EXPECT_EQ(Count("Splash: Try Show App Open Ad"), 1);
  EXPECT_EQ(Count("next phrase"), 1);  // loaded during the first wait: ready at the second check
  EXPECT_EQ(SplashEvents(), kSplashOrder);
}

TEST_F(StartupTest, RemoteAutoStartZeroStillStartsNegativeWaitsForThePlayButton) {
  struct Case {
    const char* remote;  // "" = not set remotely
    bool waits;
  };
  const Case cases[] = {{"", false}, {"0", false}, {"1", false}, {"-1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("cf_auto_splash_start '") + c.remote + "'");
    // A new install's first run; the remote value is fetched in the
    // background and read by the second run's splash.
    Restart(true);
    std::map<std::string, std::string> remote;
    if (*c.remote) remote["cf_auto_splash_start"] = c.remote;
    Configure(remote);
    Launch();
    ASSERT_TRUE(ReachHome());
    Seconds(1);
    Restart();
    Launch();
    bool home = ReachHome(15);
    EXPECT_EQ(home, !c.waits);
    if (!c.waits) continue;
    auto* splash = Splash();
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(splash->m_BtnPlay);
    EXPECT_TRUE(splash->m_BtnPlay->activeInHierarchy());
    EXPECT_EQ(SplashEvents().back(), "splash_ready_play");
    // The player taps Play (the button's middle, in screen pixels).
    engine::InputInjector::Press({270, 248});
    Frame();
    engine::InputInjector::Release({270, 248});
    Frame();
    // A second tap before the scene changes starts nothing more.
    splash->OnClickPlay();
    ASSERT_TRUE(ReachHome(3));
    auto events = SplashEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "splash_click_play"), 1);
  }
}

TEST_F(StartupTest, MissingLevelPackIsReportedAndTheStartGoesOnToAnEmptyBook) {
  auto assets = dataDir / "assets";
  std::filesystem::copy(GAME_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  std::filesystem::remove(assets / "Data/LevelsPack.json");
  engine::Application::SetAssetsPath(assets.string());
  engine::Resources::ClearCache();
  Launch();
  ASSERT_TRUE(ReachHome());
  EXPECT_EQ(SplashEvents(), kSplashOrder);
  EXPECT_GE(log.Count(engine::LogType::Error, "Data/LevelsPack"), 1) << Errors();
}

TEST_F(StartupTest, KernelThatNeverReadiesTimesOutAndTheStartGoesOn) {
  // The packaged assets with an ad manager that never reports ready.
  auto assets = dataDir / "assets";
  std::filesystem::copy(GAME_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  WriteAsset("Prefabs/SDK/Kernel.json", R"({"name": "Kernel",
    "components": [
      {"type": "RemoteConfigController"},
      {"type": "FireBaseController", "remoteConfigController": {"ref": "", "type": "RemoteConfigController"}},
      {"type": "Kernel", "fireBase": {"ref": "", "type": "FireBaseController"}}],
    "children": [{"template": "Prefabs/SDK/Ads",
                  "overrides": {"components": {"AdsManager": {"forceInitialized": false}}}}]})");
  Launch();
  // Nothing after the hooks runs while the kernel waits.
  Seconds(28);
  EXPECT_FALSE(sdk::Kernel::IsReady());
  EXPECT_EQ(SplashEvents(), std::vector<std::string>{"splash_init_sdk"});
  ASSERT_TRUE(RunUntil([&] { return sdk::Kernel::IsReady(); }, 10));
  EXPECT_GT(engine::Time::realtimeSinceStartup, 29);
  EXPECT_EQ(log.Count(engine::LogType::Error, "time out CheckService ready"), 1);
  ASSERT_TRUE(ReachHome(3));
  EXPECT_EQ(SplashEvents(), kSplashOrder);
}

TEST_F(StartupTest, ProgressBarPhasesFillByTimeButNeverPastTheirShare) {
  using game::SceneSplash;
  struct Case {
    int phase;
    float progress, elapsed, expected;
  };
  const Case cases[] = {
      {0, 5, 0, 0.05f},       {0, 5, 2.5f, 0.15f},   {0, 5, 100, 0.24f},  // 5 + 20 x 0.95
      {1, 20, 5, 0.58f},      {4, 90, 1, 0.92f},     {5, 100, 0, 1.f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(SceneSplash::BarValue(c.phase, c.progress, c.elapsed), c.expected, 1e-5)
        << "phase " << c.phase << " after " << c.elapsed << " s";
  const float before[] = {0, 20, 60, 80, 90, 100, 100};
  for (int p = 0; p <= 6; ++p) EXPECT_FLOAT_EQ(SceneSplash::ProgressBefore(p), before[p]) << "phase " << p;
}

TEST_F(StartupTest, HomeShowsTheBookWithoutReloadingThePackAndPlaysTheChosenLevel) {
  Launch();
  ASSERT_TRUE(ReachHome());
  Seconds(1);
  ASSERT_TRUE(game::SceneHome::instance);
  EXPECT_EQ(game::HomeSceneLink::Current(), game::SceneHome::instance.get());
  auto* data = game::GameDataManager::instance.get();
  ASSERT_NE(data, nullptr);
  ASSERT_FALSE(data->LevelsModel.empty());
  auto catalogue = data->LevelsModel.front();
  {
    auto g = DBHelper::GetGameData();
    g->unlocked_level = 5;
    DBHelper::SaveGameData(g, true);
  }
  // Play on the card of level 7: the row is raised and saved before the
  // game scene loads behind the transition.
  game::PopupInfoLevel::getInstance()->level = 7;
  game::PopupInfoLevel::getInstance()->OnClickPlay();
  EXPECT_FALSE(game::PopupSelectLevel::instance->gameObject()->activeSelf());
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->unlocked_level, 7);
  EXPECT_EQ(rows[0]->level, 7);
  EXPECT_EQ(data->m_CurrentLevelNumber, 7);
  Seconds(4);
  // The game scene loads (in a build without it, its load is asked for).
  EXPECT_TRUE(Scene() == "SceneGame" || log.Count(engine::LogType::Error, "Scene 'SceneGame' couldn't be loaded") == 1)
      << Scene() << "\n" << Errors();

  // Back home: the catalogue is the same objects, the selection shows again.
  world->LoadScene("SceneHome");
  Seconds(0.5);
  ASSERT_EQ(Scene(), "SceneHome");
  EXPECT_EQ(data->LevelsModel.front(), catalogue);
  EXPECT_EQ(Count("Load level complete"), 1);  // the pack was read once, by the splash
  EXPECT_TRUE(game::PopupSelectLevel::instance->gameObject()->activeInHierarchy());
  EXPECT_FALSE(game::GameDataManager::IS_IN_GAME);
  // Without a home scene a card's play does nothing.
  engine::Resources::Put(typeid(engine::Prefab), "Scenes/Other",
                         engine::Prefab::FromJson(R"({"objects": [{"name": "OtherMarker"}]})", "Other.json"));
  world->LoadScene("Other");
  Frames(2);
  EXPECT_FALSE(game::SceneHome::instance);
  EXPECT_EQ(game::HomeSceneLink::Current(), nullptr);
  game::PopupInfoLevel::getInstance()->level = 9;
  game::PopupInfoLevel::getInstance()->OnClickPlay();
  Seconds(3);
  EXPECT_EQ(Scene(), "Other");
  EXPECT_EQ(Rows()[0]->unlocked_level, 7);
}

}  // namespace
