// The game's bridge to the SDK's events: acquisition event names, where the
// events go, and the location answer.
#include "sdk/analytics/AnalyticsFixture.h"
#include "sdk/analytics/AppFlyerController.h"
#include "tracking/MyPartnerBridge_Tracking.h"

using tracking::MyPartnerBridge_Tracking;
using tracking::MyPartnerSDKBridge;

// Sends acquisition events through the game's bridge and checks that they arrive both in
// attribution and in analytics, or are reported as not sent when no services exist. Tests that
// need delivery first build a Kernel holding both services; the others leave it out. The location
// test needs only the world and its active scene.
class BridgeTest : public AnalyticsTest {
 protected:
  // The object stays inactive while the remote config reference and the keys are filled in, so
  // start-up sees them. Sixty steps of 0.1 s then give it 6 s to finish.
  void MakeKernelWithAttribution() {
    auto* go = world->CreateGameObject("Kernel");
    go->SetActive(false);
    auto* rc = go->AddComponent<sdk::RemoteConfigController>();
    auto* fb = go->AddComponent<sdk::FireBaseController>();
    fb->remoteConfigController = rc;
    auto* af = go->AddComponent<sdk::AppFlyerController>();
    af->devKey = "abcdefghijklmnopqrstuv";
    af->appID_GP = "com.example.game";
    go->AddComponent<sdk::Kernel>();
    go->SetActive(true);
    for (int i = 0; i < 60; ++i) world->Step(0.1f);
  }
};

TEST_F(BridgeTest, AcquisitionEventsReachAttributionAndAnalyticsUnderTheirExactNames) {
  MakeKernelWithAttribution();
  // Checked first, because without these services the bridge sends nothing and the failures below
  // would mislead.
  ASSERT_TRUE(sdk::Kernel::Resolve<sdk::AppFlyerController>());
  ASSERT_TRUE(sdk::Kernel::Resolve<sdk::FireBaseController>());
  struct Case {
    std::function<void()> send;
    const char* name;
  } cases[] = {
      {[] { MyPartnerBridge_Tracking::LogStartLevelUA(5); }, "start_level_005"},
      {[] { MyPartnerBridge_Tracking::LogStartLevelUA(123); }, "start_level_123"},
      {[] { MyPartnerBridge_Tracking::LogCompleteLevelUA(7); }, "complete_level_7"},
      {[] { MyPartnerBridge_Tracking::LogCompleteLevelUA(40); }, "complete_level_40"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.send();
    // One step passes before both logs are read.
    world->Step(0.1f);
    auto attribution = Lines("attribution", "event");
    ASSERT_FALSE(attribution.empty());
    EXPECT_EQ(attribution.back()["name"], c.name);
    EXPECT_FALSE(AnalyticsEvents(c.name).empty());
  }
}

// No Kernel is built here, so the call has nowhere to deliver and must log that instead of
// failing.
TEST_F(BridgeTest, WithoutServicesNothingIsSentAndItSaysSo) {
  engine::LogCapture capture;
  MyPartnerBridge_Tracking::LogCompleteLevelUA(3);
  EXPECT_TRUE(Lines("attribution", "event").empty());
  EXPECT_TRUE(AnalyticsEvents("complete_level_3").empty());
  EXPECT_TRUE(capture.Contains("complete_level_3 not sent"));
}

TEST_F(BridgeTest, LocationFollowsTheActiveScene) {
  WriteAsset("Scenes/SceneGame.json", R"({"objects": []})");
  WriteAsset("Scenes/SceneHome.json", R"({"objects": []})");
  world->LoadScene("SceneHome");
  // Each load is followed by a step before the bridge is asked, so that the new scene is the
  // active one.
  world->Step();
  EXPECT_EQ(MyPartnerSDKBridge::GetCurrentLocation(), "outgame");
  world->LoadScene("SceneGame");
  world->Step();
  EXPECT_EQ(MyPartnerSDKBridge::GetCurrentScreen(), "SceneGame");
  EXPECT_EQ(MyPartnerSDKBridge::GetCurrentLocation(), "ingame");
}
