// Returning to the app: the rules that decide the focus-return interstitial,
// what they leave in the leaving window, and the game's pause state kept.
#include "engine/core/Application.h"
#include "sdk/ads/AdsFixture.h"

using sdk::AdsManager;

namespace {
// One return to the app: the state before leaving, the absence, and what must hold shortly after
// the return.
struct FocusCase {
  const char* name;
  std::map<std::string, std::string> remote;
  double clockBefore;  // extra game seconds before leaving
  bool leave;          // a focus loss before the return
  double away;         // real seconds in the background
  int leavingBefore;
  // Runs after the absence and just before focus comes back, to change state that the decision
  // reads.
  std::function<void()> beforeReturn;
  bool shown;
  int leavingAfter;  // -1: not checked
  int disposals;
  const char* message;
};
std::string FocusName(const ::testing::TestParamInfo<FocusCase>& i) { return i.param.name; }
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
[[maybe_unused]] void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }
// Puts the disposal limit at 3600 s, above the longest absence in the table (2400 s), so that
// disposal does not answer in place of the rule under test.
const std::map<std::string, std::string> kKeep = {{"seconds_to_dispose_ads", "3600"}};
}  // namespace

class FocusReturnTest : public AdsTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusReturnTest, DecidesTheReturnInterstitial) {
  const FocusCase& c = GetParam();
  SetRemote(c.remote);
  FakeAdapter* fake = MakeKernelWithFake();
  ASSERT_TRUE(sdk::Kernel::IsReady());
  // With 0 extra seconds the return is refused as too soon although 15 s were spent away; with 1
  // it passes. Background time therefore does not count towards that rule.
  Run(c.clockBefore);
  AdsManager::AppLeaving = c.leavingBefore;
  // Drops the start-up messages, so the message checked below comes from this return.
  log.Clear();
  if (c.leave) engine::Application::SetFocus(false);
  world->AdvanceBackground(c.away);
  if (c.beforeReturn) c.beforeReturn();
  // Without a loss the application's focus has not changed, so the gain is sent straight to the
  // world to reach the handler.
  if (c.leave)
    engine::Application::SetFocus(true);
  else
    world->NotifyFocus(true);
  // Long enough for the countdown's first tick, which is why the leaving window case expects 9
  // from 10.
  Run(0.3);
  EXPECT_EQ(fake->interShows, c.shown ? 1 : 0);
  if (c.shown) {
    EXPECT_EQ(sdk::Pelvo::PelvoAnalyticTracker::InterstitialLogName.value_or(""), "on_focus");
  }
  if (c.leavingAfter >= 0) {
    EXPECT_EQ(AdsManager::AppLeaving, c.leavingAfter);
  }
  // A disposal shows up on the fake as a request for new ads.
  EXPECT_EQ(fake->newAdsRequests, c.disposals);
  if (*c.message) {
    EXPECT_TRUE(log.Contains(c.message)) << c.message;
  }
}

// An absence of 5 s is refused by default and accepted once the minimum is 3. 2400 s is under the
// 3600 s disposal limit, so the too-long rule answers; 95 s is over a limit of 60, so the ads are
// disposed of once. The refusals by absence, disposal, kernel and start time clear a window of 10
// to 0, while the window's own refusal lets it count down.
INSTANTIATE_TEST_SUITE_P(
    Rules, FocusReturnTest,
    ::testing::Values(
        FocusCase{"AReturnAfterLongEnoughShowsIt", kKeep, 1, true, 15, 0, nullptr, true, 0, 0, ""},
        FocusCase{"TooShortAnAbsence", kKeep, 1, true, 5, 10, nullptr, false, 0, 0,
                  "Show inters fail : _applicationOutTime too short"},
        FocusCase{"AShorterMinimum", {{"seconds_to_dispose_ads", "3600"}, {"min_seconds_out_focus", "3"}}, 1, true, 5,
                  0, nullptr, true, 0, 0, ""},
        FocusCase{"TooLongAnAbsence", kKeep, 1, true, 2400, 10, nullptr, false, 0, 0,
                  "Show inters fail : _applicationOutTime too long"},
        FocusCase{"StaleAdsAreDisposed", {{"seconds_to_dispose_ads", "60"}}, 1, true, 95, 10, nullptr, false, 0, 1,
                  "Show inters fail :Dispose all ads"},
        FocusCase{"TurnedOffRemotely", {{"seconds_to_dispose_ads", "3600"}, {"turn_off_focus_ads", "true"}}, 1, true,
                  15, 10, nullptr, false, -1, 0, "turn_off_focus_ads"},
        FocusCase{"KernelNotReady", kKeep, 1, true, 15, 10, [] { sdk::Kernel::_ready = false; }, false, 0, 0,
                  "Show inters fail : Kernel not ready"},
        FocusCase{"TooSoonAfterStart", kKeep, 0, true, 15, 10, nullptr, false, 0, 0,
                  "Show inters fail : Time too soon < 3s"},
        FocusCase{"AGainWithoutALossIsNoReturn", kKeep, 1, false, 15, 0, nullptr, false, 0, 0,
                  "no focus loss before this return"},
        FocusCase{"TheLeavingWindowRefusesItAndCountsDown", kKeep, 1, true, 15, 10, nullptr, false, 9, 0,
                  "AppLeaving:10"}),
    FocusName);

TEST_F(AdsTest, TurnedOffFocusAdsStartTheLeavingCountdown) {
  SetRemote({{"turn_off_focus_ads", "true"}});
  MakeKernelWithFake();
  AdsManager::AppLeaving = 10;
  engine::Application::SetFocus(false);
  world->AdvanceBackground(20);
  engine::Application::SetFocus(true);
  // The 20 s away did not use up the window of 10: the countdown starts with the return, and 10.5
  // s later it is at 0.
  EXPECT_TRUE(AdsManager::countingDown);
  Run(10.5);
  EXPECT_EQ(AdsManager::AppLeaving, 0);
}

TEST_F(AdsTest, ReturningKeepsTheGamesOwnPauseState) {
  SetRemote(kKeep);
  MakeKernelWithFake();
  Run(1);
  for (float paused : {0.0f, 1.0f, 0.5f}) {
    SCOPED_TRACE(paused);
    engine::Time::timeScale = paused;
    engine::Application::SetFocus(false);
    // Two seconds is below the default minimum, so no interstitial comes in to change the time
    // scale itself.
    world->AdvanceBackground(2);
    engine::Application::SetFocus(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, paused);
  }
  // The scale is a static of the engine, so it is put back for whatever runs next.
  engine::Time::timeScale = 1;
}

TEST_F(AdsTest, AnAdThatPausedTheGameGivesBackTheScaleBeforeIt) {
  FakeAdapter* fake = MakeKernelWithFake();
  // Starting from 0 matters: a close that simply set the scale to 1 would unpause a game that had
  // paused itself.
  for (float before : {0.0f, 1.0f}) {
    SCOPED_TRACE(before);
    engine::Time::timeScale = before;
    fake->OnAdsShowed();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
    fake->OnAdsClosed();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, before);
  }
  // A close with no pausing ad leaves the game as it is.
  engine::Time::timeScale = 0;
  // The last saved scale was 1, so a close that restored it a second time would show up here as 1.
  fake->OnAdsClosed();
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
  engine::Time::timeScale = 1;
}
