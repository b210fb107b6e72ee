// The game's ads front: the build switches, the placements' flows through the
// bridge to the ad manager, the counters in the player's data row, the popups
// through the front's hooks, and the watch-ad button.
#include "engine/core/MainThread.h"
#include "engine/core/Serialize.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/application/NotificationCenter.h"
#include "foundation/data/DBHelper.h"
#include "sdk/ads/AdsFixture.h"
#include "tracking/ButtonRewardedVideo.h"
#include "tracking/KravelAdsManager.h"
#include "tracking/MyPartnerBridge_Ads.h"
#include "engine/ui/Image.h"

ENGINE_REGISTER_IN_PROGRAM(FakeAdapter)

using game::ApplicationConfig;
using game::DBHelper;
using tracking::KravelAdsManager;

// Each test starts with the switches, the cached player data and the front's hooks reset, then
// reads the popups back from calls as ordered text. The SDK kernel is left to the tests, which
// call MakeKernelWithFake when they need one; one test depends on there being none.
class AdsFrontTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // Set after the base SetUp, so a path chosen there can't replace the game's real assets
    // folder.
    engine::Application::SetAssetsPath(GAME_ASSETS_DIR);
    ApplicationConfig::Reset();
    DBHelper::ClearCache();
    KravelAdsManager::ResetHooks();
    KravelAdsManager::showLoading = [this](const std::string& text, float seconds) {
      // The cast drops the fraction, so a one-second blocker is recorded as "loading Loading 1"
      // and not with the decimals to_string gives a float.
      calls.push_back("loading " + text + " " + std::to_string(static_cast<int>(seconds)));
    };
    KravelAdsManager::hideLoading = [this] { calls.push_back("hide loading"); };
    KravelAdsManager::showToast = [this](const std::string& text, float seconds) {
      calls.push_back("toast " + text + " " + std::to_string(static_cast<int>(seconds)));
    };
    // The hook keeps the callback instead of running it, so the test itself decides when the
    // countdown ends.
    KravelAdsManager::showAdBreak = [this](std::function<void()> done) {
      calls.push_back("ad break");
      adBreakDone = std::move(done);
    };
  }
  void TearDown() override {
    // The hooks capture this fixture, so they must be gone before gtest destroys it.
    KravelAdsManager::ResetHooks();
    ApplicationConfig::Reset();
    DBHelper::ClearCache();
    AdsTest::TearDown();
  }
  // Looks the row up again on each call. Tests copy the number they compare with instead of
  // keeping a reference, which a ClearCache could leave pointing at an old row.
  static game::DBUserProperty& Counters() { return *DBHelper::GetGameData()->data; }
  // The fake reports its ad on screen and closed after these real seconds.
  static void ShowsFor(FakeAdapter* fake, double seconds) {
    engine::Ref<FakeAdapter> ref(fake);
    // Both delays count from the show request, so seconds must be above 0.05 for the ad to appear
    // before it closes. With 2, it is on screen at 0.05 s and closed at 2 s. Each delayed call
    // checks its Ref first and does nothing when that is empty.
    fake->onShowInterstitial = [ref, seconds](FakeAdapter&) {
      engine::MainThread::PostDelayed(0.05, [ref] { if (ref) ref->Display(); });
      engine::MainThread::PostDelayed(seconds, [ref] { if (ref) ref->Close(); });
    };
  }

  std::vector<std::string> calls;
  // Empty until the front asks for a countdown. Calling an empty std::function throws, hence the
  // ASSERT before its use.
  std::function<void()> adBreakDone;
};

// Each switch is tried alone, with everything rebuilt for each pass. The callbacks are checked
// without stepping a frame, so they have to run inside the ShowAd call itself.
TEST_F(AdsFrontTest, TheCheatAndSkipSwitchesAnswerAtOnceWithoutAds) {
  for (bool* sw : {&ApplicationConfig::CHEAT_MODE, &ApplicationConfig::SKIP_ADS}) {
    ApplicationConfig::Reset();
    // The old world is destroyed on its own line because a plain assignment would build the new
    // one while the old still lived. The statics are reset after that and before the next kernel
    // is made, so the second switch doesn't meet the first one's SDK state.
    world.reset();
    world = std::make_unique<engine::World>();
    sdk::Kernel::ResetStatics();
    sdk::SharedRemoteConfigController::ResetStatics();
    sdk::FireBaseController::ResetStatics();
    sdk::AdsManager::ResetStatics();
    DBHelper::ClearCache();
    FakeAdapter* fake = MakeKernelWithFake();
    *sw = true;
    calls.clear();
    int before = Counters().ad_rewarded_video_watched;
    std::vector<bool> rewards;
    KravelAdsManager::ShowAd_RewardedVideo("skip_level", "booster_skip", "PopupSetting",
                                           [&](bool ok) { rewards.push_back(ok); });
    EXPECT_EQ(rewards, std::vector<bool>{true});
    EXPECT_EQ(fake->videoShows, 0);
    // The reward is granted, but no video was watched, so the counter stays put.
    EXPECT_EQ(Counters().ad_rewarded_video_watched, before);
    int ran = 0;
    KravelAdsManager::ShowAd_Interstitial("EndLevel", [&] { ++ran; }, false);
    EXPECT_EQ(ran, 1);
    KravelAdsManager::ShowAd_AppOpen("SceneSplash", [&] { ++ran; });
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(calls.empty()) << "no loading blocker, no countdown";
    KravelAdsManager::ShowAd_Banner();
    KravelAdsManager::ShowAd_MRECBanner();
    EXPECT_EQ(fake->bannerShows, 0);
    KravelAdsManager::HideAd_Banner();
    EXPECT_EQ(fake->bannerHides, 1) << "hiding is never switched off";
    // Six seconds is longer than the front waits for an interstitial to appear, so a show that was
    // merely postponed would turn up here.
    Run(6);
    EXPECT_EQ(fake->interShows, 0);
  }
}

// Follows one request through its stages: the ad break hook, the show once the countdown reports
// done, the count when the ad is displayed, and the caller's action when it closes.
TEST_F(AdsFrontTest, AStageInterstitialCountsDownThenShowsAndIsCountedWhenOnScreen) {
  FakeAdapter* fake = MakeKernelWithFake();
  ShowsFor(fake, 2);
  int before = Counters().ad_inter_watched;
  int ran = 0;
  KravelAdsManager::ShowAd_Interstitial("StepInter", [&] { ++ran; }, true);
  EXPECT_EQ(calls, std::vector<std::string>{"ad break"});
  EXPECT_EQ(fake->interShows, 0) << "the countdown comes first";
  ASSERT_TRUE(adBreakDone);
  // Time alone doesn't end the countdown. The show count is still one after this wait and both
  // calls of the callback.
  Run(3);
  adBreakDone();
  adBreakDone();  // a popup that calls twice asks once
  EXPECT_EQ(fake->interShows, 1);
  EXPECT_EQ(Counters().ad_inter_watched, before) << "not counted before it is on screen";
  // Past the display at 0.05 s but well before the close at 2 s, so the counter has moved while
  // the caller is still waiting.
  Run(0.2);
  EXPECT_EQ(Counters().ad_inter_watched, before + 1);
  EXPECT_EQ(ran, 0);
  // Brings the total to 2.2 s after the show, just past the close.
  Run(2);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(calls.back(), "hide loading");
  // Runs beyond the five or so seconds after which an ad that never appears is given up, to prove
  // that this timer doesn't answer the caller or count the ad a second time.
  Run(6);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(Counters().ad_inter_watched, before + 1);
  auto shown = AnalyticsEvents("show_interstitial");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["params"]["placement"], "StepInter");
}

// Each row gives the manager a different reason to refuse. The front has to find that out before
// the countdown, so the player doesn't sit through one for nothing, and the caller's action runs
// at once.
TEST_F(AdsFrontTest, AnInterstitialTheManagerWouldRefuseShowsNoCountdownAndIsNotCounted) {
  struct Row {
    const char* name;
    std::map<std::string, std::string> remote;
    // Handed to MakeKernelWithFake; 300 leaves the first-run countdown still running when the ad
    // is requested.
    int countDown;
    std::function<void(FakeAdapter&)> prepare;
  } rows[] = {
      {"ignored placement", {{"ignore_inter_by_log_name", "StepInter"}}, 0, nullptr},
      {"first-run countdown", {}, 300, nullptr},
      {"nothing loaded", {}, 0, [](FakeAdapter& f) { f.interReady = false; }},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.name);
    world.reset();
    world = std::make_unique<engine::World>();
    sdk::Kernel::ResetStatics();
    sdk::SharedRemoteConfigController::ResetStatics();
    sdk::FireBaseController::ResetStatics();
    sdk::AdsManager::ResetStatics();
    DBHelper::ClearCache();
    // The remote values go in before the kernel is made, so they are there when it starts. The
    // adapter can only be changed after that, since MakeKernelWithFake is what returns it.
    SetRemote(r.remote);
    FakeAdapter* fake = MakeKernelWithFake(r.countDown);
    // A row with nullptr holds an empty function, which must not be called.
    if (r.prepare) r.prepare(*fake);
    calls.clear();
    int before = Counters().ad_inter_watched;
    int ran = 0;
    KravelAdsManager::ShowAd_Interstitial("StepInter", [&] { ++ran; }, true);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(fake->interShows, 0);
    EXPECT_EQ(Counters().ad_inter_watched, before);
  }
}

// No onShowInterstitial is set, so the fake accepts the show but never reports a display or a
// close. The caller is released by a timeout that falls between 4.9 and 5.2 seconds, and neither
// the counter nor the analytics event records an ad.
TEST_F(AdsFrontTest, AnInterstitialThatNeverComesOnScreenEndsItsCallerAndIsNotCounted) {
  FakeAdapter* fake = MakeKernelWithFake();
  int before = Counters().ad_inter_watched;
  int ran = 0;
  KravelAdsManager::ShowAd_Interstitial("EndLevel", [&] { ++ran; }, false);
  EXPECT_EQ(fake->interShows, 1);
  Run(4.9);
  EXPECT_EQ(ran, 0);
  Run(0.3);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(Counters().ad_inter_watched, before);
  EXPECT_TRUE(AnalyticsEvents("show_interstitial").empty());
}

TEST_F(AdsFrontTest, RewardedVideosAnswerTheirCallerOnceWithTheOutcome) {
  FakeAdapter* fake = MakeKernelWithFake();
  int before = Counters().ad_rewarded_video_watched;
  // Watched: the reward before the attribution event.
  size_t attributionAtReward = 99;
  // The reward and the close are both reported inside the show call, so the answers can be checked
  // without running any frames.
  fake->onShowVideo = [](FakeAdapter& f) { f.Reward(); f.VideoClosed(); };
  std::vector<bool> answers;
  // Counts the attribution events already logged when the reward arrives. The variable starts at
  // 99, so the 0 expected below also proves that this callback ran.
  KravelAdsManager::ShowAd_RewardedVideo("show_hint", "hint", "hint_lv1_0", [&](bool ok) {
    answers.push_back(ok);
    size_t n = 0;
    for (auto& e : Lines("attribution", "event")) n += e["name"] == "video_rewarded";
    attributionAtReward = n;
  });
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(attributionAtReward, 0u);
  int rewardedAf = 0;
  for (auto& e : Lines("attribution", "event"))
    if (e["name"] == "video_rewarded") {
      ++rewardedAf;
      // Comparing the dumped text checks the order of the keys as well as their values.
      EXPECT_EQ(e["values"].dump(), R"({"item_type":"hint","item_id":"show_hint"})");
    }
  EXPECT_EQ(rewardedAf, 1);
  EXPECT_EQ(Counters().ad_rewarded_video_watched, before + 1);
  EXPECT_EQ((std::vector<std::string>{calls.begin(), calls.end()}),
            (std::vector<std::string>{"loading Loading 1", "hide loading"}));
  auto rewarded = AnalyticsEvents("video_rewarded");
  ASSERT_EQ(rewarded.size(), 1u);
  EXPECT_EQ(rewarded[0]["params"]["item_type"], "hint");
  EXPECT_EQ(rewarded[0]["params"]["item_id"], "show_hint");
  EXPECT_EQ(rewarded[0]["params"]["placement"], "hint_lv1_0");
  // Closed before the reward.
  fake->onShowVideo = [](FakeAdapter& f) { f.VideoClosed(); };
  KravelAdsManager::ShowAd_RewardedVideo("add_time", "booster_time", "BtnAddTime", [&](bool ok) { answers.push_back(ok); });
  // The answers pile up over the three parts of the test, so the length of the list also shows
  // that no earlier caller was answered again.
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  // None ready: the toast, no, no count.
  fake->videoReady = false;
  calls.clear();
  // Taken afresh, so only the request with no video ready is measured.
  int counted = Counters().ad_rewarded_video_watched;
  KravelAdsManager::ShowAd_RewardedVideo("continue", "booster_revive", "BtnContinue", [&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Counters().ad_rewarded_video_watched, counted);
  // The blocker goes up even when no video is ready, and comes down after the toast.
  EXPECT_EQ(calls, (std::vector<std::string>{"loading Loading 1", "toast No videos available! 2", "hide loading"}));
}

// The action doesn't wait for the ad. It runs during the call both when no ad is ready and when
// one is shown, and only the second case moves the counter.
TEST_F(AdsFrontTest, TheAppOpenAdRunsItsActionAtOnceAndCountsOnlyAShownAd) {
  FakeAdapter* fake = MakeKernelWithFake();
  int before = Counters().ad_app_open_watched;
  int ran = 0;
  log.Clear();
  KravelAdsManager::ShowAd_AppOpen("SceneSplash", [&] { ++ran; });
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(log.Contains("App Open Ad not ready"));
  EXPECT_EQ(Counters().ad_app_open_watched, before);
  EXPECT_EQ(calls, (std::vector<std::string>{"loading Loading 1", "hide loading"}));
  fake->appOpenReady = true;
  KravelAdsManager::ShowAd_AppOpen("SceneSplash", [&] { ++ran; });
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(fake->appOpenShows, 1);
  EXPECT_EQ(Counters().ad_app_open_watched, before + 1);
}

// No kernel is made here. The first interstitial asks for a countdown, yet its action runs though
// adBreakDone is never called. The expected 3 is that request, the same one made straight to the
// bridge, and the app open ad.
TEST_F(AdsFrontTest, WithoutTheSdkEveryRequestStillAnswers) {
  int ran = 0;
  std::vector<bool> answers;
  KravelAdsManager::ShowAd_Interstitial("EndLevel", [&] { ++ran; }, true);
  tracking::MyPartnerBridge_Ads::ShowAd_Interstitial("EndLevel", [&] { ++ran; }, true, 0);
  KravelAdsManager::ShowAd_AppOpen("SceneSplash", [&] { ++ran; });
  KravelAdsManager::ShowAd_RewardedVideo("a", "b", "c", [&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(ran, 3);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(KravelAdsManager::IsInterstitialReady());
  EXPECT_FALSE(KravelAdsManager::IsRewardedVideoReady());
  EXPECT_NO_THROW(KravelAdsManager::ShowAd_Banner());
  EXPECT_NO_THROW(KravelAdsManager::ShowDebugInspector());
}

TEST_F(AdsFrontTest, TheWatchAdButtonLooksReadyOnlyWhileAVideoIs) {
  FakeAdapter* fake = MakeKernelWithFake();
  auto active = std::make_shared<engine::Sprite>();
  auto inactive = std::make_shared<engine::Sprite>();
  auto* go = world->CreateGameObject("BtnWatch", nullptr, true);
  // Switched off before the components are added, so the button is first enabled only when its
  // sprites and the video state are in place.
  go->SetActive(false);
  auto* img = go->AddComponent<engine::Image>();
  img->sprite = active;
  auto* button = go->AddComponent<tracking::ButtonRewardedVideo>();
  button->m_SpriteBtnInActive = inactive;
  fake->videoReady = false;
  go->SetActive(true);
  EXPECT_EQ(img->sprite, inactive);
  fake->videoReady = true;
  // While the button stays enabled, this notification is what tells it to look again; no frame is
  // stepped in this test.
  game::NotificationCenter::DefaultCenter()->PostNotification(nullptr, game::NotificationKey::OnRewardedVideoStateChange);
  EXPECT_EQ(img->sprite, active);
  fake->videoReady = false;
  // No notification is sent this time, so the sprite can only change because enabling the button
  // reads the state again.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(img->sprite, inactive);
  // The test never assigns this field, so the button must have found the Image on its own object.
  EXPECT_EQ(button->m_ImgCurrent.get(), img);
}
