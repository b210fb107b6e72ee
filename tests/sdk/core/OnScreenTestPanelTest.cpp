// The services test panel's own window on the on-screen console layer,
// driven by clicks injected where its widgets were drawn: the test switches,
// the ad operations (bound only once the kernel is ready), the watch button
// following the rewarded ad, the remote-key read-out and the store wipe.
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "engine/camera/Screen.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/imgui/ImGuiLayer.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/render/RenderSystem.h"
#include "sdk/analytics/PelvoLogEvents.h"
#include "sdk/core/SdkTestPanels.h"
#include "sdk/core/UIDebugLog.h"

namespace {

using engine::PlayerPrefs;
using sdk::AdsTestHooks;
using sdk::TestingSettings;

// The switches are static and outlive a test's world, so both SetUp and TearDown call this: no
// test inherits a switch from another or leaves one set.
void ResetSwitches() {
  TestingSettings::DebugLevel = TestingSettings::EpochDayAdd =
      TestingSettings::Param1 = 0;
  for (bool *b :
       {&TestingSettings::TurnOffBanner, &TestingSettings::TurnOffOnFocusAds,
        &TestingSettings::SkipRewarded, &TestingSettings::InternetConnected,
        &TestingSettings::DebugBreak, &TestingSettings::DebugBreak1,
        &TestingSettings::CopyPaste, &TestingSettings::DrawPointMap,
        &TestingSettings::UiLogEnable, &TestingSettings::AlwaysNewDay})
    *b = false;
}

// Fixture that puts recorders in place of the ads hooks. Each recorder appends a text to `calls`,
// so a test can compare the exact effect of a click.
class OnScreenPanelTest : public SdkTest {
public:
  void SetUp() override {
    SdkTest::SetUp();
    // Fixed before the first frame is drawn, because the pixel rows and sizes the tests expect are
    // worked out for 540 by 960.
    engine::Screen::SetResolution(540, 960);
    engine::Input::ResetState();
    // Drops whatever hooks were set before; it has to come ahead of the assignments below, which
    // it would otherwise wipe.
    AdsTestHooks::Get() = AdsTestHooks{};
    sdk::UIDebugLog::Clear();
    ResetSwitches();
    world->GetSystem<engine::RenderSystem>().AttachSurface();
    auto &h = AdsTestHooks::Get();
    // Makes a recorder for hooks without arguments. The closure keeps only the pointer `name`,
    // which stays valid because string literals are passed.
    auto rec = [this](const char *name) {
      return [this, name] { calls.push_back(name); };
    };
    h.ShowBanner = rec("ShowBanner");
    h.HideBanner = rec("HideBanner");
    h.SwitchBanner = [this](bool native) {
      calls.push_back(native ? "SwitchBanner(native)"
                             : "SwitchBanner(adaptive)");
    };
    // Records the placement and both flags as digits, for example "ShowInterstitial(test,0,0)"; a
    // missing placement becomes empty text. The `after` callback then runs at once, as if the ad
    // had already been closed.
    h.ShowInterstitial = [this](auto log, bool onFocus, bool level,
                                std::function<void()> after, int) {
      calls.push_back("ShowInterstitial(" + log->placement.value_or("") + "," +
                      std::to_string(onFocus) + "," + std::to_string(level) +
                      ")");
      if (after)
        after();
    };
    h.ShowMrecBanner = rec("ShowMrecBanner");
    h.HideMrecBanner = rec("HideMrecBanner");
    h.ShowCollapsibleBanner = rec("ShowCollapsibleBanner");
    h.HideCollapsibleBanner = rec("HideCollapsibleBanner");
    h.HideNativeAd = rec("HideNativeAd");
    h.IsNativeAdReady = [] { return true; };
    h.ShowNativeAd = [this](engine::Text *, engine::Image *,
                            engine::GameObject *) {
      calls.push_back("ShowNativeAd");
      return true;
    };
    // No test here sets videoReady, so this answers false throughout; the tests change the button
    // through videoLoaded instead.
    h.IsVideoAdsReady = [this] { return videoReady; };
    // Subscribes the panel and hands back a closure that unsubscribes it. That closure refers to
    // the fixture's delegate, so it may run only while the fixture lives.
    h.OnVideoLoaded = [this](std::function<void(bool)> fn) {
      auto handle = videoLoaded.Add(std::move(fn));
      return std::function<void()>(
          [this, handle] { videoLoaded.Remove(handle); });
    };
    // Stores the reward instead of paying it, so the test decides when the ad counts as watched.
    h.ShowVideoAds = [this](std::function<void()> onReward, auto) {
      calls.push_back("ShowVideoAds");
      reward = std::move(onReward);
    };

    auto *go = world->CreateGameObject("Panel");
    // The object stays inactive while the component is added, so onScreenPanel is already set when
    // the panel is activated.
    go->SetActive(false);
    panel = go->AddComponent<sdk::ServicesTestPanel>();
    panel->onScreenPanel = true;
    go->SetActive(true);
    // Frames must have been drawn before a test starts, since the tests ask for widget rectangles
    // straight away.
    world->StepFrames(2);
  }
  void TearDown() override {
    // The hooks capture this fixture, so they are replaced before the base class tears down and
    // the fixture goes away.
    AdsTestHooks::Get() = AdsTestHooks{};
    ResetSwitches();
    engine::Screen::Reset();
    SdkTest::TearDown();
  }
  // Presses and releases the middle of the widget drawn under `label`.
  void Click(const std::string &label) {
    // There is no rectangle for a label that is not drawn, such as one on another tab. A failed
    // ASSERT leaves only Click, not the calling test.
    auto rect = panel->WidgetRect(label);
    ASSERT_TRUE(rect) << "no widget " << label;
    engine::Vector2 p{rect->x + rect->width / 2, rect->y + rect->height / 2};
    engine::InputInjector::Press(p);
    // Press and release each get their own step: an ImGui button fires on release, after a frame
    // that saw it held down.
    world->Step();
    engine::InputInjector::Release(p);
    world->Step();
  }
  sdk::ServicesTestPanel *panel = nullptr;
  std::vector<std::string> calls;
  bool videoReady = false;
  engine::Delegate<bool> videoLoaded;
  std::function<void()> reward;
};

TEST_F(OnScreenPanelTest, EverySwitchFlipsByAClickAndTheLevelSilencesLogs) {
  ASSERT_TRUE(panel->WidgetRect("Show banner")); // the ads tab comes first
  // Only the tab in front is drawn, so a widget of the other tab has no rectangle.
  EXPECT_FALSE(panel->WidgetRect("TurnOffBanner"));
  Click("Switches");
  EXPECT_FALSE(panel->WidgetRect("Show banner"));
  struct Row {
    const char *name;
    bool *value;
  } rows[] = {{"TurnOffBanner", &TestingSettings::TurnOffBanner},
              {"TurnOffOnFocusAds", &TestingSettings::TurnOffOnFocusAds},
              {"SkipRewarded", &TestingSettings::SkipRewarded},
              {"InternetConnected", &TestingSettings::InternetConnected},
              {"DebugBreak", &TestingSettings::DebugBreak},
              {"DebugBreak1", &TestingSettings::DebugBreak1},
              {"CopyPaste", &TestingSettings::CopyPaste},
              {"DrawPointMap", &TestingSettings::DrawPointMap},
              {"UiLogEnable", &TestingSettings::UiLogEnable},
              {"AlwaysNewDay", &TestingSettings::AlwaysNewDay}};
  for (auto &r : rows) {
    SCOPED_TRACE(r.name);
    Click(r.name);
    EXPECT_TRUE(*r.value);
    // Earlier switches stay on during the loop, so the sum over all rows must be the index plus
    // one: at index 2, three. A click that flipped one more switch would change the sum.
    int on = 0;
    for (auto &other : rows)
      on += *other.value;
    EXPECT_EQ(on, &r - rows + 1); // this switch alone joined the ones before
  }
  Click("AlwaysNewDay");
  EXPECT_FALSE(TestingSettings::AlwaysNewDay);

  // ImGui takes the text after ## as part of the widget's identity without showing it, which keeps
  // the plus buttons of the different numbers apart.
  Click("+##DebugLevel");
  Click("+##DebugLevel");
  EXPECT_EQ(TestingSettings::DebugLevel, 2);
  // With DebugLevel at 2, the level one line is dropped and the level two line still gets through.
  sdk::UIDebugLog::Log1("level one");
  sdk::UIDebugLog::Log2("level two");
  EXPECT_EQ(log.Count(engine::LogType::Log, "Service:Pelvo level one"), 0);
  EXPECT_EQ(log.Count(engine::LogType::Log, "Service:Pelvo level two"), 1);
  Click("-##DebugLevel");
  EXPECT_EQ(TestingSettings::DebugLevel, 1);
  // Starting from 0, one click on minus must give -1: the value is not held at zero.
  Click("-##EpochDayAdd");
  Click("+##Param1");
  EXPECT_EQ(TestingSettings::EpochDayAdd, -1);
  EXPECT_EQ(TestingSettings::Param1, 1);
}

TEST_F(OnScreenPanelTest, AdButtonsWorkOnceTheKernelIsReady) {
  Click("Show banner");
  EXPECT_TRUE(calls.empty()); // not bound before the kernel is ready
  // Sets the ready flag by hand instead of starting a kernel; the step after it gives the panel a
  // frame to notice and bind its buttons.
  sdk::Kernel::_ready = true;
  world->Step();
  ASSERT_TRUE(panel->kernelLoaded());
  struct Row {
    const char *label, *want;
  } rows[] = {{"Show banner", "ShowBanner"},
              {"Hide banner", "HideBanner"},
              {"Native banner", "SwitchBanner(native)"},
              {"Adaptive banner", "SwitchBanner(adaptive)"},
              {"Show interstitial", "ShowInterstitial(test,0,0)"},
              {"Show MREC", "ShowMrecBanner"},
              {"Hide MREC", "HideMrecBanner"},
              {"Show collapsible", "ShowCollapsibleBanner"},
              {"Hide collapsible", "HideCollapsibleBanner"},
              {"Show native ad", "ShowNativeAd"},
              {"Hide native ad", "HideNativeAd"}};
  for (auto &r : rows) {
    // Cleared for each row, so the comparison also proves that one click makes exactly one call.
    calls.clear();
    Click(r.label);
    EXPECT_EQ(calls, std::vector<std::string>{r.want}) << r.label;
  }
  // Just one row shows an interstitial, and its hook ran the `after` callback at once, so the line
  // is expected once.
  EXPECT_EQ(log.Count(engine::LogType::Log, "Next game"), 1);

  // The watch button is disabled until a rewarded ad is ready; a reward adds
  // 100 coins.
  calls.clear();
  Click("Watch ad (+100 coins)");
  EXPECT_TRUE(calls.empty());
  // videoReady is still false here; the value carried by the event is what enables the button.
  videoLoaded.Invoke(true);
  Click("Watch ad (+100 coins)");
  ASSERT_EQ(calls, std::vector<std::string>{"ShowVideoAds"});
  ASSERT_TRUE(reward);
  // Runs the stored callback, which takes the coins from 0 to 100.
  reward();
  EXPECT_EQ(PlayerPrefs::GetInt("coin"), 100);
  videoLoaded.Invoke(false);
  calls.clear();
  Click("Watch ad (+100 coins)");
  EXPECT_TRUE(calls.empty());

  // One saved value and one switch are set so that the wipe is seen to clear both the store and
  // the switches.
  PlayerPrefs::SetInt("PELVO_APP_OPEN_COUNT", 3);
  TestingSettings::TurnOffBanner = true;
  Click("Delete all prefs");
  EXPECT_TRUE(PlayerPrefs::Keys().empty());
  EXPECT_FALSE(TestingSettings::TurnOffBanner);
}

TEST_F(OnScreenPanelTest, TheRemoteKeyStepsThroughTheFirstTenAndLogsItsDefault) {
  auto *fb = MakeKernelWithAnalytics();
  fb->remoteConfigController->defaultConfigs = {
      {sdk::RemoteConfigKey::interstitial_time_gap, "30"}};
  ASSERT_EQ(panel->remoteKeys().size(), 10u);
  EXPECT_EQ(panel->SelectedRemoteKey(), "start_level_show_interstitial");
  Click("Next key");
  EXPECT_EQ(panel->SelectedRemoteKey(), "interstitial_time_gap");
  Click("Log remote");
  EXPECT_EQ(log.Count(engine::LogType::Log,
                      "Service:Pelvo interstitial_time_gap: 30"),
            1);
  // One click has already moved to the second of ten keys, so nine more go past the tenth and wrap
  // round to the first.
  for (int i = 0; i < 9; ++i)
    Click("Next key");
  EXPECT_EQ(panel->SelectedRemoteKey(), "start_level_show_interstitial");
}

TEST_F(OnScreenPanelTest, TheWindowDrawsOverTheLowerScreenWhileEnabled) {
  auto &gui = world->GetSystem<engine::ImGuiLayer>();
  ASSERT_EQ(gui.windowCount(), 1u);
  const auto &frame = world->GetSystem<engine::RenderSystem>().lastFrame();
  // Rows from the bottom: the window covers the lower 60 %.
  auto drawn = [&](int yFrom, int yTo) {
    // Counts the sampled pixels that are not opaque black. Taking every fourth column of 540 gives
    // 135 samples a row.
    int n = 0;
    for (int y = yFrom; y < yTo; ++y)
      for (int x = 0; x < 540; x += 4)
        n += !(frame.GetPixel32(x, y) == engine::Color32(0, 0, 0, 255));
    return n;
  };
  // 60 % of 960 is row 576, so rows 0 to 569 lie inside the window and those from 600 lie clear
  // above it. More than half of the 135 * 570 samples must be drawn, which leaves room for dark
  // areas.
  EXPECT_GT(drawn(0, 570), 135 * 570 / 2);
  EXPECT_EQ(drawn(600, 960), 0);
  auto banner = panel->WidgetRect("Show banner");
  ASSERT_TRUE(banner);
  EXPECT_GE(banner->height, 40.f); // touch-sized on a 960-pixel screen
  EXPECT_LT(banner->y + banner->height, 576.f);

  // Deactivating the object must close the window and also forget its rectangles, or Click would
  // press where nothing is drawn.
  panel->gameObject()->SetActive(false);
  EXPECT_EQ(gui.windowCount(), 0u);
  EXPECT_FALSE(panel->WidgetRect("Show banner"));
}

} // namespace

namespace {

// The shipped template a test scene nests: the panel's window and the
// frame-rate overlay, both on the console layer.
TEST_F(SdkTest, TheShippedTestPanelsOpenTheirWindows) {
  // The prefab is loaded from the game's own assets, so the path has to be set before Load.
  engine::Application::SetAssetsPath(GAME_ASSETS_DIR);
  auto *root = engine::Instantiate(
      engine::Resources::Load<engine::Prefab>("Prefabs/SDK/TestPanels"));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
  world->Step();
  ASSERT_NE(root->GetComponent<sdk::ServicesTestPanel>(), nullptr);
  ASSERT_NE(root->GetComponent<sdk::FpsDebugController>(), nullptr);
  // One window each for the test panel and the frame-rate overlay, counted after a step has run.
  EXPECT_EQ(world->GetSystem<engine::ImGuiLayer>().windowCount(), 2u);
}

} // namespace
