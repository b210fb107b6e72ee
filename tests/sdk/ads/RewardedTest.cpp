// Rewarded videos: the reward only on the adapter's reward callback and once
// per request; a request that ends without its reward is answered with no.
#include "sdk/ads/AdsFixture.h"

using sdk::AdsManager;

namespace {
// Checks how the ads manager answers rewarded requests and applies its blocking rules, using a
// fake adapter whose callbacks each test scripts. The script runs inside ShowVideoAds, so a reward
// can reach the game before that call returns. Counters in the callbacks and in the fake show who
// was answered and what was passed on, and the event log shows what was reported. The later tests
// cover the no-ads switch, the tutorial and the leaving window, which share static AdsManager
// state with the video flow.
struct RewardCase {
  const char* name;
  std::function<void(FakeAdapter&)> onShow;
  // rewarded is also the number of video_rewarded events expected in both analytics and
  // attribution.
  int rewarded, notRewarded;
  // VideoOpened stays set after a video that was shown, even one closed early, and is cleared when
  // the show failed.
  bool videoOpenAfter;
};
std::string RewardName(const ::testing::TestParamInfo<RewardCase>& i) { return i.param.name; }
[[maybe_unused]] void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }
}  // namespace

class RewardedAnswerTest : public AdsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedAnswerTest, AnswersTheRequestOnce) {
  const RewardCase& c = GetParam();
  FakeAdapter* fake = MakeKernelWithFake();
  fake->onShowVideo = c.onShow;
  int yes = 0, no = 0;
  EXPECT_TRUE(Manager()->ShowVideoAds([&] { ++yes; }, VideoLog("hint_lv1_0"), [&] { ++no; }));
  // Gives an answer that is not delivered within the call time to arrive.
  Run(1);
  EXPECT_EQ(yes, c.rewarded);
  EXPECT_EQ(no, c.notRewarded);
  // Counts one event per rewarded request and not per callback: when the reward is reported twice,
  // one event is still expected.
  EXPECT_EQ(AnalyticsEvents("video_rewarded").size(), static_cast<size_t>(c.rewarded));
  auto af = AttributionNames();
  EXPECT_EQ(std::count(af.begin(), af.end(), "video_rewarded"), c.rewarded);
  EXPECT_EQ(AdsManager::VideoOpened, c.videoOpenAfter);
  // The next request is not blocked by the last one.
  fake->onShowVideo = [](FakeAdapter& f) { f.Reward(); };
  int next = 0;
  EXPECT_TRUE(Manager()->ShowVideoAds([&] { ++next; }, VideoLog("again")));
  // Checked without running the world, so the reward must arrive within the call itself. A request
  // left open by the scripted ending would show up here.
  EXPECT_EQ(next, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, RewardedAnswerTest,
    ::testing::Values(RewardCase{"Watched", [](FakeAdapter& f) { f.Reward(); f.VideoClosed(); }, 1, 0, true},
                      RewardCase{"RewardReportedTwice",
                                 [](FakeAdapter& f) {
                                   f.Reward();
                                   f.Reward();
                                   f.VideoClosed();
                                 },
                                 1, 0, true},
                      RewardCase{"ClosedEarly", [](FakeAdapter& f) { f.VideoClosed(); }, 0, 1, true},
                      RewardCase{"CouldNotBeShown", [](FakeAdapter& f) { f.VideoFailed(); }, 0, 1, false}),
    RewardName);

TEST_F(AdsTest, ARewardedRequestWithNothingReadyShowsNothingAndAnswersNo) {
  FakeAdapter* fake = MakeKernelWithFake();
  fake->videoReady = false;
  // Start-up may already have logged events, so the test compares counts instead of expecting an
  // empty log.
  auto before = Lines("analytics", "event").size();
  int yes = 0, no = 0;
  EXPECT_FALSE(Manager()->ShowVideoAds([&] { ++yes; }, VideoLog("p"), [&] { ++no; }));
  // The refusal comes within the call, before the world runs again.
  EXPECT_EQ(no, 1);
  EXPECT_EQ(yes, 0);
  EXPECT_EQ(fake->videoShows, 0);
  EXPECT_FALSE(Manager()->IsVideoAdsReady());
  Run(0.5);
  EXPECT_EQ(Lines("analytics", "event").size(), before) << "no event for a video never shown";
  EXPECT_FALSE(AdsManager::VideoOpened);
}

TEST_F(AdsTest, AVideoThatCouldNotBeShownNoLongerBlocksInterstitials) {
  FakeAdapter* fake = MakeKernelWithFake();
  fake->onShowVideo = [](FakeAdapter& f) { f.VideoFailed(); };
  Manager()->ShowVideoAds(nullptr, VideoLog("p"));
  // Follows the failed video with no time in between, so the failure itself must have lifted the
  // block.
  EXPECT_TRUE(Manager()->ShowInterstitial(InterLog("EndLevel"), false, true, nullptr, 0));
}

TEST_F(AdsTest, WithOnlyTheAlwaysReadyPlaceholderTheRewardComesAtOnce) {
  MakeKernelWithAds([](engine::GameObject* ads) { ads->AddComponent<sdk::AdsInstanceAdmob>(); });
  // Confirms that the placeholder is the one ready instance, so the reward below cannot come from
  // another adapter.
  ASSERT_EQ(Manager()->ReadyAdsInstances().size(), 1u);
  int yes = 0;
  EXPECT_TRUE(Manager()->ShowVideoAds([&] { ++yes; }, VideoLog("p")));
  EXPECT_EQ(yes, 1);
}

TEST_F(AdsTest, TheNoAdsSwitchStopsBannersAndInterstitialsButNotRewardedVideos) {
  FakeAdapter* fake = MakeKernelWithFake();
  Manager()->EnableNoAds();
  EXPECT_TRUE(AdsManager::NoAds());
  Manager()->ShowBanner();
  EXPECT_EQ(fake->bannerShows, 0);
  Manager()->ShowMrecBanner();
  EXPECT_EQ(Manager()->GetNativeAd(), nullptr);
  int ran = 0;
  EXPECT_FALSE(Manager()->ShowInterstitial(InterLog("EndLevel"), false, true, [&] { ++ran; }, 0));
  // The game's action runs even though no ad is shown; without that, a player with no-ads would be
  // stuck at the end of a level.
  EXPECT_EQ(ran, 1);
  fake->onShowVideo = [](FakeAdapter& f) { f.Reward(); };
  int yes = 0;
  EXPECT_TRUE(Manager()->ShowVideoAds([&] { ++yes; }, VideoLog("p")));
  EXPECT_EQ(yes, 1);
  Manager()->DisableNoAds();
  // Switching no-ads off asks the adapter for new ads exactly once.
  EXPECT_EQ(fake->newAdsRequests, 1);
  Manager()->ShowBanner();
  EXPECT_EQ(fake->bannerShows, 1);
  Manager()->HideBanner();
  EXPECT_EQ(fake->bannerHides, 1);
}

TEST_F(AdsTest, AFinishedTutorialStartsTheBanner) {
  FakeAdapter* fake = MakeKernelWithFake();
  (void)fake;
  AdsManager::NotShowBanner = true;
  // Finishing the tutorial clears the flag set above, and the log check shows that an ads manager
  // was found for it.
  sdk::Kernel::LogFinishTutorial(-1);
  EXPECT_FALSE(AdsManager::NotShowBanner);
  EXPECT_FALSE(log.Contains("no ad manager"));
}

TEST_F(AdsTest, TheLeavingWindowCountsDownOnTheGameClockWithOneRoutine) {
  MakeKernelWithFake();
  Manager()->ResetTimeShowOnFocusInter();
  // The window is set to 10 and the routine takes one straight away.
  EXPECT_EQ(AdsManager::AppLeaving, 9) << "the first second is taken at once";
  EXPECT_TRUE(AdsManager::countingDown);
  int ran = 0;
  EXPECT_FALSE(Manager()->ShowInterstitial(InterLog("EndLevel"), false, true, [&] { ++ran; }, 0));
  EXPECT_TRUE(log.Contains("AppLeaving"));
  Run(4.5);
  Manager()->ResetTimeShowOnFocusInter();  // a second close while it runs
  // The second reset reads 10 and not 9: it refills the window for the running routine, whereas a
  // newly started one would have taken a second at once.
  EXPECT_EQ(AdsManager::AppLeaving, 10);
  engine::Time::timeScale = 0;
  Run(5);
  EXPECT_EQ(AdsManager::AppLeaving, 10) << "held while the game clock stands";
  engine::Time::timeScale = 1;
  // The routine ticks on whole seconds from its start. Game time goes from 4.5 to 13.2, which
  // covers the ticks at 5 to 13: nine of them, so 10 - 9 = 1. Two routines would count down twice
  // as fast.
  Run(8.7);
  EXPECT_EQ(AdsManager::AppLeaving, 1);
  Run(1);
  EXPECT_EQ(AdsManager::AppLeaving, 0);
  // The flag outlives the count by one tick, so reaching zero does not yet end the countdown.
  EXPECT_TRUE(AdsManager::countingDown);
  Run(1);
  EXPECT_FALSE(AdsManager::countingDown);
  EXPECT_TRUE(Manager()->ShowInterstitial(InterLog("EndLevel"), false, true, nullptr, 0));
}
