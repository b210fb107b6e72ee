#include <thread>

#include "PlatformFixture.h"

using namespace platform;

namespace {

class MaxSdkTest : public PlatformTest {
 protected:
  // Records every event of a format as "<event>@<time>".
  void Record(MaxAdEvents& e) {
    // Each handler keeps its own copy of this helper, since the local is gone once Record()
    // returns. The copy holds a pointer to the fixture, so no handler may be called after the test
    // object is destroyed. The time goes into a second list instead of the text, so that order can
    // be compared exactly and times with a tolerance.
    auto at = [this](const std::string& what) {
      EXPECT_TRUE(engine::MainThread::IsMainThread());
      m_Events.push_back(what);
      m_Times.push_back(engine::Time::realtimeSinceStartup);
    };
    e.OnAdLoadedEvent.Add([at](const std::string&, const AdInfo&) { at("loaded"); });
    e.OnAdLoadFailedEvent.Add([at](const std::string&, const ErrorInfo& err) { at("loadFailed:" + std::to_string(err.Code)); });
    e.OnAdDisplayedEvent.Add([at](const std::string&, const AdInfo&) { at("displayed"); });
    e.OnAdDisplayFailedEvent.Add(
        [at](const std::string&, const ErrorInfo& err, const AdInfo&) { at("displayFailed:" + std::to_string(err.Code)); });
    e.OnAdClickedEvent.Add([at](const std::string&, const AdInfo&) { at("clicked"); });
    e.OnAdHiddenEvent.Add([at](const std::string&, const AdInfo&) { at("hidden"); });
    e.OnAdRevenuePaidEvent.Add([at](const std::string&, const AdInfo&) { at("revenue"); });
    e.OnAdReceivedRewardEvent.Add([at](const std::string&, const Reward& r, const AdInfo&) {
      at("reward:" + std::to_string(r.Amount));
    });
  }
  // Waits exactly the fixture's 0.2 s initLatency; a test that configures a longer one has to wait
  // for itself. A failed ASSERT here leaves only this helper, and the calling test goes on.
  void Initialize() {
    MaxSdk::SetSdkKey("key-from-the-settings-file-0001");
    MaxSdk::InitializeSdk();
    Advance(0.2);
    ASSERT_TRUE(MaxSdk::IsInitialized());
  }
  // Parallel to m_Times: entry i of both lists belongs to the same event.
  std::vector<std::string> m_Events;
  std::vector<double> m_Times;
};

TEST_F(MaxSdkTest, InitialisedEventArrivesAfterItsLatency) {
  int calls = 0;
  MaxSdkCallbacks::OnSdkInitializedEvent.Add([&](const SdkConfiguration& c) {
    EXPECT_TRUE(c.IsSuccessfullyInitialized);
    ++calls;
  });
  MaxSdk::SetSdkKey("key-from-the-settings-file-0001");
  MaxSdk::InitializeSdk();
  // 0.19 s is just short of the 0.2 s initLatency and the next 0.02 s crosses it, which pins the
  // moment to within two clock steps.
  Advance(0.19);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(MaxSdk::IsInitialized());
  Advance(0.02);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(MaxSdk::IsInitialized());
}

TEST_F(MaxSdkTest, InitialiseWithoutKeyNeverCompletes) {
  MaxSdk::InitializeSdk();
  // Five times the initLatency, so an initialisation that was merely late would show up.
  Advance(1);
  EXPECT_FALSE(MaxSdk::IsInitialized());
}

TEST_F(MaxSdkTest, InterstitialRunsInVendorOrderAndClosesItselfHeadless) {
  Initialize();
  Record(MaxSdkCallbacks::Interstitial);
  MaxSdk::LoadInterstitial("inter");
  Advance(0.49);
  EXPECT_TRUE(m_Events.empty());
  EXPECT_FALSE(MaxSdk::IsInterstitialReady("inter"));
  Advance(0.02);
  ASSERT_EQ(m_Events, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(MaxSdk::IsInterstitialReady("inter"));

  double shownAt = engine::Time::realtimeSinceStartup;
  MaxSdk::ShowInterstitial("inter", "EndLevel");
  // The show uses up the loaded ad at once, before the displayed event has arrived.
  EXPECT_FALSE(MaxSdk::IsInterstitialReady("inter"));
  // Passes the 0.05 s showLatency by one step, so about 2.99 s of the 3 s ad remain, within the
  // 0.02 tolerance.
  Advance(0.06);
  auto screen = MaxSdk::Screen();
  EXPECT_TRUE(screen.fullScreen.showing);
  EXPECT_EQ(screen.fullScreen.format, AdFormat::Interstitial);
  EXPECT_NEAR(screen.fullScreen.secondsLeft, 3.0, 0.02);
  Advance(1.5);
  EXPECT_NEAR(MaxSdk::Screen().fullScreen.secondsLeft, 1.5, 0.02);
  // The total since the show is now 0.06 + 1.5 + 1.6 = 3.16 s, beyond the 3.05 s at which the ad
  // ends, so it has closed with no press.
  Advance(1.6);
  EXPECT_FALSE(MaxSdk::Screen().fullScreen.showing);
  EXPECT_EQ(m_Events, (std::vector<std::string>{"loaded", "displayed", "revenue", "hidden"}));
  // Index 1 is "displayed" and index 3 is "hidden". Events fire on 0.01 s clock steps, so 0.015
  // allows for one step of lateness.
  EXPECT_NEAR(m_Times[1] - shownAt, 0.05, 0.015);
  EXPECT_NEAR(m_Times[3] - m_Times[1], 3.0, 0.015);

  // One show gives one revenue line in the log, and it carries the placement passed to
  // ShowInterstitial().
  auto revenue = LogLines("mediation");
  ASSERT_EQ(revenue.size(), 1u);
  EXPECT_EQ(revenue[0]["kind"], "ad_revenue");
  EXPECT_EQ(revenue[0]["format"], "INTER");
  EXPECT_EQ(revenue[0]["placement"], "EndLevel");
  EXPECT_DOUBLE_EQ(revenue[0]["revenue"].get<double>(), Config().ads.interstitial.revenue);
}

struct RewardCase {
  const char* name;
  // Seconds of viewing before the ad closes itself; -1 means it is not closed early.
  double closeEarlyAfter;
  bool pressClose;  // the player presses close (window mode) instead
  std::vector<std::string> expected;
};
// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class RewardedTest : public MaxSdkTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedTest, RewardOnlyWhenWatchedToTheEnd) {
  auto c = Config();
  c.ads.rewarded.closeEarlyAfter = GetParam().closeEarlyAfter;
  c.ads.rewarded.rewardAmount = 3;
  Configure(c);
  // Headless ads close themselves, so that mode is switched off for the case in which the test
  // presses close.
  MaxSdk::SetHeadless(!GetParam().pressClose);
  Initialize();
  Record(MaxSdkCallbacks::Rewarded);
  MaxSdk::LoadRewardedAd("video");
  Advance(0.6);
  MaxSdk::ShowRewardedAd("video");
  if (GetParam().pressClose) {
    // The ad appears after 0.05 s, so the press comes about 0.95 s into a 3 s ad, too early for
    // the reward.
    Advance(1.0);
    MaxSdk::PressClose();
  }
  // Covers the whole 0.05 + 3 s even when nothing closed the ad early.
  Advance(4);
  EXPECT_EQ(m_Events, GetParam().expected);
}

// A reward comes before "hidden" or not at all. In earlyAfterLength the 10 s limit lies beyond the
// 3 s ad, so the ad ends first and the reward is still paid.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardedTest,
    ::testing::Values(RewardCase{"watched", -1, false, {"loaded", "displayed", "revenue", "reward:3", "hidden"}},
                      RewardCase{"closedEarly", 1.0, false, {"loaded", "displayed", "revenue", "hidden"}},
                      RewardCase{"earlyAfterLength", 10, false, {"loaded", "displayed", "revenue", "reward:3", "hidden"}},
                      RewardCase{"pressedCloseEarly", -1, true, {"loaded", "displayed", "revenue", "hidden"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaxSdkTest, UnfilledLoadsReportFailureCodesInTurn) {
  auto c = Config();
  c.ads.appOpen.fillRate = 0;
  c.ads.appOpen.failureCodes = {204, -1009};
  Configure(c);
  Initialize();
  Record(MaxSdkCallbacks::AppOpen);
  // Three loads against two codes show the list starting over: 204, -1009, then 204 again. Each
  // wait outlasts the 0.5 s load, so the loads do not overlap.
  for (int i = 0; i < 3; ++i) {
    MaxSdk::LoadAppOpenAd("open");
    Advance(0.51);
  }
  EXPECT_EQ(m_Events, (std::vector<std::string>{"loadFailed:204", "loadFailed:-1009", "loadFailed:204"}));
  EXPECT_FALSE(MaxSdk::IsAppOpenAdReady("open"));
}

TEST_F(MaxSdkTest, FillRateTakesEffect) {
  auto c = Config();
  c.ads.interstitial.fillRate = 0.3;
  c.ads.interstitial.loadLatency = 0.01;
  Configure(c);
  Initialize();
  int loaded = 0, failed = 0;
  MaxSdkCallbacks::Interstitial.OnAdLoadedEvent.Add([&](const std::string&, const AdInfo&) { ++loaded; });
  MaxSdkCallbacks::Interstitial.OnAdLoadFailedEvent.Add([&](const std::string&, const ErrorInfo&) { ++failed; });
  for (int i = 0; i < 400; ++i) {
    MaxSdk::LoadInterstitial("inter");
    Advance(0.02);
    // A filled load is shown and played out (0.05 + 3 s, within 3.2) so that the next load starts
    // with nothing ready. The coarser 0.05 s step needs 64 clock steps instead of 320.
    if (MaxSdk::IsInterstitialReady("inter")) {
      MaxSdk::ShowInterstitial("inter");
      Advance(3.2, 0.05);
    }
  }
  // Each load must answer exactly once, either way.
  EXPECT_EQ(loaded + failed, 400);
  // About 120 of 400 loads should fill. The tolerance accepts roughly 88 to 152, some 3.5 standard
  // errors for independent draws.
  EXPECT_NEAR(loaded / 400.0, 0.3, 0.08);
}

TEST_F(MaxSdkTest, DisplayFailuresAndRefusedShows) {
  auto c = Config();
  c.ads.interstitial.displayFailureCode = -4205;
  Configure(c);
  Initialize();
  Record(MaxSdkCallbacks::Interstitial);
  MaxSdk::ShowInterstitial("inter");  // nothing loaded
  Advance(0.1);
  MaxSdk::LoadInterstitial("inter");
  Advance(0.51);
  MaxSdk::ShowInterstitial("inter");
  Advance(0.1);
  // A show with nothing loaded answers -24 and leaves later loads working; a loaded ad then fails
  // with the configured code.
  EXPECT_EQ(m_Events, (std::vector<std::string>{"displayFailed:-24", "loaded", "displayFailed:-4205"}));
  EXPECT_FALSE(MaxSdk::Screen().fullScreen.showing);
}

TEST_F(MaxSdkTest, LoadBeforeInitialisingFails) {
  Record(MaxSdkCallbacks::Interstitial);
  MaxSdk::LoadInterstitial("inter");
  // Shorter than the 0.5 s loadLatency: a refusal does not wait out a load.
  Advance(0.2);
  EXPECT_EQ(m_Events, std::vector<std::string>{"loadFailed:-1"});
}

// Full-screen loads and ad views alike fail, after the callback delay, before
// the SDK is initialised and for an empty ad unit; a refused view is not made.
TEST_F(MaxSdkTest, RefusedLoadsAndViewsSayWhy) {
  std::vector<std::string> failures;
  // The format is captured by value because the parameter ends with each call of this helper,
  // while the list outlives it.
  auto record = [&failures](MaxAdEvents& e, std::string format) {
    e.OnAdLoadFailedEvent.Add([&failures, format](const std::string& unit, const ErrorInfo& err) {
      failures.push_back(format + " '" + unit + "' " + std::to_string(err.Code) + " " + err.Message);
    });
  };
  record(MaxSdkCallbacks::Banner, "banner");
  record(MaxSdkCallbacks::MRec, "mrec");
  record(MaxSdkCallbacks::Rewarded, "rewarded");

  MaxSdk::CreateMRec("mrec", AdViewPosition::BottomCenter);
  EXPECT_TRUE(failures.empty());  // not before the callback delay
  Advance(0.2);
  EXPECT_EQ(failures, std::vector<std::string>{"mrec 'mrec' -1 SDK not initialised"});

  Initialize();
  failures.clear();
  MaxSdk::LoadRewardedAd("");
  Advance(0.2);
  MaxSdk::CreateBanner("", AdViewPosition::BottomCenter);
  // Showing the refused banner adds no second failure, and 0.6 s is long enough for a 0.5 s load
  // to have made it visible.
  MaxSdk::ShowBanner("");
  Advance(0.6);
  EXPECT_EQ(failures, (std::vector<std::string>{"rewarded '' -1 empty ad unit", "banner '' -1 empty ad unit"}));
  EXPECT_FALSE(MaxSdk::Screen().banner.visible);
}

TEST_F(MaxSdkTest, BannerAndMrecAreVisibleOnlyWhenLoadedAndShown) {
  Initialize();
  Record(MaxSdkCallbacks::Banner);
  MaxSdk::CreateBanner("banner", AdViewPosition::BottomCenter);
  MaxSdk::SetBannerBackgroundColor("banner", {0, 0, 0, 1});
  MaxSdk::ShowBanner("banner");
  // The show request is remembered: the banner appears once its load ends, without a second
  // ShowBanner().
  EXPECT_FALSE(MaxSdk::Screen().banner.visible);
  Advance(0.51);
  auto s = MaxSdk::Screen();
  ASSERT_TRUE(s.banner.visible);
  EXPECT_EQ(s.banner.position, AdViewPosition::BottomCenter);
  EXPECT_FLOAT_EQ(s.banner.height, 50);
  EXPECT_FLOAT_EQ(s.banner.background.a, 1);
  EXPECT_FLOAT_EQ(MaxSdk::GetBannerLayout("banner").height, 50);
  MaxSdk::HideBanner("banner");
  EXPECT_FALSE(MaxSdk::Screen().banner.visible);
  MaxSdk::ShowBanner("banner");
  MaxSdk::DestroyBanner("banner");
  EXPECT_FALSE(MaxSdk::Screen().banner.visible);
  EXPECT_EQ(m_Events, (std::vector<std::string>{"loaded", "revenue"}));  // one impression

  // This overload places the view at a point, so atPoint is set and x and y come back unchanged.
  MaxSdk::CreateMRec("mrec", -15, 130);
  MaxSdk::ShowMRec("mrec");
  Advance(0.51);
  s = MaxSdk::Screen();
  ASSERT_TRUE(s.mrec.visible);
  EXPECT_TRUE(s.mrec.atPoint);
  EXPECT_FLOAT_EQ(s.mrec.x, -15);
  EXPECT_FLOAT_EQ(s.mrec.y, 130);
  EXPECT_FLOAT_EQ(s.mrec.height, 250);
}

TEST_F(MaxSdkTest, ConsentTestDevicesAndDebuggerAreRecorded) {
  // Whether consent was answered is kept apart from the answer itself.
  EXPECT_FALSE(MaxSdk::IsUserConsentSet());
  MaxSdk::SetHasUserConsent(true);
  EXPECT_TRUE(MaxSdk::IsUserConsentSet());
  EXPECT_TRUE(MaxSdk::HasUserConsent());
  MaxSdk::SetTestDeviceAdvertisingIdentifiers({"aaaa-bbbb"});
  EXPECT_EQ(MaxSdk::TestDeviceAdvertisingIdentifiers(), std::vector<std::string>{"aaaa-bbbb"});
  MaxSdk::ShowMediationDebugger();
  EXPECT_EQ(MaxSdk::MediationDebuggerOpenCount(), 1);
}

TEST_F(MaxSdkTest, PlayerClickArrivesWhileTheAdShows) {
  auto c = Config();
  c.ads.interstitial.playerClicks = true;
  Configure(c);
  Initialize();
  Record(MaxSdkCallbacks::Interstitial);
  MaxSdk::LoadInterstitial("inter");
  Advance(0.51);
  MaxSdk::ShowInterstitial("inter");
  Advance(3.2);
  // The click falls between the revenue and the close, and the ad still runs to its end.
  EXPECT_EQ(m_Events, (std::vector<std::string>{"loaded", "displayed", "revenue", "clicked", "hidden"}));
}

}  // namespace
