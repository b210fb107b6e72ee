#pragma once
// A fresh world and data folder per test, the packaged assets, and clean
// statics of the foundation and the SDK's remote configuration.
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/application/BuildConfigs.h"
#include "foundation/application/GameDataManager.h"
#include "foundation/data/DBHelper.h"
#include "foundation/data/DBService.h"
#include "platform/Platform.h"
#include "sdk/core/RemoteConfigController.h"
#include "support/TestWorld.h"
#include "tracking/KravelTracking.h"

class FoundationTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::Debug::SetEchoToStderr(false);
    engine::Application::SetAssetsPath(GAME_ASSETS_DIR);
    platform::ResetAll();
    sdk::SharedRemoteConfigController::ResetStatics();
    game::ApplicationConfig::Reset();
    game::GameDataManager::ResetStatics();
    game::BuildConfigs::ResetInstance();
    game::DBHelper::ClearCache();
    tracking::KravelTracking::ResetForTests();
    engine::Time::timeScale = 1;
  }
  void TearDown() override {
    game::DBHelper::ClearCache();
    engine::Time::timeScale = 1;
    WorldTest::TearDown();
    sdk::SharedRemoteConfigController::ResetStatics();
    platform::ResetAll();
  }
  // A remote value as the SDK keeps it between runs (read while no fetch has
  // finished in this run).
  static void SetRemoteInt(const std::string& key, int v) { engine::PlayerPrefs::SetInt("remote_value_" + key, v); }
  static void SetRemoteString(const std::string& key, const std::string& v) {
    engine::PlayerPrefs::SetString("remote_value_" + key, v);
  }
  std::string DbPath() const { return (dataDir / "xq_database.db").string(); }
  // A new run: the world, the caches and the service are gone; the files stay.
  void Restart() {
    game::DBHelper::ClearCache();
    world.reset();
    world = std::make_unique<engine::World>();
  }
};
