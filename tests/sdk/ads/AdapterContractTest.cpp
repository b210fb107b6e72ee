// The adapter contract's own behaviour: the initialised report, the native
// banner switch, the identifier tail, and a platform chosen remotely.
#include "sdk/ads/AdsFixture.h"
#include "sdk/ads/AdsInstanceMaxLovin.h"
#include "sdk/core/RemoteConfigDefaults.h"

// FakeAdapter's IsInitialized returns true whatever its flags say, so the rows with initialized
// false show that CheckInitialized relies on the flag put in by SetFlags and not on that override.
TEST_F(AdsTest, AnAdapterReportsInOnlyWhenInitialisedAndConsentReady) {
  struct Row {
    bool initialized, consent;
    int reports;
  } rows[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}, {false, false, 0}};
  auto* fake = world->CreateGameObject("Ads")->AddComponent<FakeAdapter>();
  for (auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.initialized << r.consent);
    int reports = 0;
    // A new event for each row drops the handler of the row before, which refers to a counter that
    // no longer exists.
    fake->InitializedEvent = std::make_shared<sdk::IntAction>();
    fake->InitializedEvent->Action.Add([&](int) { ++reports; });
    fake->SetFlags(r.initialized, r.consent);
    fake->CheckInitialized();
    EXPECT_EQ(reports, r.reports);
  }
}

// The result does not simply mean "something changed": asking for native when it already shows
// gives true, while asking for the banner when it already shows gives false. Going back to the
// banner works without a ready native ad.
TEST_F(AdsTest, TheNativeBannerSwitchChangesOnlyWhatItCan) {
  struct Row {
    bool startNative, nativeReady, toNative;
    bool result, nativeAfter;
    int bannerHides, nativeShows, nativeHides, bannerShows;
  } rows[] = {
      {false, true, true, true, true, 1, 1, 0, 0},     // to native
      {true, true, true, false, true, 0, 0, 0, 0},     // already native: nothing
      {false, false, true, false, false, 0, 0, 0, 0},  // nothing ready: the banner stays
      {true, false, false, true, false, 0, 0, 1, 1},   // back to the banner
      {false, true, false, false, false, 0, 0, 0, 0},  // already the banner
  };
  for (auto& r : rows) {
    // A new adapter for each row, so its call counters start at zero.
    auto* fake = world->CreateGameObject("Ads")->AddComponent<FakeAdapter>();
    fake->isNative = r.startNative;
    fake->nativeReady = r.nativeReady;
    EXPECT_EQ(fake->SwitchNativeBanner(r.toNative), r.result);
    EXPECT_EQ(fake->isNative, r.nativeAfter);
    EXPECT_EQ(fake->bannerHides, r.bannerHides);
    EXPECT_EQ(fake->nativeShows, r.nativeShows);
    EXPECT_EQ(fake->nativeHides, r.nativeHides);
    EXPECT_EQ(fake->bannerShows, r.bannerShows);
  }
}

// A source shorter than the tail gives nothing, not the whole text: "abc" with 6 is "", while
// "abcdef" with 6 just fits.
TEST(AdsInstanceTail, GivesTheLastCharactersOrNothing) {
  struct Row {
    const char* source;
    int tail;
    const char* out;
  } rows[] = {{"", 6, ""}, {"abc", 6, ""}, {"abcdef", 6, "abcdef"}, {"unit-abcdef", 6, "abcdef"}, {"abc", 0, ""}};
  for (auto& r : rows) EXPECT_EQ(sdk::AdsInstance::GetLast(r.source, r.tail), r.out) << r.source;
}

TEST_F(AdsTest, ARemotelyChosenSecondNetworkIsTheOnlyActiveAdapterAndShowsNothing) {
  // Must be set before MakeKernelWithAds, which runs it while the kernel is still inactive.
  configureRemote = [](sdk::RemoteConfigController& rc) {
    rc.defaultConfigs.emplace_back(sdk::RemoteConfigKey::mediation_platform, std::string("iron_source"));
  };
  sdk::AdsInstanceMaxLovin* max = nullptr;
  sdk::AdsInstanceIronSource* iron = nullptr;
  auto* m = MakeKernelWithAds([&](engine::GameObject* ads) {
    max = ads->AddComponent<sdk::AdsInstanceMaxLovin>();
    max->sdkKey = "stand-in-sdk-key-0001";
    max->interstitialId = "inter-unit";
    iron = ads->AddComponent<sdk::AdsInstanceIronSource>();
  });
  ASSERT_EQ(m->AdsInstances().size(), 1u);
  EXPECT_EQ(m->AdsInstances()[0].get(), iron);
  EXPECT_TRUE(m->TrueInitialized());
  EXPECT_FALSE(max->IsInitialized()) << "the unused adapter never started its SDK";
  int ran = 0;
  // The show is refused, yet the callback still runs once, so a game waiting on it can go on.
  EXPECT_FALSE(m->ShowInterstitial(InterLog("EndLevel"), false, true, [&] { ++ran; }, 0));
  EXPECT_EQ(ran, 1);
}
