// Interstitial requests: every refusal rule with the remote key that drives
// it, the caller's after-ad action exactly once, and the show counted only
// when the ad is really on screen.
#include "engine/core/MainThread.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "sdk/ads/AdsFixture.h"
#include "engine/ui/CanvasGroup.h"

using sdk::AdsManager;
using sdk::RemoteConfigKey;

namespace {

// The defaults describe an ordinary request at level 10 with no remote keys, and each row changes
// what its rule needs. An empty message means the log is not checked.
struct RefusalCase {
  const char* name;
  std::map<std::string, std::string> remote;
  int countDown = 0;
  // Runs once the kernel is up and right before the request, so a row can set its last-show times
  // relative to the current game time.
  std::function<void(FakeAdapter&)> prepare;
  std::string placement = "EndLevel";
  int level = 10;
  bool isOnFocus = false;
  bool conditionLevel = true;
  bool shown = false;
  const char* message = "";
};

std::string CaseName(const ::testing::TestParamInfo<RefusalCase>& i) { return i.param.name; }
[[maybe_unused]] void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// A level table with a single entry, key 1 and value 15. The rows using it ask at level 10, which
// has no entry of its own, and still get the 15 s gap.
const std::string kTable = R"({"data":[{"key":1,"value":15}]})";

// Most gap rules come down to elapsed time against a limit: 20 s since the last show is refused by
// a gap of 30, and 31 s passes. 45 s passes a common gap of 40 although the general gap is 300, so
// the common one replaces it. For focus ads a start level of 0 falls back to the common 5, which
// refuses level 3. A focus show 30 s ago is refused by the focus gap of 60, while an in-game show
// 30 s ago does not count towards it.
const std::vector<RefusalCase> kRefusals = {
    {"FirstRunCountdown", {}, 120, nullptr},
    {"IgnoredPlacement", {{"ignore_inter_by_log_name", "EndLevel,StepInter"}}, 0, nullptr, "StepInter", 10, false, true,
     false, "Inters ads was ignored by remote config :StepInter"},
    {"IgnoreListIsCaseSensitive", {{"ignore_inter_by_log_name", "EndLevel,StepInter"}}, 0, nullptr, "stepinter", 10,
     false, true, true},
    {"NoAds", {}, 0, [](FakeAdapter&) { engine::PlayerPrefs::SetInt("NoAds", 1); }, "EndLevel", 10, false, true, false,
     "Couldn't start inters Ads : NoAds=true"},
    {"VideoOpen", {}, 0, [](FakeAdapter&) { AdsManager::VideoOpened = true; }, "EndLevel", 10, false, true, false,
     "Couldn't start inters Ads :'VideoOpened:True"},
    {"LeavingWindow", {}, 0, [](FakeAdapter&) { AdsManager::AppLeaving = 10; }, "EndLevel", 10, false, true, false,
     "Couldn't start inters Ads :'AppLeaving:10"},
    {"StartLevel", {{"start_level_show_interstitial", "5"}}, 0, nullptr, "EndLevel", 3, false, true, false,
     "Level condition not valid level=3 < 5(condition)"},
    {"StartLevelOffWithoutCondition", {{"start_level_show_interstitial", "5"}}, 0, nullptr, "EndLevel", 3, false, false,
     true},
    {"FocusStartLevelFallsBackToTheCommonStart",
     {{"level_start_show_on_focus_ads", "0"}, {"start_level_show_interstitial", "5"}}, 0, nullptr, "on_focus", 3, true,
     true, false, "Level condition not valid level=3 < 5(condition)"},
    {"FocusStartLevel", {{"level_start_show_on_focus_ads", "8"}}, 0, nullptr, "on_focus", 6, true, true, false,
     "Level condition not valid level=6 < 8(condition)"},
    {"GeneralGap", {{"interstitial_time_gap", "30"}}, 0,
     [](FakeAdapter&) { AdsManager::_lastTimeShowInters = engine::Time::time - 20; }, "EndLevel", 10, false, true, false,
     "Time gap invalid"},
    {"GeneralGapMet", {{"interstitial_time_gap", "30"}}, 0,
     [](FakeAdapter&) { AdsManager::_lastTimeShowInters = engine::Time::time - 31; }, "EndLevel", 10, false, true, true},
    {"CommonGapReplacesTheGeneralOne",
     {{"interstitial_time_gap", "300"}, {"by_level_condition_inter_common_time_gap", R"({"data":[{"key":1,"value":40}]})"}},
     0, [](FakeAdapter&) { AdsManager::_lastTimeShowInters = engine::Time::time - 45; }, "EndLevel", 10, false, true,
     true},
    {"RewardedGap", {{"by_level_condition_inter_rw_time_gap", kTable}}, 0,
     [](FakeAdapter&) { AdsManager::_lastTimeShowRewardAds = engine::Time::time - 10; }, "EndLevel", 10, false, true,
     false, "Time gap invalid"},
    {"InGameGap", {{"by_level_condition_ads_ingame_time_gap", kTable}}, 0,
     [](FakeAdapter&) { AdsManager::_lastTimeShowInGameInter = engine::Time::time - 10; }, "EndLevel", 10, false, true,
     false, "Time gap invalid"},
    {"FocusGap", {{"ads_on_focus_time_gap", "60"}}, 0,
     [](FakeAdapter&) { AdsManager::_lastTimeShowOnFocusInter = engine::Time::time - 30; }, "on_focus", 10, true, true,
     false, "Time gap invalid"},
    {"FocusGapIgnoresInGameShows", {{"ads_on_focus_time_gap", "60"}}, 0,
     [](FakeAdapter&) { AdsManager::_lastTimeShowInGameInter = engine::Time::time - 30; }, "on_focus", 10, true, true,
     true},
    {"NothingLoaded", {}, 0, [](FakeAdapter& f) { f.interReady = false; }, "EndLevel", 10, false, true, false,
     "No ads ready, total source =1"},
};

}  // namespace

class InterstitialRefusalTest : public AdsTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(InterstitialRefusalTest, EachRuleRefusesOrLetsThrough) {
  const RefusalCase& c = GetParam();
  SetRemote(c.remote);
  // Has to be assigned before the kernel is made, since it configures the remote config controller
  // during that set-up.
  configureRemote = [](sdk::RemoteConfigController& rc) {
    auto db = std::make_shared<sdk::DefaultRemoteDatabase>();
    // Declares the three level tables as integer collections, so that their JSON values are read
    // as tables.
    db->listIntCollectionKeys = {RemoteConfigKey::by_level_condition_inter_common_time_gap,
                                 RemoteConfigKey::by_level_condition_inter_rw_time_gap,
                                 RemoteConfigKey::by_level_condition_ads_ingame_time_gap};
    rc.defaultRemoteDatabase = db;
  };
  FakeAdapter* fake = MakeKernelWithFake(c.countDown);
  ASSERT_TRUE(fake);
  // One ready adapter is a precondition: the "total source =1" message depends on it, and the
  // other rows must not be refused for want of an adapter.
  ASSERT_EQ(Manager()->ReadyAdsInstances().size(), 1u);
  if (c.prepare) c.prepare(*fake);
  // Set-up messages are dropped, so a match below belongs to this request.
  log.Clear();
  int ran = 0;
  // The return value tells whether a show was started; the action is owed to the caller in both
  // cases.
  bool result = Manager()->ShowInterstitial(InterLog(c.placement, c.level), c.isOnFocus, c.conditionLevel,
                                            [&] { ++ran; }, 0);
  EXPECT_EQ(result, c.shown);
  EXPECT_EQ(fake->interShows, c.shown ? 1 : 0);
  if (!c.shown) {
    EXPECT_EQ(ran, 1) << "a refusal runs the action at once";
    if (*c.message) {
      EXPECT_TRUE(log.Contains(c.message)) << c.message;
    }
  } else {
    EXPECT_EQ(ran, 0) << "the action waits for the ad";
  }
  // Outlasts the 5 s fallback. For a row that is shown nothing displays or closes the ad, so the
  // fallback runs the action; for a refused row this proves that no second run follows.
  Run(6);
  EXPECT_EQ(ran, 1) << "the action runs once in the end";
}

INSTANTIATE_TEST_SUITE_P(Gates, InterstitialRefusalTest, ::testing::ValuesIn(kRefusals), CaseName);

// ---- the after-ad action ----

namespace {

// Times are real seconds from the request; displayAt and closeAt script what the adapter reports.
struct AfterAdCase {
  const char* name;
  float timeScale;
  double displayAt;  // < 0: never displayed
  double closeAt;    // < 0: never closed
  double expectRunAt;
  bool counted;
};

// With no report the action runs at 5 s. A close at 7 s comes after that and adds nothing. Once
// the ad is displayed the fallback is held back, so a close at 8 s runs the action at 8 s. A show
// counts exactly in the rows where the ad was displayed. The rows with time scale 0 expect the
// same kind of timing, so the waits must run on real time.
const std::vector<AfterAdCase> kAfterAd = {
    {"AfterTheClose", 1, 0.1, 2.0, 2.0, true},
    {"FallbackWithoutAnyReport", 1, -1, -1, 5.0, false},
    {"FallbackAtTimeScaleZero", 0, -1, -1, 5.0, false},
    {"CloseAfterTheFallbackRunsNothingMore", 1, -1, 7.0, 5.0, false},
    {"AnAdOnScreenHoldsTheFallbackUntilItCloses", 1, 0.1, 8.0, 8.0, true},
    {"ClosedAtTimeScaleZero", 0, 0.1, 3.0, 3.0, true},
};

std::string AfterAdName(const ::testing::TestParamInfo<AfterAdCase>& i) { return i.param.name; }
[[maybe_unused]] void PrintTo(const AfterAdCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

class AfterAdActionTest : public AdsTest, public ::testing::WithParamInterface<AfterAdCase> {};

TEST_P(AfterAdActionTest, RunsExactlyOnce) {
  const AfterAdCase& c = GetParam();
  FakeAdapter* fake = MakeKernelWithFake();
  ASSERT_TRUE(fake);
  // The delayed calls test this reference before using it; a captured raw pointer would dangle if
  // the adapter were destroyed before they are due.
  engine::Ref<FakeAdapter> ref(fake);
  double displayAt = c.displayAt, closeAt = c.closeAt;
  fake->onShowInterstitial = [ref, displayAt, closeAt](FakeAdapter&) {
    if (displayAt >= 0) engine::MainThread::PostDelayed(displayAt, [ref] { if (ref) ref->Display(); });
    if (closeAt >= 0) engine::MainThread::PostDelayed(closeAt, [ref] { if (ref) ref->Close(); });
  };
  // Set after the kernel has started, so a scale of 0 affects the request and not the start-up.
  engine::Time::timeScale = c.timeScale;
  // The counter is kept in the preferences, so the starting value is read and the change is
  // compared.
  int counted = engine::PlayerPrefs::GetInt("PELVO_INTER_COUNT", 0);
  std::vector<double> ranAt;
  double start = engine::Time::realtimeSinceStartup;
  // Records the time of each run, so one vector proves both that the action ran once and when.
  ASSERT_TRUE(Manager()->ShowInterstitial(InterLog("EndLevel"), false, true,
                                          [&] { ranAt.push_back(engine::Time::realtimeSinceStartup - start); }, 0));
  // Goes well past the latest expected run at 8 s, so a late second run would be caught.
  Run(12);
  ASSERT_EQ(ranAt.size(), 1u);
  // The tolerance allows for time moving in steps: the action runs on the first step after it is
  // due.
  EXPECT_NEAR(ranAt[0], c.expectRunAt, 0.15);
  // The stored counter, the analytics event and the attribution event must agree; a request
  // without a display moves none of them.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("PELVO_INTER_COUNT", 0), counted + (c.counted ? 1 : 0));
  EXPECT_EQ(AnalyticsEvents("show_interstitial").size(), c.counted ? 1u : 0u);
  auto af = AttributionNames();
  EXPECT_EQ(std::count(af.begin(), af.end(), "show_interstitial"), c.counted ? 1 : 0);
  engine::Time::timeScale = 1;
}

INSTANTIATE_TEST_SUITE_P(Paths, AfterAdActionTest, ::testing::ValuesIn(kAfterAd), AfterAdName);

TEST_F(AdsTest, TheLoadingOverlayFadesInBeforeTheShowAndRunsTheActionAfterTheClose) {
  // The overlay, inactive in the scene: the manager registers it.
  auto* overlay = world->CreateGameObject("LoadingTransition", nullptr, true);
  // Inactive before the component is added, so the overlay cannot rely on its own activation to
  // become the registered instance.
  overlay->SetActive(false);
  overlay->AddComponent<engine::Canvas>();
  auto* group = overlay->AddComponent<engine::CanvasGroup>();
  auto* lt = overlay->AddComponent<sdk::LoadingTransition>();
  lt->canvasGroup = group;
  // Made after the overlay exists, so that the manager can find it when it starts.
  FakeAdapter* fake = MakeKernelWithFake();
  engine::Ref<FakeAdapter> ref(fake);
  double shownAt = -1;
  // The locals are captured by reference, which holds because every Run that can call this ends
  // before the test returns.
  fake->onShowInterstitial = [&, ref](FakeAdapter&) {
    shownAt = engine::Time::realtimeSinceStartup;
    EXPECT_TRUE(overlay->activeSelf()) << "the overlay covers the game while the ad is asked for";
    EXPECT_FLOAT_EQ(group->alpha, 1);
    engine::MainThread::PostDelayed(0.1, [ref] { if (ref) ref->Display(); });
    engine::MainThread::PostDelayed(1.0, [ref] { if (ref) ref->Close(); });
  };
  double start = engine::Time::realtimeSinceStartup;
  int ran = 0;
  ASSERT_TRUE(Manager()->ShowInterstitial(InterLog("EndLevel"), false, true, [&] { ++ran; }, 0));
  EXPECT_TRUE(sdk::LoadingTransition::Instance);
  Run(1.0);
  EXPECT_LT(shownAt, 0) << "0.3 s of fade and 1 s of wait come first";
  Run(1.0);
  // The ad is asked for at 0.3 + 1 = 1.3 s and closes 1 s later, at about 2.3 s. So the action has
  // not run at 2 s and has run by 3 s.
  EXPECT_NEAR(shownAt - start, 1.3, 0.15);
  EXPECT_EQ(ran, 0);
  Run(1.0);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(overlay->activeSelf()) << "hidden after the follow-up";
  // Brings the total to 9 s, beyond the fallback, to show that the close used up the action.
  Run(6);
  EXPECT_EQ(ran, 1);
}

TEST_F(AdsTest, ASecondRequestWhileOneIsInProgressIsAnsweredAtOnce) {
  FakeAdapter* fake = MakeKernelWithFake();
  engine::Ref<FakeAdapter> ref(fake);
  fake->onShowInterstitial = [ref](FakeAdapter&) {
    engine::MainThread::PostDelayed(0.1, [ref] { if (ref) ref->Display(); });
    engine::MainThread::PostDelayed(2, [ref] { if (ref) ref->Close(); });
  };
  int first = 0, second = 0;
  ASSERT_TRUE(Manager()->ShowInterstitial(InterLog("EndLevel"), false, true, [&] { ++first; }, 0));
  // At 0.5 s the first ad is on screen: displayed at 0.1 s and not closed until 2 s.
  Run(0.5);
  // False says that no show was started, yet the second caller's action has already run when the
  // call returns.
  EXPECT_FALSE(Manager()->ShowInterstitial(InterLog("StepInter"), false, true, [&] { ++second; }, 0));
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(log.Contains("an interstitial is in progress"));
  // Reaches 3.5 s, past the close at 2 s, so the first request is over before the next one is
  // made.
  Run(3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(fake->interShows, 1);
  // Once it has ended the next one is allowed.
  EXPECT_TRUE(Manager()->ShowInterstitial(InterLog("StepInter"), false, true, [&] { ++second; }, 0));
  Run(6);
  // One run came from the refusal and one from the accepted request, which ends through the
  // fallback within the 6 s.
  EXPECT_EQ(second, 2);
}

TEST_F(AdsTest, AThrowingAdapterOrActionStopsAtTheManager) {
  FakeAdapter* fake = MakeKernelWithFake();
  fake->onShowInterstitial = [](FakeAdapter&) { throw std::runtime_error("network gone"); };
  int ran = 0;
  EXPECT_NO_THROW(Manager()->ShowInterstitial(InterLog("EndLevel"), false, true, [&] { ++ran; }, 0));
  // One second is less than the 5 s fallback, so the action must come from the failed show itself.
  Run(1);
  EXPECT_EQ(ran, 1) << "a failed show ends its request";
  EXPECT_TRUE(log.Contains("network gone"));
  // The adapter now accepts the show and reports nothing, so the throwing action is run by the
  // fallback.
  fake->onShowInterstitial = nullptr;
  EXPECT_NO_THROW(Manager()->ShowInterstitial(InterLog("EndLevel"), false, true,
                                              [] { throw std::runtime_error("caller broke"); }, 0));
  // The action throws while the world is being stepped, not inside the request, so this is where
  // an escaping exception would surface.
  EXPECT_NO_THROW(Run(6));
  EXPECT_TRUE(log.Contains("caller broke"));
  // The manager still answers the next request.
  int next = 0;
  // Acceptance proves that the throwing action did not leave the earlier request marked as in
  // progress.
  EXPECT_TRUE(Manager()->ShowInterstitial(InterLog("EndLevel"), false, true, [&] { ++next; }, 0));
  Run(6);
  EXPECT_EQ(next, 1);
}

TEST_F(AdsTest, TheFirstRunCountdownResumesAfterARestartAndThenStaysDone) {
  MakeKernelWithFake(20);
  EXPECT_FALSE(Manager()->ValidTimePlayShowAds());
  Run(8);
  // About 20 - 8 = 12 s should remain in the store; one second either way is allowed for when
  // ticks fall.
  int left = engine::PlayerPrefs::GetInt("count_down_to_first_time_show_ads", -1);
  EXPECT_GE(left, 11);
  EXPECT_LE(left, 13);
  // A new run with the same store.
  world.reset();
  world = std::make_unique<engine::World>();
  // Statics outlive the world, so they are reset by hand to imitate a new process, while the
  // preferences are left alone because they carry the countdown over.
  sdk::Kernel::ResetStatics();
  sdk::SharedRemoteConfigController::ResetStatics();
  sdk::FireBaseController::ResetStatics();
  AdsManager::ResetStatics();
  MakeKernelWithFake(20);
  // With 12 s left this runs 9 s, still too early, and the next 4 s pass the end at 13 s. A
  // countdown restarted from the 20 passed above would still be refusing then.
  Run(left - 3);
  EXPECT_FALSE(Manager()->ValidTimePlayShowAds());
  Run(4);
  EXPECT_TRUE(Manager()->ValidTimePlayShowAds());
  // Zero is stored, which differs from the -1 read for a missing key, so a finished countdown can
  // be told from one that has not begun.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("count_down_to_first_time_show_ads", -1), 0);
}

namespace {
// The chosen values are indexes into the adapters, in the order they are added.
struct ChoiceCase {
  const char* name;
  std::string platform;  // mediation_platform as saved by an earlier run
  std::vector<std::pair<bool, bool>> adapters;  // (isDefault, remote active)
  std::vector<int> chosen;
};
std::string ChoiceName(const ::testing::TestParamInfo<ChoiceCase>& i) { return i.param.name; }
[[maybe_unused]] void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
}  // namespace

class AdapterChoiceTest : public AdsTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(AdapterChoiceTest, PicksTheActiveAdapters) {
  const ChoiceCase& c = GetParam();
  // The choice is made when the manager starts, before this run's fetch.
  if (!c.platform.empty()) engine::PlayerPrefs::SetString("mediation_platform", c.platform);
  std::vector<FakeAdapter*> fakes;
  // The flags are set inside this callback because the manager reads them when it starts, and
  // afterwards the choice is already made.
  auto* m = MakeKernelWithAds([&](engine::GameObject* ads) {
    for (auto [isDefault, active] : c.adapters) {
      auto* f = ads->AddComponent<FakeAdapter>();
      f->isDefault = isDefault;
      f->remoteActive = active;
      fakes.push_back(f);
    }
  });
  std::vector<int> chosen;
  // An adapter counts as chosen if it was set up, which shows that the unused ones were left
  // alone.
  for (size_t i = 0; i < fakes.size(); ++i)
    if (fakes[i]->setups > 0) chosen.push_back(static_cast<int>(i));
  EXPECT_EQ(chosen, c.chosen);
  EXPECT_EQ(m->AdsInstances().size(), c.chosen.size());
  // Without a chosen adapter the manager does not report itself as initialized.
  EXPECT_EQ(m->TrueInitialized(), !c.chosen.empty());
}

// A single adapter is used even with both flags false. Without a saved platform the active flags
// are ignored and the first of two defaults is taken. With one, each active adapter is taken and
// an inactive default is left out, so {1, 2} are chosen. If none is active the default is used,
// and failing that the first adapter.
INSTANTIATE_TEST_SUITE_P(
    Choice, AdapterChoiceTest,
    ::testing::Values(ChoiceCase{"None", "", {}, {}}, ChoiceCase{"OneIsAlwaysUsed", "", {{false, false}}, {0}},
                      ChoiceCase{"NoPlatformTakesTheFirstDefault", "", {{false, true}, {true, false}, {true, false}}, {1}},
                      ChoiceCase{"NoPlatformNoDefaultTakesNone", "", {{false, true}, {false, true}}, {}},
                      ChoiceCase{"PlatformTakesEveryActiveOne", "max", {{true, false}, {false, true}, {false, true}}, {1, 2}},
                      ChoiceCase{"PlatformMatchingNoneTakesTheDefault", "other", {{false, false}, {true, false}}, {1}},
                      ChoiceCase{"PlatformMatchingNoneNoDefaultTakesTheFirst", "other", {{false, false}, {false, false}},
                                 {0}}),
    ChoiceName);

TEST_F(AdsTest, OfTwoReadyAdaptersTheOneWithALoadedAdShows) {
  FakeAdapter *a = nullptr, *b = nullptr;
  // Neither adapter is a default, so without a saved platform none would be chosen; with one, both
  // active adapters are.
  engine::PlayerPrefs::SetString("mediation_platform", "max");
  MakeKernelWithAds([&](engine::GameObject* ads) {
    a = ads->AddComponent<FakeAdapter>();
    b = ads->AddComponent<FakeAdapter>();
    a->remoteActive = b->remoteActive = true;
  });
  // The first adapter is the one without an ad, so the manager has to pass over it to reach the
  // second. The request also carries a null action, which must be accepted.
  a->interReady = false;
  ASSERT_TRUE(Manager()->ShowInterstitial(InterLog("EndLevel"), false, true, nullptr, 0));
  EXPECT_EQ(a->interShows, 0);
  EXPECT_EQ(b->interShows, 1);
}
