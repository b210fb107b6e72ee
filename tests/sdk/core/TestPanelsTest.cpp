// The SDK's developer tools driven by injected pointer input: the services
// test panel (a template with its buttons), the test button, the store-key
// editor, the popup toggle, the frame-rate overlay and the device id.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "SdkFixture.h"
#include "engine/camera/Screen.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/imgui/ImGuiLayer.h"
#include "engine/input/Input.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "sdk/analytics/PelvoLogEvents.h"
#include "sdk/core/OnScreenConsoles.h"
#include "sdk/core/SdkTestPanels.h"
#include "sdk/core/UIDebugLog.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace {

using engine::PlayerPrefs;
using engine::Vector2;
using sdk::AdsTestHooks;

// Common ground for the panel tests: a screen of known size, real pointer clicks at pixel
// positions, and advertising hooks that start out empty.
class PanelTest : public SdkTest {
public:
  void SetUp() override {
    SdkTest::SetUp();
    // The slot grid depends on this width: eight columns of 50 pixels fill the 400. The statistics
    // and font-size checks depend on the height of 300.
    engine::Screen::SetResolution(400, 300);
    engine::Input::ResetState();
    AdsTestHooks::Get() = AdsTestHooks{};
    sdk::UIDebugLog::Clear();
  }
  void TearDown() override {
    // The hooks are shared by the whole program and hold lambdas that capture this test object, so
    // they must be emptied before it is gone.
    AdsTestHooks::Get() = AdsTestHooks{};
    sdk::TestingSettings::TurnOffBanner = false;
    sdk::FramePacing::vSyncCount = 0;
    engine::Screen::Reset();
    SdkTest::TearDown();
  }
  // Press and release each get a frame of their own, so the interface sees the button go down
  // before it comes up.
  void Click(Vector2 p) {
    engine::InputInjector::Press(p);
    world->Step();
    engine::InputInjector::Release(p);
    world->Step();
  }
  // Clicks the middle of a button laid out by Slot().
  void ClickSlot(int i) {
    // Slot 9, for example, is column 1 of row 1. Its rect starts at (50, 30), and the click lands
    // at (70, 40), the middle of its 40 x 20 pixels.
    Click({static_cast<float>(i % 8) * 50 + 20,
           static_cast<float>(i / 8) * 30 + 10});
  }
  // The rect of slot i: 40 x 20 pixels on a grid of 50 x 30.
  static std::string Slot(int i) {
    // Anchors and pivot at zero make anchoredPosition the rect's own corner in pixels, which is
    // what ClickSlot counts on.
    return R"({"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [40, 20], "anchoredPosition": [)" +
           std::to_string((i % 8) * 50) + ", " + std::to_string((i / 8) * 30) +
           "]}";
  }
  // The text in extra is placed straight after the Button entry, so it must begin with a comma.
  // The text in children is a bare list and gets its brackets here.
  static std::string ButtonNode(const std::string &name, int slot,
                                const std::string &extra = "",
                                const std::string &children = "") {
    return R"({"name": ")" + name + R"(", "rect": )" + Slot(slot) +
           R"(, "components": [{"type": "Image"}, {"type": "Button"})" + extra +
           "]" +
           (children.empty() ? "" : R"(, "children": [)" + children + "]") +
           "}";
  }
  engine::GameObject *MakeCanvas() {
    auto *canvas = engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    return canvas;
  }
  // A 40 x 20 image at slot i of the first row.
  engine::GameObject *MakeWidget(engine::GameObject *canvas, const char *name,
                                 int slot) {
    auto *go = engine::GameObject::CreateUI(name, canvas->transform());
    auto *rt = go->rectTransform();
    // The same corner layout as Slot, so a widget in slot 1 is hit at (70, 10).
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->SetSizeDelta({40, 20});
    rt->SetAnchoredPosition({static_cast<float>(slot) * 50, 0});
    go->AddComponent<engine::Image>();
    return go;
  }
  // The hook calls in the order they arrive; tests clear it between clicks.
  std::vector<std::string> calls;
};

// ---- the services test panel ----

const char *kPanelButtons[] = {
    "WatchAds",        "BannerShow",      "BannerHide", "BannerNative",
    "BannerAdaptive",  "ShowInter",       "ShowMrec",   "HideMrec",
    "ShowCollapsible", "HideCollapsible", "ShowNative", "HideNative",
    "DeletePrefs",     "LogRemote",       "Tab0",       "Tab1"};
// Runs parallel to kPanelButtons: entry i is the panel field wired to button i. The two tab
// buttons at the end have no entry, as they are wired through showButtons. A change in the order
// of either list also changes the slot numbers used in the tests.
const char *kPanelFields[] = {"watchAdsButton",
                              "btnBannerShow",
                              "btnBannerHide",
                              "btnBannerSwitchNative",
                              "btnBannerSwitchAdaptive",
                              "btnShowInterstitial",
                              "btnShowMrec",
                              "btnHideMrec",
                              "btnShowCollapsible",
                              "btnHideCollapsible",
                              "btnShowNativeAd",
                              "btnHideNativeAd",
                              "btnDeleteAllPref",
                              "btnLogRemote"};
// The first slot after the sixteen buttons: column 0 of row 2.
constexpr int kDropdownSlot = 16;

class ServicesPanelTest : public PanelTest {
public:
  // Writes the panel as a prefab file, with one button per slot and the references that tie them
  // to the panel's fields, then fills the hooks with recorders. The panel itself is not created
  // until a test calls Open, so a test can prepare the store or a kernel first.
  void SetUp() override {
    PanelTest::SetUp();
    std::string children, fields;
    for (int i = 0; i < 16; ++i)
      children += (i ? ", " : "") + ButtonNode(kPanelButtons[i], i);
    // Each piece begins with a comma because it is added after the last fixed field of the panel
    // component.
    for (int i = 0; i < 14; ++i)
      fields += std::string(R"(, ")") + kPanelFields[i] + R"(": {"ref": ")" +
                kPanelButtons[i] + R"(", "type": "Button"})";
    // The caption lies over the dropdown's button, so its raycastTarget is off; otherwise it could
    // take the click meant for the button.
    children +=
        ", " +
        ButtonNode(
            "Dropdown", kDropdownSlot,
            R"(, {"type": "SdkDropdown", "captionText": {"ref": "Dropdown/Caption", "type": "Text"}})",
            R"({"name": "Caption", "rect": {}, "components": [{"type": "Text", "raycastTarget": false}]})");
    children +=
        R"(, {"name": "Coin", "rect": {}, "components": [{"type": "Text", "raycastTarget": false}]})";
    // The pages start the wrong way round for the first tab, so clicking Tab0 has to change both
    // of them.
    children += R"(, {"name": "Page0", "active": false}, {"name": "Page1"})";
    children +=
        R"(, {"name": "NativeView", "active": false, "children": [)"
        R"({"name": "NativeText", "rect": {}, "components": [{"type": "Text", "raycastTarget": false}]}]})";
    WriteAsset(
        "Prefabs/Sdk/ServicesTestPanel.json",
        R"({"name": "ServicesTestPanel", "rect": {}, "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"},
                  {"type": "ServicesTestPanel", "textCoin": {"ref": "Coin", "type": "Text"},
                   "dropdownRemoteKey": {"ref": "Dropdown", "type": "SdkDropdown"},
                   "showButtons": [{"ref": "Tab0", "type": "Button"}, {"ref": "Tab1", "type": "Button"}],
                   "showObjects": [{"ref": "Page0"}, {"ref": "Page1"}],
                   "nativeAdView": {"ref": "NativeView"}, "nativeAdText": {"ref": "NativeView/NativeText", "type": "Text"})" +
            fields + R"(}], "children": [)" + children + "]}");
    // Every hook records its call.
    auto &h = AdsTestHooks::Get();
    auto rec = [this](const char *name) {
      return [this, name] { calls.push_back(name); };
    };
    h.ShowBanner = rec("ShowBanner");
    h.HideBanner = rec("HideBanner");
    h.SwitchBanner = [this](bool native) {
      calls.push_back(native ? "SwitchBanner(native)"
                             : "SwitchBanner(adaptive)");
    };
    // The flags are written as 0 or 1 and followed by the loading value. The after-ad action runs
    // at once, as if the ad had been shown and closed.
    h.ShowInterstitial =
        [this](std::shared_ptr<sdk::Pelvo::PelvoLogShowInterstitial> log,
               bool onFocus, bool level, std::function<void()> after,
               int loading) {
          calls.push_back("ShowInterstitial(" + log->placement.value_or("") +
                          "," + std::to_string(onFocus) + "," +
                          std::to_string(level) + "," +
                          std::to_string(loading) + ")");
          if (after)
            after();
        };
    h.ShowMrecBanner = rec("ShowMrecBanner");
    h.HideMrecBanner = rec("HideMrecBanner");
    h.ShowCollapsibleBanner = rec("ShowCollapsibleBanner");
    h.HideCollapsibleBanner = rec("HideCollapsibleBanner");
    h.HideNativeAd = rec("HideNativeAd");
    h.IsNativeAdReady = [] { return true; };
    // Writes into the text it is given, so a test can see that the panel handed over its own
    // label, and reports that an ad was shown.
    h.ShowNativeAd = [this](engine::Text *text, engine::Image *,
                            engine::GameObject *) {
      calls.push_back("ShowNativeAd");
      if (text)
        text->text = "an ad";
      return true;
    };
    h.IsVideoAdsReady = [this] { return videoReady; };
    // Returns the function that ends the subscription. The panel has to keep it and call it when
    // destroyed, which the rewarded-ad test checks through the empty delegate.
    h.OnVideoLoaded = [this](std::function<void(bool)> fn) {
      auto handle = videoLoaded.Add(std::move(fn));
      return std::function<void()>(
          [this, handle] { videoLoaded.Remove(handle); });
    };
    // The reward is stored and not run, so the test decides when the video has been watched.
    h.ShowVideoAds =
        [this](std::function<void()> onReward,
               std::shared_ptr<sdk::Pelvo::PelvoLogVideoRewarded> log) {
          calls.push_back("ShowVideoAds");
          ASSERT_NE(log, nullptr);
          reward = std::move(onReward);
        };
  }
  // A clean error log shows that the template loaded without complaint before a test clicks
  // anything. The step then lets the panel start.
  engine::GameObject *Open() {
    auto *root = engine::Instantiate(engine::Resources::Load<engine::Prefab>(
        "Prefabs/Sdk/ServicesTestPanel"));
    EXPECT_NE(root, nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    world->Step(); // starts
    return root;
  }
  // The path must name an existing node, because the result of Find is used at once.
  engine::GameObject *Child(engine::GameObject *root, const char *path) {
    return root->transform()->Find(path)->gameObject();
  }
  bool videoReady = false;
  engine::Delegate<bool> videoLoaded;
  std::function<void()> reward;
};

TEST_F(ServicesPanelTest, EachButtonReachesItsAdOperationOnceTheKernelIsReady) {
  auto *root = Open();
  ClickSlot(1); // before the kernel is ready the ad buttons are not bound
  EXPECT_TRUE(calls.empty());
  // The flag is set by hand, so no kernel object is needed. The step after it gives the waiting
  // panel a frame in which to bind its ad buttons.
  sdk::Kernel::_ready = true;
  world->Step();
  struct Row {
    int slot;
    const char *want;
  } rows[] = {{1, "ShowBanner"},
              {2, "HideBanner"},
              {3, "SwitchBanner(native)"},
              {4, "SwitchBanner(adaptive)"},
              {5, "ShowInterstitial(test,0,0,0)"},
              {6, "ShowMrecBanner"},
              {7, "HideMrecBanner"},
              {8, "ShowCollapsibleBanner"},
              {9, "HideCollapsibleBanner"}};
  // The list is cleared before each click and compared whole, so a button that triggers a second
  // operation fails as well.
  for (auto &r : rows) {
    calls.clear();
    ClickSlot(r.slot);
    EXPECT_EQ(calls, std::vector<std::string>{r.want}) << kPanelButtons[r.slot];
  }
  // The interstitial's after-ad action is the panel's own.
  EXPECT_EQ(log.Count(engine::LogType::Log, "Next game"), 1);

  // The view is inactive in the template; showing the ad must reveal it and hiding the ad must
  // conceal it again.
  auto *view = Child(root, "NativeView");
  calls.clear();
  ClickSlot(10);
  EXPECT_EQ(calls, std::vector<std::string>{"ShowNativeAd"});
  EXPECT_TRUE(view->activeSelf());
  EXPECT_EQ(
      Child(root, "NativeView/NativeText")->GetComponent<engine::Text>()->text,
      "an ad");
  calls.clear();
  ClickSlot(11);
  EXPECT_EQ(calls, std::vector<std::string>{"HideNativeAd"});
  EXPECT_FALSE(view->activeSelf());
}

TEST_F(ServicesPanelTest,
       TheWatchButtonFollowsTheRewardedAdAndARewardAddsCoins) {
  PlayerPrefs::SetInt("coin", 250);
  auto *root = Open();
  auto *coin = Child(root, "Coin")->GetComponent<engine::Text>();
  EXPECT_EQ(coin->text, "250");
  auto *watch = Child(root, "WatchAds")->GetComponent<engine::Button>();
  sdk::Kernel::_ready = true;
  world->Step();
  // The button takes its first state from IsVideoAdsReady, which is false here. Later changes
  // arrive through the load event.
  EXPECT_FALSE(watch->interactable);
  ClickSlot(0);
  EXPECT_TRUE(calls.empty()); // not interactable
  videoLoaded.Invoke(true);
  EXPECT_TRUE(watch->interactable);
  ClickSlot(0);
  ASSERT_EQ(calls, std::vector<std::string>{"ShowVideoAds"});
  ASSERT_TRUE(reward);
  // The reward adds 100 coins to the stored amount: 250 becomes 350.
  reward();
  EXPECT_EQ(PlayerPrefs::GetInt("coin"), 350);
  EXPECT_EQ(coin->text, "350"); // the label follows at once
  videoLoaded.Invoke(false);
  EXPECT_FALSE(watch->interactable);

  // Gone with its scene, the panel no longer listens to the ad manager.
  world->DestroyImmediate(root);
  EXPECT_TRUE(videoLoaded.empty());
  // A listener left behind would be called here and reach the destroyed button.
  videoLoaded.Invoke(true);
}

TEST_F(ServicesPanelTest,
       TheRemoteKeyListHasTheFirstTenKeysAndLogsTheirDefaults) {
  auto *fb = MakeKernelWithAnalytics();
  // Only two of the ten listed keys get a default, so the third one can show what happens without
  // an entry.
  fb->remoteConfigController->defaultConfigs = {
      {sdk::RemoteConfigKey::start_level_show_interstitial, "3"},
      {sdk::RemoteConfigKey::interstitial_time_gap, "30"}};
  // The stored copy lies under the key's name with the prefix remote_value_, and it wins over the
  // built-in 30.
  PlayerPrefs::SetString("remote_value_interstitial_time_gap",
                         "45"); // the stored copy of a fetched value
  auto *root = Open();
  auto *dropdown = Child(root, "Dropdown")->GetComponent<sdk::SdkDropdown>();
  const std::vector<std::string> want{"start_level_show_interstitial",
                                      "interstitial_time_gap",
                                      "display_list_view_ads",
                                      "level_show_cross_app",
                                      "app_sku_ignore_list",
                                      "cross_app_data",
                                      "replace_level",
                                      "show_banner_enable",
                                      "seconds_to_dispose_ads",
                                      "use_open_ads_as_interstitial"};
  EXPECT_EQ(dropdown->options, want);
  auto *caption = Child(root, "Dropdown/Caption")->GetComponent<engine::Text>();
  EXPECT_EQ(caption->text, want[0]);
  ClickSlot(13);
  EXPECT_EQ(log.Count(engine::LogType::Log,
                      "Service:Pelvo start_level_show_interstitial: 3"),
            1); // built-in default
  // A click on the dropdown moves on to the next option; no list has to be opened.
  ClickSlot(kDropdownSlot);
  EXPECT_EQ(caption->text, want[1]);
  ClickSlot(13);
  EXPECT_EQ(log.Count(engine::LogType::Log,
                      "Service:Pelvo interstitial_time_gap: 45"),
            1); // the stored copy
  ClickSlot(kDropdownSlot);
  ClickSlot(13); // a key without a default entry: only the look-up's warning
  EXPECT_EQ(log.Count(engine::LogType::Log, "display_list_view_ads:"), 0);
  // Two clicks have led to index 2, and eight more make 10, which wraps round to index 0 in a list
  // of ten.
  for (int i = 0; i < 8; ++i)
    ClickSlot(kDropdownSlot);
  EXPECT_EQ(caption->text, want[0]); // after the last comes the first
}

TEST_F(ServicesPanelTest, TabsShowOnePageAndTheWipeClearsTheWholeStore) {
  auto *root = Open();
  sdk::Kernel::_ready = true;
  world->Step();
  ClickSlot(14);
  EXPECT_TRUE(Child(root, "Page0")->activeSelf());
  EXPECT_FALSE(Child(root, "Page1")->activeSelf());
  ClickSlot(15);
  EXPECT_FALSE(Child(root, "Page0")->activeSelf());
  EXPECT_TRUE(Child(root, "Page1")->activeSelf());

  // Three keys with unrelated names show that the wipe does not pick keys by prefix. The testing
  // switch set below is no stored key, yet the same click must reset it.
  PlayerPrefs::SetInt("coin", 5);
  PlayerPrefs::SetInt("PELVO_APP_OPEN_COUNT", 3);
  PlayerPrefs::SetString("pref_first_open", "no");
  sdk::TestingSettings::TurnOffBanner = true;
  ClickSlot(12);
  EXPECT_TRUE(PlayerPrefs::Keys().empty());
  EXPECT_FALSE(sdk::TestingSettings::TurnOffBanner);
}

// ---- the test button ----

class TestButtonTest : public PanelTest {
public:
  // Puts a single button in slot 0, where a click at (20, 10) hits it. The action is set before
  // the step in which the component starts.
  sdk::BuiltInButtonTestSdk *Make(sdk::BuiltInFunctionTestSdk action) {
    auto *go = MakeWidget(MakeCanvas(), "TestButton", 0);
    go->AddComponent<engine::Button>();
    auto *b = go->AddComponent<sdk::BuiltInButtonTestSdk>();
    b->Enum = action;
    world->Step();
    return b;
  }
};

TEST_F(TestButtonTest, EachActionDoesItsOneThing) {
  using B = sdk::BuiltInFunctionTestSdk;
  auto &h = AdsTestHooks::Get();
  h.EnableTestAdsThenClearAds = [this] {
    calls.push_back("EnableTestAdsThenClearAds");
  };
  h.ShowAdsIds = [this] { calls.push_back("ShowAdsIds"); };
  h.ShowDebugInspector = [this] { calls.push_back("ShowDebugInspector"); };
  // The last figure tells whether an after-ad action was passed, not the loading value as in the
  // panel's recorder. This button passes none, hence 0.
  h.ShowInterstitial = [this](auto log, bool onFocus, bool level,
                              std::function<void()> after, int) {
    calls.push_back("ShowInterstitial(" + log->placement.value_or("") + "," +
                    std::to_string(onFocus) + "," + std::to_string(level) +
                    "," + std::to_string(static_cast<bool>(after)) + ")");
  };
  struct Row {
    B action;
    std::vector<std::string> want;
  } rows[] = {{B::FillTestAds, {"EnableTestAdsThenClearAds"}},
              {B::ShowAdsIds, {"ShowAdsIds"}},
              {B::AdmobInspector, {"ShowDebugInspector"}},
              {B::ShowInters, {"ShowInterstitial(test,0,1,0)"}},
              {B::Vibrate, {}}};
  for (auto &r : rows) {
    calls.clear();
    auto *b = Make(r.action);
    Click({20, 10});
    EXPECT_EQ(calls, r.want) << static_cast<int>(r.action);
    // Removes the whole canvas, since the next row builds another button in the same place and a
    // click must not find two.
    world->DestroyImmediate(
        b->gameObject()->transform()->parent()->gameObject());
  }
}

TEST_F(TestButtonTest,
       StatisticsWriteThreeLinesAndTheOthersReachTheKernelAndAnalytics) {
  Make(sdk::BuiltInFunctionTestSdk::ShowStatistics);
  // Other lines may carry the same prefix, so the test counts only those added by the click.
  int before = log.Count(engine::LogType::Log, "Service:Pelvo ");
  Click({20, 10});
  EXPECT_EQ(log.Count(engine::LogType::Log, "Service:Pelvo ") - before, 3);
  EXPECT_EQ(log.Count(engine::LogType::Log, "Service:Pelvo refreshRate:60"), 1);
  EXPECT_EQ(log.Count(engine::LogType::Log,
                      "Service:Pelvo Screen.safeArea.height:300"),
            1);
  EXPECT_EQ(log.Count(engine::LogType::Log, "Service:Pelvo Screen.height:300"),
            1);

  // The level event needs a running kernel with analytics; two seconds are enough for it to become
  // ready.
  auto *fb = MakeKernelWithAnalytics();
  world->StepSeconds(2, 0.05f);
  (void)fb;
  // The handler is called directly on a local object, without a game object or a button around it.
  sdk::BuiltInButtonTestSdk handler;
  handler.Handler(sdk::BuiltInFunctionTestSdk::OnScreenUiDebugLog);
  ASSERT_NE(sdk::OnScreenDebugLogForUIDebugLog::Instance(), nullptr);
  EXPECT_TRUE(sdk::OnScreenDebugLogForUIDebugLog::Instance()->IsShow);
  handler.Handler(sdk::BuiltInFunctionTestSdk::OnScreenDebugLog);
  ASSERT_NE(sdk::OnScreenDebugLog::Instance(), nullptr);
  handler.Handler(sdk::BuiltInFunctionTestSdk::LogStartLevel1000);
  world->StepSeconds(6, 0.05f); // a queued event is flushed
  int starts = 0;
  // The level arrives in the event as text, so it is compared with "1000", while the stored user
  // property is a number.
  for (auto &e : Events())
    starts += e["name"] == "level_start" && e["params"]["level"] == "1000";
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("user_property_level"), 1000);
  // The number 2 belongs to no action, and the handler throws instead of ignoring it.
  EXPECT_THROW(handler.Handler(static_cast<sdk::BuiltInFunctionTestSdk>(2)),
               std::out_of_range);
}

// ---- small tools ----

TEST_F(PanelTest, SetPlayerPrefShowsAndStoresTheKeysText) {
  PlayerPrefs::SetString("test_device_id", "OLD");
  auto *canvas = MakeCanvas();
  auto *input =
      MakeWidget(canvas, "Input", 0)->AddComponent<engine::InputField>();
  auto *button = MakeWidget(canvas, "Save", 1)->AddComponent<engine::Button>();
  // No key is set on the tool, so it works on its default one, which the checks show to be
  // test_device_id.
  auto *tool = canvas->AddComponent<sdk::SetPlayerPref>();
  tool->input = input;
  tool->button = button;
  world->Step();
  EXPECT_EQ(input->text, "OLD");
  Click({20, 10}); // focus the field
  // Three backspaces remove the three letters of OLD before NEW is typed.
  engine::InputField::TypeText("\b\b\bNEW");
  world->Step();
  Click({70, 10});
  EXPECT_EQ(PlayerPrefs::GetString("test_device_id"), "NEW");
  input->SetText("");
  Click({70, 10});
  EXPECT_TRUE(PlayerPrefs::HasKey("test_device_id"));
  EXPECT_EQ(PlayerPrefs::GetString("test_device_id", "x"), "");
}

TEST_F(PanelTest, ThePopupButtonFlipsTheFirstTestPopupEvenAnInactiveOne) {
  auto *go = MakeWidget(MakeCanvas(), "Toggle", 0);
  go->AddComponent<engine::Button>();
  go->AddComponent<sdk::ShowTestPopupButton>();
  world->Step();
  Click({20, 10}); // no popup yet: nothing happens
  // The popup is created only after the button has started and been clicked once, so the button
  // has to look for it on each click and cannot keep the first result.
  auto *popup = world->CreateGameObject("Popup");
  popup->AddComponent<sdk::TestPopup>();
  popup->SetActive(false);
  Click({20, 10});
  EXPECT_TRUE(popup->activeSelf());
  Click({20, 10});
  EXPECT_FALSE(popup->activeSelf());
}

TEST_F(PanelTest, TheFpsButtonsCycleTheRatesAndTheOverlayDrawsTheFigures) {
  auto *canvas = MakeCanvas();
  // The label's raycastTarget is off so that the click reaches the button below it. The controller
  // writes its figures into this label.
  auto button = [&](const char *name, int slot) {
    auto *go = MakeWidget(canvas, name, slot);
    auto *label = engine::GameObject::CreateUI("Label", go->transform());
    label->AddComponent<engine::Text>()->raycastTarget = false;
    return go->AddComponent<engine::Button>();
  };
  auto *fpsButton = button("Fps", 0);
  auto *vsyncButton = button("Vsync", 1);
  auto *holder = world->CreateGameObject("Holder");
  auto *child = world->CreateGameObject("Fps", holder->transform());
  // Inactive until its fields are set, because the move to the root happens on enabling.
  child->SetActive(false);
  auto *fps = child->AddComponent<sdk::FpsDebugController>();
  fps->changeFpsButton = fpsButton;
  fps->changeVSyncButton = vsyncButton;
  fps->setOnRootWhenEnable = true;
  child->SetActive(true);
  EXPECT_EQ(child->transform()->parent(),
            nullptr); // moved to the root when enabled
  world->Step();
  auto *fpsLabel = fpsButton->GetComponentInChildren<engine::Text>();
  auto *vsyncLabel = vsyncButton->GetComponentInChildren<engine::Text>();
  EXPECT_EQ(fpsLabel->text, "fps (60)");
  EXPECT_EQ(vsyncLabel->text, "vsync (0)");

  // The next rate does not follow from the current one alone: 60 leads to 120 on the first click
  // but to 90 on the last. The third click sets -1, and the label then still reads 30.
  const int wantRates[] = {120, 30, -1, 30, 60, 90};
  const char *wantLabels[] = {"fps (120)", "fps (30)", "fps (30)",
                              "fps (30)",  "fps (60)", "fps (90)"};
  for (int i = 0; i < 6; ++i) {
    Click({20, 10});
    EXPECT_EQ(engine::Application::targetFrameRate, wantRates[i])
        << "click " << i + 1;
    EXPECT_EQ(fpsLabel->text, wantLabels[i]) << "click " << i + 1;
  }
  // The count climbs to 3 and then returns to 0, the value the overlay text below reports.
  for (int want : {1, 2, 3, 0}) {
    Click({70, 10});
    EXPECT_EQ(sdk::FramePacing::vSyncCount, want);
    EXPECT_EQ(vsyncLabel->text, "vsync (" + std::to_string(want) + ")");
  }

  // Frames of 20 ms smooth toward 20 ms; the label reads it.
  for (int i = 0; i < 200; ++i)
    world->Step(0.02f);
  // The figure is smoothed and still carries the earlier clicks' frames, so it needs many equal
  // frames to settle at 0.02.
  EXPECT_NEAR(fps->_deltaTime, 0.02f, 1e-4f);
  // 20 ms per frame gives 1 / 0.02 = 50 frames a second. The 90 and the 0 are what the last clicks
  // above left behind.
  EXPECT_EQ(fps->LabelText(),
            "20.0 ms (50 fps)/targetFR=90/vSyncCount=0/refresh-rate=60");
  // The exact result is 4.5, which becomes the whole size 4.
  EXPECT_EQ(sdk::FpsDebugController::LabelFontSize(), 4); // 300 x 1.5 / 100
  // One GUI frame draws the label in green over its rectangle (y from the top).
  engine::Texture2D frame(400, 300, engine::Color32(0, 0, 0, 255));
  engine::RenderContext ctx(frame);
  // The frame starts out black, so the bright green pixels counted below come from the label.
  world->GetSystem<engine::ImGuiLayer>().Frame(400, 300, 1.f / 60, &ctx);
  int green = 0, elsewhere = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      auto p = frame.GetPixel32(x, y);
      bool lit = p.g > 100 && p.r < 60;
      // Rows of the texture count from the bottom and those of the rectangle from the top. Row 199
      // becomes 300 - 1 - 199 = 100, the first row inside, and row 170 becomes 129, the last.
      bool inRect = 300 - 1 - y >= 100 && 300 - 1 - y < 130 && x >= 20;
      (inRect ? green : elsewhere) += lit;
    }
  EXPECT_GT(green, 20);
  EXPECT_EQ(elsewhere, 0);
  child->SetActive(false);
  // Disabling the overlay must also take its window out of the GUI layer, or it would go on being
  // drawn.
  EXPECT_EQ(world->GetSystem<engine::ImGuiLayer>().windowCount(), 0u);
}

TEST_F(PanelTest, TheTestDeviceIdIsTheMd5OfTheSecureId) {
  auto cfg = *platform::Services::Get();
  cfg.device.secureId = "abc";
  platform::Services::Set(cfg);
  EXPECT_EQ(sdk::PelvoExtenstions::GetAdmobTestDeviceID(),
            "900150983cd24fb0d6963f7d28e17f72");
  // The argument says whether to clear: false stores the id and true removes the key. The id is
  // stored and logged in capitals, whereas the getter above returns small letters.
  sdk::PelvoExtenstions::SetTestDeviceAdmob(false);
  EXPECT_EQ(PlayerPrefs::GetString("test_device_id"),
            "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(log.Count(engine::LogType::Log,
                      "Service:Pelvo 900150983CD24FB0D6963F7D28E17F72"),
            1);
  sdk::PelvoExtenstions::SetTestDeviceAdmob(true);
  EXPECT_FALSE(PlayerPrefs::HasKey("test_device_id"));
}

TEST_F(PanelTest, AUserIdIsTheTimeAndTwentyFourLettersOrDigits) {
  std::string a = sdk::Util::CreateUserId(), b = sdk::Util::CreateUserId();
  std::regex form("[0-9]+-[A-Za-z0-9]{24}");
  EXPECT_TRUE(std::regex_match(a, form)) << a;
  // Both ids are made back to back and may carry the same time, so the letters and digits have to
  // tell them apart.
  EXPECT_NE(a, b);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                engine::Time::Now().time_since_epoch())
                .count();
  // The part before the dash is the time in milliseconds since the epoch; a second of slack covers
  // the time between the two readings.
  EXPECT_NEAR(std::stoll(a.substr(0, a.find('-'))), ms, 1000);
}

TEST_F(PanelTest, TheTestGameManagerStartsTheBannerAndLogsTheStart) {
  AdsTestHooks::Get().CheckShowBanner = [this] {
    calls.push_back("CheckShowBanner");
  };
  MakeKernelWithAnalytics();
  world->StepSeconds(2, 0.05f);
  // The manager is added only once the kernel and analytics are ready, so a single step is enough
  // for it to show the banner and log its event. If either were missing, the checks below would
  // say nothing about the manager.
  ASSERT_TRUE(sdk::Kernel::IsReady());
  ASSERT_TRUE(sdk::FireBaseController::DependencyStatusAvailable);
  world->CreateGameObject("Manager")->AddComponent<sdk::TestGameManager>();
  world->Step();
  EXPECT_EQ(calls, std::vector<std::string>{"CheckShowBanner"});
  int starts = 0;
  // Other events may have been logged while the kernel started, so only those named start_game are
  // counted.
  for (auto &e : Events())
    starts += e["name"] == "start_game";
  EXPECT_EQ(starts, 1);
}

} // namespace
