// The shipped ads templates: the ad manager with the mediation adapter under
// the kernel and the loading overlay, with the ad units of the vendor
// settings file, serve an interstitial from a game request to its close.
#include <fstream>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "sdk/ads/AdsFixture.h"
#include "sdk/ads/AdsInstanceMaxLovin.h"

// Builds the SDK from the shipped prefabs instead of from components made by the test, and follows
// one interstitial through it. The settings file supplies the SDK key and unit ids, the loading
// overlay covers the game first, and the ad then opens, closes and lets the game's action run. The
// file and the overlay must exist before the kernel starts.
TEST_F(AdsTest, TheShippedTemplatesServeAnInterstitialWithTheSettingsFilesUnits) {
  engine::Application::SetAssetsPath(GAME_ASSETS_DIR);
  std::ofstream(dataDir / "vendor-settings.json")
      << R"({"mediationSdkKey": "settings-sdk-key-123", "adUnits": {"banner": "set-banner", "interstitial": "set-inter",
            "rewarded": "set-rewarded", "appOpen": "set-open", "mrec": "set-mrec", "nativeBanner": "set-native"}})";
  auto overlayTemplate = engine::Resources::Load<engine::Prefab>("Prefabs/SDK/LoadingTransition");
  auto adsTemplate = engine::Resources::Load<engine::Prefab>("Prefabs/SDK/Ads");
  ASSERT_TRUE(overlayTemplate);
  ASSERT_TRUE(adsTemplate);
  engine::GameObject* overlay = engine::Instantiate(overlayTemplate);
  ASSERT_TRUE(overlay);
  EXPECT_FALSE(overlay->activeSelf()) << "registered and hidden";
  EXPECT_TRUE(sdk::LoadingTransition::Instance);

  auto* go = world->CreateGameObject("Kernel");
  // Kept inactive while components are added, so the kernel starts with its controllers linked and
  // the ads prefab already attached as a child.
  go->SetActive(false);
  auto* rc = go->AddComponent<sdk::RemoteConfigController>();
  auto* fb = go->AddComponent<sdk::FireBaseController>();
  fb->remoteConfigController = rc;
  engine::Instantiate(adsTemplate, go->transform());
  go->AddComponent<sdk::Kernel>();
  go->SetActive(true);
  Run(3);
  ASSERT_TRUE(Manager());
  auto* max = Manager()->Resolve<sdk::AdsInstanceMaxLovin>();
  ASSERT_TRUE(max);
  EXPECT_EQ(max->sdkKey, "settings-sdk-key-123");
  // The id comes from the settings file, which shows that its units reached the adapter and not
  // just the SDK key.
  EXPECT_TRUE(platform::MaxSdk::IsInterstitialReady("set-inter"));
  EXPECT_TRUE(platform::MaxSdk::Screen().banner.visible);

  int ran = 0;
  ASSERT_TRUE(Manager()->ShowInterstitial(InterLog("EndLevel"), false, true, [&] { ++ran; }, 0));
  Run(1);
  EXPECT_TRUE(overlay->activeSelf()) << "the overlay covers the game before the ad";
  Run(1);
  EXPECT_TRUE(platform::MaxSdk::Screen().fullScreen.showing);
  // The ad was up at 2 s and lasts 5 s, so by 7 s it has closed and the overlay is hidden again.
  Run(5);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(platform::MaxSdk::Screen().fullScreen.showing);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(AnalyticsEvents("show_interstitial").size(), 1u);
}
