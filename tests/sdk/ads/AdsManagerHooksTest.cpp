// The SDK's hooks that end at the ad manager, as the SDK's registration
// connects them: the test tools' ad operations and the social login's
// leaving window.
#include "AdsFixture.h"
#include "sdk/core/FacebookController.h"
#include "sdk/core/SdkTestPanels.h"

namespace {

using sdk::AdsManager;
using sdk::AdsTestHooks;

// Shares the fixture unchanged; the name just groups these tests apart from the other AdsTest
// suites.
class AdsManagerHooksTest : public AdsTest {};

TEST_F(AdsManagerHooksTest, TheTestToolsReachTheKernelsAdManager) {
  FakeAdapter* fake = MakeKernelWithFake();
  AdsTestHooks& h = AdsTestHooks::Get();
  struct Case {
    const char* what;
    std::function<void()> call;
    // Each row pairs a hook with the fake's counter it must move, so a hook wired to the wrong
    // operation fails under its own name.
    std::function<int()> count;
  } cases[] = {
      {"ShowBanner", [&] { h.ShowBanner(); }, [&] { return fake->bannerShows; }},
      {"HideBanner", [&] { h.HideBanner(); }, [&] { return fake->bannerHides; }},
      {"EnableTestAdsThenClearAds", [&] { h.EnableTestAdsThenClearAds(); }, [&] { return fake->newAdsRequests; }},
      {"SwitchBanner",
       [&] {
         // The fake must have a native ad ready first, because this row expects a native show from
         // the switch.
         fake->nativeReady = true;
         h.SwitchBanner(true);
       },
       [&] { return fake->nativeShows; }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The difference is checked, not the total, so calls made while the kernel started do not
    // matter.
    int before = c.count();
    c.call();
    EXPECT_EQ(c.count(), before + 1);
  }
}

TEST_F(AdsManagerHooksTest, TheTestToolsVideoAndInterstitialAnswerThroughTheManager) {
  FakeAdapter* fake = MakeKernelWithFake();
  AdsTestHooks& h = AdsTestHooks::Get();

  // Availability: asked of the adapters, and followed through onVideoLoaded
  // until the remover runs.
  fake->videoReady = false;
  EXPECT_FALSE(h.IsVideoAdsReady());
  fake->videoReady = true;
  EXPECT_TRUE(h.IsVideoAdsReady());
  std::vector<bool> loaded;
  // The returned remover ends the subscription: the true sent before it is recorded and the false
  // sent after it is not, which leaves one entry.
  auto remove = h.OnVideoLoaded([&](bool ready) { loaded.push_back(ready); });
  ASSERT_TRUE(remove);
  Manager()->onVideoLoaded->Invoke(true);
  remove();
  Manager()->onVideoLoaded->Invoke(false);
  EXPECT_EQ(loaded, std::vector<bool>{true});

  int after = 0;
  h.ShowInterstitial(InterLog("test"), false, false, [&] { ++after; }, 0);
  Run(1);
  EXPECT_EQ(fake->interShows, 1);
  EXPECT_EQ(after, 0) << "runs once the ad has closed";
  fake->Display();
  fake->Close();
  // Only about 1.5 s have passed since the request, well short of the 5 s fallback that
  // InterstitialTest.cpp measures, so the action must come from the close.
  Run(0.5);
  EXPECT_EQ(after, 1);

  // A video after the interstitial (an open video refuses interstitials).
  int rewards = 0;
  h.ShowVideoAds([&] { ++rewards; }, VideoLog("test"));
  EXPECT_EQ(fake->videoShows, 1);
  EXPECT_EQ(rewards, 0) << "granted on the adapter's reward only";
  fake->Reward();
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdsManagerHooksTest, WithoutAnAdManagerTheToolsSaySoAndCallersGoOn) {
  AdsTestHooks& h = AdsTestHooks::Get();
  // No kernel is made in this test, so the hooks are connected while there is no manager behind
  // them.
  ASSERT_TRUE(h.ShowBanner) << "connected by the SDK's registration";
  h.ShowBanner();
  EXPECT_TRUE(log.Contains("no ad manager: ShowBanner is not run"));
  EXPECT_FALSE(h.IsVideoAdsReady());
  EXPECT_FALSE(h.IsNativeAdReady());
  // With nothing to subscribe to, the remover comes back empty, so callers must test it before
  // calling it.
  EXPECT_FALSE(h.OnVideoLoaded([](bool) {}));
  int after = 0;
  h.ShowInterstitial(InterLog("test"), false, false, [&] { ++after; }, 0);
  // No time is run in between: the action has to run inside the call itself.
  EXPECT_EQ(after, 1) << "a refused interstitial still runs the caller's next step";
}

TEST_F(AdsManagerHooksTest, ALoginOpensTheLeavingWindowWithoutStartingItsCountdown) {
  MakeKernelWithFake();
  auto* fc = world->CreateGameObject("Facebook")->AddComponent<sdk::FacebookController>();
  ASSERT_EQ(AdsManager::AppLeaving, 0);
  fc->LoginWithFacebook();
  EXPECT_EQ(AdsManager::AppLeaving, 10);
  EXPECT_FALSE(Manager()->LeavingCountdownRunning());
  EXPECT_FALSE(log.Contains("the leaving window is not set"));
  // A running countdown would have lowered the value by now, as it goes from 10 to 0 within 10.5 s
  // in FocusTest.cpp.
  Run(3);
  EXPECT_EQ(AdsManager::AppLeaving, 10) << "the countdown starts on the return, not here";
}

}  // namespace
