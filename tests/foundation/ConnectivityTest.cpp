// The connectivity watch: re-checks in real time, the loading and
// no-internet popups it asks for, the periodic and focus checks.
#include "foundation/SceneFixture.h"
#include "foundation/application/MyInternetManager.h"

using namespace game;

namespace {

class ConnectivityTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ApplicationConfig::SwitchEnv(GameEnv::Test);
    auto& hooks = InterfaceHooks::Get();
    hooks.ShowNoInternet = [this] { ++noInternetShows, noInternetUp = true; };
    hooks.HideNoInternet = [this] { ++noInternetHides, noInternetUp = false; };
    hooks.ShowLoading = [this](const std::string& msg) {
      loadingMsg = msg;
      loadingUp = true;
    };
    hooks.HideLoading = [this] { loadingUp = false; };
    engine::Time::timeScale = 0;  // every wait here counts real time
  }
  void TearDown() override {
    MyInternetManager::instance = nullptr;
    SceneTest::TearDown();
  }
  static void Online(bool on) {
    engine::Application::SetInternetReachability(on ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                    : engine::NetworkReachability::NotReachable);
  }

  int noInternetShows = 0, noInternetHides = 0;
  bool noInternetUp = false, loadingUp = false;
  std::string loadingMsg;
};

TEST_F(ConnectivityTest, OfflineThroughoutShowsTheDialogAfterSixSeconds) {
  Online(false);
  MyInternetManager::getInstance()->StartFlowCheckInternet();
  EXPECT_TRUE(loadingUp);
  EXPECT_EQ(loadingMsg, "Loading");
  Run(5.9);
  EXPECT_FALSE(noInternetUp);
  EXPECT_TRUE(loadingUp);
  Run(0.2);
  EXPECT_TRUE(noInternetUp);
  EXPECT_FALSE(loadingUp);
  EXPECT_EQ(noInternetShows, 1);
  for (const char* line : {"Check internet: 3", "Check internet: 2", "Check internet: 1"})
    EXPECT_EQ(log.Count(engine::LogType::Log, line), 1) << line;
  EXPECT_FALSE(log.Contains("Check internet: 0"));
}

TEST_F(ConnectivityTest, NetworkBackDuringTheRechecks) {
  Online(false);
  MyInternetManager::getInstance()->StartFlowCheckInternet();
  Run(3);
  Online(true);
  EXPECT_TRUE(loadingUp);
  Run(1.1);  // the re-check at 4 s
  EXPECT_FALSE(loadingUp);
  EXPECT_FALSE(noInternetUp);
  Run(5);
  EXPECT_EQ(noInternetShows, 0);
}

TEST_F(ConnectivityTest, PeriodicAndFocusChecksOnAConnectedDevice) {
  Online(true);
  auto* watch = MyInternetManager::getInstance();
  watch->StartFlowCheckInternet();
  EXPECT_EQ(noInternetHides, 2);  // at its start, and at once at its end: connected
  Run(29.5);
  EXPECT_EQ(noInternetHides, 2);
  Run(1);  // 30 s of real time, the game paused
  EXPECT_EQ(noInternetHides, 4);
  EXPECT_FALSE(loadingUp);
  EXPECT_EQ(noInternetShows, 0);

  Online(false);
  engine::Application::SetFocus(false);
  engine::Application::SetFocus(true);
  EXPECT_TRUE(loadingUp);
  Run(6.1);
  EXPECT_EQ(noInternetShows, 1);
}

TEST_F(ConnectivityTest, ANewCheckReplacesTheRunningOne) {
  Online(false);
  auto* watch = MyInternetManager::getInstance();
  watch->StartFlowCheckInternet();
  Run(3);
  watch->StartFlowCheckInternet();  // e.g. the app regained focus
  Run(5.9);
  EXPECT_EQ(noInternetShows, 0);  // the second check has its own three re-checks
  Run(0.2);
  EXPECT_EQ(noInternetShows, 1);
  Run(2);
  EXPECT_EQ(noInternetShows, 1);
}

}  // namespace
