// The mediation adapter over the SDK stand-in: back-off, ad units, placement,
// banners and MRECs following the game's calls, and what analytics and
// attribution receive for a shown ad (the stand-ins' JSON-lines log).
#include "engine/core/PlayerPrefs.h"
#include "sdk/ads/AdsFixture.h"
#include "sdk/ads/AdsInstanceMaxLovin.h"

using platform::MaxSdk;
using sdk::AdsInstanceMaxLovin;
using sdk::AdsManager;
using sdk::RemoteConfigKey;
using State = sdk::AdsInstance::AdsState;

// Drives AdsInstanceMaxLovin through the kernel and the ads manager while a simulated MaxSdk
// decides whether loads fill, how long start-up takes and how a show ends. Ads() edits that
// behaviour in the shared service settings, before the kernel exists or in the middle of a run,
// and MakeMax() builds the kernel with one configured adapter. Tests then advance the world clock
// and compare three views: the adapter's counters and states, what MaxSdk::Screen() displays, and
// the lines in the event log. Remote values, preferences and start-up latency have to be set
// before MakeMax(), because the adapter chooses its units and first requests during start-up.
class MaxAdapterTest : public AdsTest {
 protected:
  // The stand-in answers fast; every format fills unless a test says otherwise.
  void Ads(const std::function<void(platform::AdsConfig&)>& edit) {
    // The settings are copied, edited and set back whole, so a change to one ad value keeps the
    // other service settings as they were.
    auto c = *platform::Services::Get();
    edit(c.ads);
    platform::Services::Set(c);
  }
  // The edit callback runs after the default ids are assigned, so a test can replace or clear any
  // of them. A test that must see the first failed load passes a short time such as 0.1, since one
  // load takes 0.5 s.
  AdsInstanceMaxLovin* MakeMax(const std::function<void(AdsInstanceMaxLovin&)>& edit = nullptr, double seconds = 3) {
    AdsInstanceMaxLovin* max = nullptr;
    MakeKernelWithAds(
        [&](engine::GameObject* ads) {
          max = ads->AddComponent<AdsInstanceMaxLovin>();
          max->sdkKey = "stand-in-sdk-key-0001";
          max->bannerId = "banner-unit";
          max->interstitialId = "inter-unit";
          max->videoId = "rewarded-unit";
          max->openId = "open-unit";
          max->mrecBannerId = "mrec-unit";
          max->nativeBannerId = "native-unit";
          if (edit) edit(*max);
        },
        0, seconds);
    return max;
  }
};

// The expected values follow 2^(attempt + 1) with the exponent held between 3 and the second
// argument. Attempt 2 gives 2^3 = 8 and attempt 3 gives 2^4 = 16. Attempt 7 would give 2^8 = 256,
// which a cap of 7 holds at 128 and a cap of 8 lets through.
TEST(MaxBackoff, DelaysGrowFromEightAndStopAtTheFormatsCap) {
  struct Row {
    int attempt;
    double banner, interstitial;
  } rows[] = {{0, 8, 8}, {1, 8, 8}, {2, 8, 8}, {3, 16, 16}, {4, 32, 32},
              {5, 64, 64}, {6, 128, 128}, {7, 128, 256}, {20, 128, 256}};
  for (auto& r : rows) {
    SCOPED_TRACE(r.attempt);
    EXPECT_EQ(AdsInstanceMaxLovin::RetryDelay(r.attempt, 7), r.banner);
    EXPECT_EQ(AdsInstanceMaxLovin::RetryDelay(r.attempt, 8), r.interstitial);
  }
}

TEST_F(MaxAdapterTest, FailedLoadsAreRetriedAfterTheBackOffOnTheGameClock) {
  Ads([](platform::AdsConfig& a) { a.interstitial.fillRate = 0; });
  AdsInstanceMaxLovin* max = MakeMax(nullptr, 0.1);
  std::vector<double> failedAt;
  int seen = 0;
  // Six failures take about 75 s of game time, so the 200 s limit only ends the loop when retries
  // stop coming.
  while (failedAt.size() < 6 && engine::Time::time < 200) {
    world->Step(0.05f);
    // The counter is sampled after each 0.05 s step, so a failure is noticed up to one step late.
    // Two such samples make a gap, hence the 0.11 tolerance below.
    if (max->retryIntersAttempt() != seen) {
      seen = max->retryIntersAttempt();
      failedAt.push_back(engine::Time::time);
    }
  }
  ASSERT_EQ(failedAt.size(), 6u);
  // Each gap is the wait plus the stand-in's 0.5 s load.
  const double waits[] = {8, 8, 8, 16, 32};
  // The five waits equal RetryDelay for attempts 0 to 4, so the first wait belongs to attempt 0
  // although the counter has already moved on by the time the test reads it.
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(failedAt[i + 1] - failedAt[i], waits[i] + 0.5, 0.11) << i;
  // A paused game holds the retry.
  engine::Time::timeScale = 0;
  int before = max->retryIntersAttempt();
  // The pending wait after the sixth failure is 64 s, so 100 s would show a retry if the wait
  // ignored timeScale.
  Run(100);
  EXPECT_EQ(max->retryIntersAttempt(), before);
  engine::Time::timeScale = 1;
  // A load resets the count.
  Ads([](platform::AdsConfig& a) { a.interstitial.fillRate = 1; });
  // Covers the 64 s still to wait plus the 0.5 s load, which now fills.
  Run(70);
  // The count starts again at 1 and not at 0; RetryDelay gives 8 s for both.
  EXPECT_EQ(max->retryIntersAttempt(), 1);
  EXPECT_TRUE(max->IsInterstitialReady());
}

// The banner uses the lower cap, and unlike the interstitial it keeps its failure count after a
// successful load.
TEST_F(MaxAdapterTest, TheBannerWaitStaysAtItsCapAndIsNeverReset) {
  Ads([](platform::AdsConfig& a) { a.banner.fillRate = 0; });
  AdsInstanceMaxLovin* max = MakeMax(nullptr, 0.1);
  std::vector<double> failedAt;
  int seen = 0;
  while (failedAt.size() < 10 && engine::Time::time < 1200) {
    world->Step(0.1f);
    if (max->retryBannerAttempt() != seen) {
      seen = max->retryBannerAttempt();
      failedAt.push_back(engine::Time::time);
    }
  }
  ASSERT_EQ(failedAt.size(), 10u);
  // This gap belongs to attempt 7, the first one where the cap matters: 128 s plus the 0.5 s load,
  // where a cap of 8 would give 256.5. The tolerance allows for two 0.1 s sampling steps.
  EXPECT_NEAR(failedAt[8] - failedAt[7], 128.5, 0.21);
  EXPECT_NEAR(failedAt[9] - failedAt[8], 128.5, 0.21);
  Ads([](platform::AdsConfig& a) { a.banner.fillRate = 1; });
  // Has to outlast the capped 128 s wait and the load that follows it.
  Run(140, 0.1f);
  EXPECT_EQ(max->bannerState(), State::Showing);
  EXPECT_EQ(max->retryBannerAttempt(), 10);
}

namespace {
// One source setup: the remote values, whether the adapter is switched to test units, and the unit
// id that must end up loaded.
struct UnitCase {
  const char* name;
  std::map<std::string, std::string> remote;
  bool testAds;
  std::string expect;
};
// GoogleTest requires these names to be unique within the suite and made of letters, digits and
// underscores.
std::string UnitName(const ::testing::TestParamInfo<UnitCase>& i) { return i.param.name; }
// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
[[maybe_unused]] void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.name; }
}  // namespace

class MaxUnitTest : public MaxAdapterTest, public ::testing::WithParamInterface<UnitCase> {};

// The cases fix an order of precedence: the yim id when enabled, then the by-level table, then the
// plain remote id, then the component's own. Test units win over the plain remote id.
TEST_P(MaxUnitTest, TheInterstitialUnitComesFromTheFirstSourceThatHasOne) {
  const UnitCase& c = GetParam();
  SetRemote(c.remote);
  // Must be assigned before MakeMax(), which builds the kernel that uses it. The by-level key is
  // registered as a string collection for every case, including those that send no table.
  configureRemote = [](sdk::RemoteConfigController& rc) {
    auto db = std::make_shared<sdk::DefaultRemoteDatabase>();
    db->listStringCollectionKeys = {RemoteConfigKey::by_level_condition_max_interstitial_id};
    rc.defaultRemoteDatabase = db;
  };
  MakeMax([&](AdsInstanceMaxLovin& m) { m.testAds = c.testAds; });
  // Readiness is asked for by unit id, so this fails if an ad was loaded under an id from another
  // source.
  EXPECT_TRUE(MaxSdk::IsInterstitialReady(c.expect)) << c.expect;
  EXPECT_TRUE(Manager()->IsInterstitialAdsReady());
}

// MakeMax() gives the component "inter-unit" in every case, so a wrong fall-through shows up as
// that id or as a lower-ranked remote one.
INSTANTIATE_TEST_SUITE_P(
    Units, MaxUnitTest,
    ::testing::Values(
        UnitCase{"TheComponentsOwn", {}, false, "inter-unit"},
        UnitCase{"RemoteBacked", {{"max_inter_ad_id", "remote-inter"}}, false, "remote-inter"},
        UnitCase{"ByLevelTable",
                 {{"max_inter_ad_id", "remote-inter"},
                  {"by_level_condition_max_interstitial_id", R"({"data":[{"key":0,"value":"level-inter"}]})"}},
                 false, "level-inter"},
        UnitCase{"Yim",
                 {{"enabled_yim", "true"},
                  {"yim_max_interstitial_id", "yim-inter"},
                  {"by_level_condition_max_interstitial_id", R"({"data":[{"key":0,"value":"level-inter"}]})"}},
                 false, "yim-inter"},
        UnitCase{"YimWithoutItsKeyFallsThrough", {{"enabled_yim", "true"}, {"max_inter_ad_id", "remote-inter"}}, false,
                 "remote-inter"},
        UnitCase{"TestUnits", {{"max_inter_ad_id", "remote-inter"}}, true, AdsInstanceMaxLovin::TestInterstitialId}),
    UnitName);

// The component stands alone without a kernel, since the placement follows from its own fields and
// the arguments.
TEST_F(MaxAdapterTest, TheMrecIsPlacedAboveTheBannerInDensityIndependentUnits) {
  auto& max = *world->CreateGameObject("Mrec")->AddComponent<AdsInstanceMaxLovin>();
  max.mrecPos = platform::AdViewPosition::BottomCenter;
  max.mrecPosY = 100;
  auto p = max.MrecPlacementFor(2, engine::Rect{0, 0, 540, 960}, 960, false);
  EXPECT_TRUE(p.atPoint);
  // At density 2 the 540 pixel width is 270 units, so the centre is 135; half of the 300 unit MREC
  // width taken off gives -15. The negative value is expected, as the ad is wider than this
  // screen.
  EXPECT_FLOAT_EQ(p.x, -15);
  // The 960 pixel height is 480 units; less the MREC's 250 and the offset of 100 this leaves 130.
  EXPECT_FLOAT_EQ(p.y, 130);
  // With the last argument true the ad sits 40 units higher, 130 - 40 = 90.
  EXPECT_FLOAT_EQ(max.MrecPlacementFor(2, engine::Rect{0, 0, 540, 960}, 960, true).y, 90);
  max.mrecPos = platform::AdViewPosition::TopLeft;
  max.mrecPosX = 12;
  p = max.MrecPlacementFor(2, engine::Rect{0, 0, 540, 960}, 960, false);
  EXPECT_TRUE(p.atPoint);
  // For a corner position the offsets are used as they are, without dividing by the density.
  EXPECT_FLOAT_EQ(p.x, 12);
  EXPECT_FLOAT_EQ(p.y, 100);
  // With both offsets zero there is no point to compute, and the named position is handed on
  // instead.
  max.mrecPosX = max.mrecPosY = 0;
  p = max.MrecPlacementFor(2, engine::Rect{0, 0, 540, 960}, 960, false);
  EXPECT_FALSE(p.atPoint);
  EXPECT_EQ(p.position, platform::AdViewPosition::TopLeft);
}

namespace {
// appOpens is the number of the opening under test, and emptyUnit clears the adapter's app-open id
// before start-up.
struct OpenCase {
  const char* name;
  std::map<std::string, std::string> remote;
  int appOpens;
  bool emptyUnit;
  bool requested;
};
std::string OpenName(const ::testing::TestParamInfo<OpenCase>& i) { return i.param.name; }
[[maybe_unused]] void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }
}  // namespace

class MaxAppOpenTest : public MaxAdapterTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(MaxAppOpenTest, TheAppOpenAdIsLoadedOnlyWhenRemoteConfigurationAsks) {
  const OpenCase& c = GetParam();
  SetRemote(c.remote);
  // The kernel counts this opening itself.
  engine::PlayerPrefs::SetInt("PELVO_APP_OPEN_COUNT", c.appOpens - 1);
  // The request is decided when the SDK is up: the remote values must be in by then.
  auto c2 = *platform::Services::Get();
  // Leaves half of MakeMax()'s default 3 s for the ad to load after the SDK is up.
  c2.ads.initLatency = 1.5;
  platform::Services::Set(c2);
  MakeMax([&](AdsInstanceMaxLovin& m) {
    if (c.emptyUnit) m.openId.clear();
  });
  // Asks the SDK directly, while the next check goes through the manager; both must agree, so a
  // loaded ad is also one the manager can offer.
  EXPECT_EQ(MaxSdk::IsAppOpenAdReady("open-unit"), c.requested);
  EXPECT_EQ(Manager()->IsAppOpenAdsReady(), c.requested);
}

// The opening count must be above the minimum and not equal to it: with a minimum of 2, opening 3
// requests an ad and opening 2 does not.
INSTANTIATE_TEST_SUITE_P(
    AppOpen, MaxAppOpenTest,
    ::testing::Values(OpenCase{"Off", {}, 5, false, false},
                      OpenCase{"OnAboveTheMinimum", {{"show_app_open_ads", "true"}, {"min_to_show_app_open_ads", "2"}}, 3,
                               false, true},
                      OpenCase{"OnAtTheMinimum", {{"show_app_open_ads", "true"}, {"min_to_show_app_open_ads", "2"}}, 2,
                               false, false},
                      OpenCase{"NoUnit", {{"show_app_open_ads", "true"}}, 5, true, false}),
    OpenName);

TEST_F(MaxAdapterTest, BannerAndMrecFollowTheGamesCalls) {
  SetRemote({{"load_mrec_ads", "true"}});
  // The MREC is asked for when the SDK is up: the remote value is in by then.
  Ads([](platform::AdsConfig& a) { a.initLatency = 1.5; });
  std::vector<bool> reported;
  AdsInstanceMaxLovin* max = MakeMax(nullptr, 4);
  // Subscribed after the banner has already appeared, so the list holds just the hide and show
  // made below.
  Manager()->onBannerShow->Action.Add([&](bool v) { reported.push_back(v); });
  EXPECT_TRUE(MaxSdk::Screen().banner.visible) << "a loaded banner shows by default";
  EXPECT_FLOAT_EQ(AdsManager::BannerHeight, 50);
  Manager()->HideBanner();
  EXPECT_FALSE(MaxSdk::Screen().banner.visible);
  EXPECT_FALSE(Manager()->IsBannerShowing());
  Manager()->ShowBanner();
  EXPECT_TRUE(MaxSdk::Screen().banner.visible);
  EXPECT_TRUE(Manager()->IsBannerShowing());
  EXPECT_EQ(reported, (std::vector<bool>{false, true}));

  ASSERT_TRUE(Manager()->IsMrecBannerReady());
  // Unlike the banner, a loaded MREC stays hidden until the game asks for it.
  EXPECT_FALSE(MaxSdk::Screen().mrec.visible);
  Manager()->ShowMrecBanner();
  EXPECT_TRUE(MaxSdk::Screen().mrec.visible);
  EXPECT_EQ(max->mrecBannerState(), State::Showing);
  Manager()->HideMrecBanner();
  EXPECT_FALSE(MaxSdk::Screen().mrec.visible);
}

TEST_F(MaxAdapterTest, ABannerRequestedAfterTheNoAdsSwitchWentOffStillHasItsHandlers) {
  // Stored before the kernel is built, so that start-up already sees the switch and skips the
  // banner request.
  engine::PlayerPrefs::SetInt("NoAds", 1);
  AdsInstanceMaxLovin* max = MakeMax();
  EXPECT_EQ(max->bannerState(), State::NotStart) << "no banner while no-ads is on";
  // Turning the switch off has to trigger the banner request itself, as start-up has passed; the
  // following 3 s let it load.
  Manager()->DisableNoAds();
  Run(3);
  EXPECT_EQ(max->bannerState(), State::Showing);
  EXPECT_TRUE(MaxSdk::Screen().banner.visible);
}

TEST_F(MaxAdapterTest, OnReturnAnAppOpenAdMayStandInForTheInterstitial) {
  SetRemote({{"show_app_open_ads", "true"},
             {"use_open_ads_as_interstitial", "true"},
             {"seconds_to_dispose_ads", "3600"}});
  Ads([](platform::AdsConfig& a) { a.initLatency = 1.5; });
  MakeMax(nullptr, 5);
  ASSERT_TRUE(Manager()->IsAppOpenAdsReady());
  ASSERT_TRUE(Manager()->IsInterstitialAdsReady());
  // Losing focus, time in the background and regaining focus must come in this order, because the
  // ad is triggered by the return.
  engine::Application::SetFocus(false);
  world->AdvanceBackground(20);
  engine::Application::SetFocus(true);
  Run(0.5);
  EXPECT_TRUE(MaxSdk::Screen().fullScreen.showing);
  EXPECT_EQ(MaxSdk::Screen().fullScreen.format, platform::AdFormat::AppOpen);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0) << "an app-open ad pauses the game";
  EXPECT_TRUE(Manager()->IsInterstitialAdsReady()) << "the interstitial stays loaded";
  // The world keeps running at timeScale 0, so the ad can end by itself and its close must restore
  // the game speed.
  Run(6);
  EXPECT_FALSE(MaxSdk::Screen().fullScreen.showing);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
  // The window opens at 10 and takes its first second at once, so 8 or more means it began shortly
  // before this point.
  EXPECT_GE(AdsManager::AppLeaving, 8) << "the leaving window opened at the close";
  // The app-open ad shown in place of an interstitial is logged under the interstitial's event
  // name.
  EXPECT_EQ(AnalyticsEvents("show_interstitial").size(), 1u);
  Run(1);
  EXPECT_TRUE(Manager()->IsAppOpenAdsReady()) << "a new app-open ad was requested";
}

TEST_F(MaxAdapterTest, AnalyticsAndAttributionReceiveTheShownAdsInTheLog) {
  MakeMax();
  int ran = 0;
  ASSERT_TRUE(Manager()->ShowInterstitial(InterLog("EndLevel", 4), false, true, [&] { ++ran; }, 0));
  // The ad runs for 5 s, so it has closed and its action has run by now.
  Run(6);
  EXPECT_EQ(ran, 1);
  auto shown = AnalyticsEvents("show_interstitial");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["params"]["placement"], "EndLevel");
  EXPECT_EQ(shown[0]["params"]["level"], "4");
  bool interScreen = false;
  // Other screens may be logged too, so one matching entry is enough.
  for (auto& e : AnalyticsEvents("screen_view")) interScreen = interScreen || e["params"]["screen_name"] == "inter_ads";
  EXPECT_TRUE(interScreen);
  EXPECT_FALSE(AnalyticsEvents("paid_ad_impression").empty());
  auto duration = AnalyticsEvents("ad_duration");
  ASSERT_EQ(duration.size(), 1u);
  EXPECT_EQ(duration[0]["params"]["ad_duration"], 5);
  EXPECT_EQ(duration[0]["params"]["medationPlatform"], "applovinmax");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("PELVO_INTER_COUNT", 0), 1);
  auto af = Lines("attribution", "event");
  int adView = 0, interAf = 0;
  for (auto& e : af) {
    // Searches the serialized values, so the check does not depend on which key carries the event
    // name.
    if (e["name"] == "af_ad_view" && e["values"].dump().find("show_interstitial") != std::string::npos) ++adView;
    if (e["name"] == "show_interstitial") ++interAf;
  }
  EXPECT_EQ(adView, 1);
  EXPECT_EQ(interAf, 1);
  EXPECT_FALSE(Lines("attribution", "ad_revenue").empty());
  auto paid = Lines("mediation", "ad_revenue");
  ASSERT_FALSE(paid.empty());
  bool interPaid = false;
  // Other formats can report revenue in the same log, so the test looks for one interstitial
  // entry.
  for (auto& p : paid) interPaid = interPaid || p["format"] == "INTER";
  EXPECT_TRUE(interPaid);

  // A rewarded video watched to its end.
  int yes = 0, no = 0;
  ASSERT_TRUE(Manager()->ShowVideoAds([&] { ++yes; }, VideoLog("hint_lv4_1"), [&] { ++no; }));
  Run(6);
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 0);
  auto rewarded = AnalyticsEvents("video_rewarded");
  ASSERT_EQ(rewarded.size(), 1u);
  EXPECT_EQ(rewarded[0]["params"]["placement"], "hint_lv4_1");
  EXPECT_FALSE(AnalyticsEvents("show_video").empty());
  ASSERT_FALSE(PropertyValues("rwd_count").empty());
  // The property can be set more than once, and the last value is the one that counts.
  EXPECT_EQ(PropertyValues("rwd_count").back(), "1") << "the rewarded count reaches analytics";
  int rewardedAf = 0;
  for (auto& e : Lines("attribution", "event"))
    if (e["name"] == "video_rewarded") {
      ++rewardedAf;
      // Attribution gets a text containing "show_hint" for the placement "hint_lv4_1", while
      // analytics above keeps the placement unchanged.
      EXPECT_NE(e["values"].dump().find("show_hint"), std::string::npos) << e.dump();
    }
  EXPECT_EQ(rewardedAf, 1) << "one attribution event per watched video";
}

TEST_F(MaxAdapterTest, ARewardedVideoClosedEarlyOrNotShownAnswersNo) {
  // The video closes after 1 s, before its reward is given.
  Ads([](platform::AdsConfig& a) { a.rewarded.closeEarlyAfter = 1; });
  MakeMax();
  int yes = 0, no = 0;
  ASSERT_TRUE(Manager()->ShowVideoAds([&] { ++yes; }, VideoLog("p"), [&] { ++no; }));
  Run(3);
  EXPECT_EQ(yes, 0);
  EXPECT_EQ(no, 1);
  EXPECT_TRUE(AnalyticsEvents("video_rewarded").empty());
  // Loaded again, then every show fails.
  Ads([](platform::AdsConfig& a) { a.rewarded.displayFailureCode = -5001; });
  Run(2);
  ASSERT_TRUE(Manager()->IsVideoAdsReady());
  // Still returns true: the result says the request went to an adapter, and the failed show is
  // reported later through the second callback.
  ASSERT_TRUE(Manager()->ShowVideoAds([&] { ++yes; }, VideoLog("p"), [&] { ++no; }));
  Run(1);
  // One refusal for each of the two requests, so neither was answered twice.
  EXPECT_EQ(no, 2);
  EXPECT_FALSE(AdsManager::VideoOpened) << "a video never shown does not block interstitials";
}

TEST_F(MaxAdapterTest, InTheWindowTheActionWaitsForThePlayerToCloseTheAd) {
  // Outside headless mode the ad stays up until PressClose(), whereas in the other tests it ends
  // by itself.
  MaxSdk::SetHeadless(false);
  MakeMax();
  int ran = 0;
  ASSERT_TRUE(Manager()->ShowInterstitial(InterLog("EndLevel"), false, true, [&] { ++ran; }, 0));
  // Well past the ad's 5 s, so a timed fallback that ignored the open ad would have run the action
  // by now.
  Run(12);
  auto s = MaxSdk::Screen();
  EXPECT_TRUE(s.fullScreen.showing);
  EXPECT_TRUE(s.fullScreen.canClose);
  EXPECT_EQ(ran, 0) << "the fallback does not run the action under the ad";
  MaxSdk::PressClose();
  Run(0.2);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(MaxSdk::Screen().fullScreen.showing);
  // Gives a late fallback time to run the action a second time, which must not happen.
  Run(6);
  EXPECT_EQ(ran, 1);
}

TEST_F(MaxAdapterTest, UnitIdsAreLoggedOnlyByTheirTail) {
  AdsInstanceMaxLovin* max = MakeMax([](AdsInstanceMaxLovin& m) { m.interstitialId = "abcdefghijklmnop-INTER1"; });
  // Drops the start-up output so that both checks look at what ShowId() writes.
  log.Clear();
  max->ShowId();
  EXPECT_TRUE(log.Contains("MaxId :InterstitialId:INTER1"));
  EXPECT_FALSE(log.Contains("abcdefghijklmnop"));
}
