// The ad-duration measurement and the banner strip that follows the banner.
#include "engine/core/World.h"
#include "sdk/ads/AdDurationTracker.h"
#include "sdk/ads/AdsFixture.h"

using sdk::AdDurationTracker;

TEST_F(AdsTest, AnAdsDurationCountsClicksAndTheFirstClickTime) {
  AdDurationTracker& t = AdDurationTracker::Instance();
  t.OnAdShowedFullScreenContent();
  world->AdvanceBackground(2.2);
  t.OnUserClickedAd();
  world->AdvanceBackground(2.8);
  t.OnUserClickedAd();
  world->AdvanceBackground(25.4);
  // The three stretches add up to 2.2 + 2.8 + 25.4 = 30.4 s, reported as 30 whole seconds.
  auto m = t.OnAdDismissedFullScreenContent();
  EXPECT_EQ(m.AdDuration, 30);
  EXPECT_EQ(m.AdClickCount, 2);
  EXPECT_EQ(m.AdClickTime, 3);
  // The app was not left during this ad, so there is no time away to report.
  EXPECT_FALSE(m.AdBounceBackTime.has_value());
  // A new show starts a new measurement.
  t.OnAdShowedFullScreenContent();
  world->AdvanceBackground(1);
  // The tracker is one shared instance, so the two clicks of the first ad would show up here if a
  // new show did not clear them.
  m = t.OnAdDismissedFullScreenContent();
  EXPECT_EQ(m.AdDuration, 1);
  EXPECT_EQ(m.AdClickCount, 0);
  EXPECT_FALSE(m.AdClickTime.has_value());
}

TEST_F(AdsTest, DurationsRoundHalvesToEvenAndTimeAwayIsTakenOff) {
  struct Row {
    // The shown time includes the time away. 12.5 gives 12 and 13.5 gives 14, which tells
    // half-to-even from rounding halves up or down; the last row takes the absence off first, 20 -
    // 4.5 = 15.5, and rounds to 16.
    double shown, away;
    int duration;
  } rows[] = {{12.5, 0, 12}, {13.5, 0, 14}, {12.6, 0, 13}, {20, 4.5, 16}};
  AdDurationTracker& t = AdDurationTracker::Instance();
  for (auto& r : rows) {
    SCOPED_TRACE(r.shown);
    t.OnAdShowedFullScreenContent();
    if (r.away > 0) {
      t.OnUserLeavesApp();
      world->AdvanceBackground(r.away);
      t.OnUserReturnsToApp();
    }
    // Adds the rest of the row's time: 4.5 s away plus 15.5 s here makes the 20 s shown.
    world->AdvanceBackground(r.shown - r.away);
    auto m = t.OnAdDismissedFullScreenContent();
    EXPECT_EQ(m.AdDuration, r.duration);
    EXPECT_EQ(m.AdBounceBackTime.has_value(), r.away > 0);
  }
}

TEST_F(AdsTest, ADismissalWithoutAShowMeasuresNothing) {
  auto m = AdDurationTracker::Instance().OnAdDismissedFullScreenContent();
  EXPECT_EQ(m.AdDuration, 0);
  EXPECT_EQ(m.AdClickCount, 0);
  EXPECT_FALSE(m.AdClickTime.has_value());
  EXPECT_FALSE(m.AdBounceBackTime.has_value());
}

TEST_F(AdsTest, TheBannerStripFollowsTheBannersVisibilityAndHeight) {
  FakeAdapter* fake = MakeKernelWithFake();
  auto* holder = world->CreateGameObject("Holder", nullptr, true);
  auto* strip = world->CreateGameObject("Strip", holder->transform(), true);
  strip->rectTransform()->SetSizeDelta({1080, 10});
  auto* syncObject = world->CreateGameObject("Sync", holder->transform(), true);
  auto* sync = syncObject->AddComponent<sdk::SyncToBanner>();
  // Both fields are set before the first step, which already sizes the strip: the height goes from
  // 10 to the extra 20.
  sync->bannerUiBackground = strip->rectTransform();
  sync->addHeight = 20;
  world->Step();
  EXPECT_FALSE(syncObject->activeSelf()) << "no banner is showing yet";
  EXPECT_FALSE(strip->activeSelf());
  EXPECT_FLOAT_EQ(strip->rectTransform()->sizeDelta().y, 20);
  // The height is set before the report, because the report is what resizes the strip: 50 + 20 =
  // 70, with the width kept.
  sdk::AdsManager::BannerHeight = 50;
  fake->OnBannerShow->Invoke(true);
  // The object was inactive when the report came, so its subscription has to outlast its own
  // deactivation.
  EXPECT_TRUE(syncObject->activeSelf());
  EXPECT_TRUE(strip->activeSelf());
  EXPECT_FLOAT_EQ(strip->rectTransform()->sizeDelta().y, 70);
  EXPECT_FLOAT_EQ(strip->rectTransform()->sizeDelta().x, 1080);
  fake->OnBannerShow->Invoke(false);
  EXPECT_FALSE(syncObject->activeSelf());
  EXPECT_FALSE(strip->activeSelf());
  // Gone: a later report reaches nothing.
  world->DestroyImmediate(syncObject);
  // The strip is a child of the holder and outlives the sync object, so it would turn active here
  // if a handler were still subscribed.
  EXPECT_NO_THROW(fake->OnBannerShow->Invoke(true));
  EXPECT_FALSE(strip->activeSelf());
}
