// The hidden test mode driven by injected input: the avatar's taps, the
// access-code popup, the environment switch, the test panel's switches and
// sub-panels (through to the ad manager's stand-in adapter), the frame-rate
// overlay's rating and the test-only marker.
#include <gmock/gmock.h>

#include "ui/PopupFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/application/NotificationCenter.h"
#include "foundation/data/DBHelper.h"
#include "platform/Notifications.h"
#include "sdk/ads/AdsFixture.h"
#include "ui/common/PopupMessage.h"
#include "ui/test/CheckIsTesterController.h"
#include "ui/test/MyMiniProfiler.h"
#include "ui/test/PopupGiftCode.h"
#include "ui/test/UITest.h"
#include "ui/test/UITestAds.h"
#include "ui/test/UITestGame.h"
#include "ui/test/UITestGameData.h"
#include "ui/test/UITestLocalNotification.h"

using namespace game;

// The ad stand-in as the test panel sees it: readiness the test sets, shows
// and banner calls counted.
class PanelAdapter : public FakeAdapter {
  ENGINE_OBJECT(PanelAdapter, FakeAdapter)
 public:
  int mrecHides = 0;
  void HideMrecBanner() override { ++mrecHides; }
  // Empty because the adapter adds no reflected fields; the counter above is for the tests alone.
  static void Reflect(engine::TypeBuilder<PanelAdapter>&) {}
};
ENGINE_REGISTER_IN_PROGRAM(PanelAdapter)

namespace {

// The popup compares exactly, so this must equal the access code in the build config that the
// tests load.
constexpr const char* kCode = "WillowRiverGlow4821";

class TestModeTest : public uitest::PopupTest {
 protected:
  // The base fixture is set up first and torn down last, so both resets run while its world is
  // still there.
  void SetUp() override {
    PopupTest::SetUp();
    ResetSdkKeepingPauseHook();
    ResetStatics();
  }
  void TearDown() override {
    ResetStatics();
    ResetSdkKeepingPauseHook();
    PopupTest::TearDown();
  }
  // Clears the singletons and flags that would carry over from one test or case to the next. This
  // only forgets the objects; a case that also wants them gone replaces the world as well.
  static void ResetStatics() {
    PopupGiftCode::instance = nullptr;
    UITestGame::instance = nullptr;
    MyMiniProfiler::instance = nullptr;
    PopupMessage::instance = nullptr;
    NotificationCenter::defaultCenter = nullptr;
    ApplicationConfig::Reset();
  }

  // A kernel whose ad manager has the stand-in adapter, stepped until ready.
  PanelAdapter* MakeAds() { return MakeKernelWithAdapter<PanelAdapter>(*world); }

  // The avatar button on a canvas of its own, its click bound to the
  // controller as the home screen binds it.
  CheckIsTesterController* MakeAvatar() {
    auto* canvas = engine::GameObject::CreateUI("AvatarCanvas");
    // Of overlapping canvases, the one with the higher order is drawn in front and receives the
    // tap. The tests tap the avatar again while the access popup is showing.
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 200;
    canvas->AddComponent<engine::GraphicRaycaster>();
    auto* ava = engine::GameObject::CreateUI("BtnAvatar", canvas->transform());
    auto* rt = ava->rectTransform();
    rt->SetAnchoredPosition({0, 300});
    rt->SetSizeDelta({100, 100});
    // The raycaster hits graphics, so the button needs an image to be tapped at all.
    ava->AddComponent<engine::Image>();
    auto* button = ava->AddComponent<engine::Button>();
    auto* ctl = ava->AddComponent<CheckIsTesterController>();
    // The listener holds a checked reference, so a click that comes after the controller is
    // destroyed does nothing.
    engine::Ref<CheckIsTesterController> ref(ctl);
    button->onClick.AddListener([ref] {
      if (ref) ref->OnClickAva();
    });
    // Replaced on each call, so after a change of world TapAvatar taps the new avatar.
    avatar = ava;
    return ctl;
  }
  void TapAvatar() { Tap(avatar.get()); }

  // Types into an input field as a player would: tap, then keys.
  void TypeInto(engine::InputField* field, const std::string& text) {
    // The tap gives the field focus; TypeText names no field and types into the focused one.
    Tap(field);
    engine::InputField::TypeText(text);
    Frames(1);
  }
  // Asks for the whole hierarchy, so an object that is on under a hidden parent counts as not
  // shown, and so does null.
  static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
  static bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  static UITestGame* Panel() { return UITestGame::instance.get(); }
  // Also false while no panel has been made, so a test can ask before the first one opens.
  static bool PanelOpen() {
    auto* p = Panel();
    return p && p->gameObject()->activeInHierarchy() && Shown(p->m_PanelExpand.get());
  }
  // Gives an empty string when there is no box, or it is hidden or has no label, so a missing
  // message shows up as a failed comparison.
  std::string MessageText() const {
    auto* m = PopupMessage::instance.get();
    return m && m->IsShowing() && m->m_LbMsg ? m->m_LbMsg->text : "";
  }
  // A wrong path is recorded as a failure with the path in its text, and the caller receives null.
  // The panel itself must already exist.
  engine::GameObject* PanelChild(const std::string& path) {
    engine::Transform* t = Panel()->transform()->Find(path);
    EXPECT_TRUE(t) << path;
    return t ? t->gameObject() : nullptr;
  }
  // The test panel opened through the access code.
  void OpenPanelWithCode() {
    // Takes the player's whole route: avatar, code, claim, then the message's button. The waits of
    // 0.6 s let one popup open or close before the next tap is aimed at the screen.
    MakeAvatar();
    TapAvatar();
    Seconds(0.6f);
    auto* popup = PopupGiftCode::instance.get();
    ASSERT_TRUE(popup);
    TypeInto(popup->m_EdtGiftCode.get(), kCode);
    Tap(popup->m_Claim.get());
    Seconds(0.6f);
    Tap(PopupMessage::instance->m_BtnMiddle.get());
    Seconds(0.6f);
    ASSERT_TRUE(PanelOpen());
  }

  engine::Ref<engine::GameObject> avatar;
};

TEST_F(TestModeTest, TheAccessCodeUnlocksTestModeOnlyWhenExactAndOnlyOnOpenUITest) {
  struct Case {
    const char* name;
    std::string typed;
    bool right;
  } cases[] = {
      {"right", kCode, true},
      {"wrong case", "willowriverglow4821", false},
      {"partial", "WillowRiver", false},
      {"longer", std::string(kCode) + "0", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetStatics();
    // The old world is destroyed before the new one is built; a plain assignment would build the
    // second while the first still lived.
    world.reset();
    world = std::make_unique<engine::World>();
    MakeAvatar();
    TapAvatar();
    Seconds(0.6f);
    auto* popup = PopupGiftCode::instance.get();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->IsShowing());
    // The popup shows the name of the object whose tap opened it.
    EXPECT_EQ(popup->m_Placement->text, "BtnAvatar");
    // The empty case claims with the field untouched.
    if (!c.typed.empty()) TypeInto(popup->m_EdtGiftCode.get(), c.typed);
    Tap(popup->m_Claim.get());
    Seconds(0.6f);
    // The right code only brings up a message; test mode starts with that message's button, so the
    // flag must still be off for right and wrong codes alike.
    EXPECT_FALSE(ApplicationConfig::TEST_MODE) << "nothing changes before the message's button";
    if (c.right) {
      EXPECT_FALSE(popup->IsShowing());
      EXPECT_EQ(MessageText(), "Enable test mode successfully!");
      EXPECT_EQ(PopupMessage::instance->m_LbTitle->text, "NOTICE") << "the message box shows titles in capitals";
      EXPECT_EQ(PopupMessage::instance->m_LbMiddle->text, "Open UI Test");
      Tap(PopupMessage::instance->m_BtnMiddle.get());
      Seconds(0.6f);
      EXPECT_TRUE(ApplicationConfig::TEST_MODE);
      EXPECT_FALSE(ApplicationConfig::CHEAT_MODE);
      EXPECT_EQ(ApplicationConfig::m_GameEnv, GameEnv::Test);
      EXPECT_TRUE(PanelOpen()) << "the panel opens expanded on its main layout";
      EXPECT_EQ(Panel()->m_CurLayout, UITestGame::LayoutTest::Main);
    } else {
      EXPECT_TRUE(popup->IsShowing()) << "a wrong code leaves the popup open";
      EXPECT_EQ(MessageText(), "Giftcode is not correct!");
      EXPECT_EQ(PopupMessage::instance->m_LbMiddle->text, "OK");
      Tap(PopupMessage::instance->m_BtnMiddle.get());
      Seconds(0.6f);
      EXPECT_FALSE(ApplicationConfig::TEST_MODE);
      EXPECT_EQ(ApplicationConfig::m_GameEnv, GameEnv::Product);
      // Not merely hidden: after a wrong code the panel was never created.
      EXPECT_FALSE(UITestGame::instance);
    }
  }
  // Checked after the loop, so it covers the right code as well as the longer one, which contains
  // it.
  EXPECT_FALSE(log.Contains(kCode)) << "the code is never logged";
}

TEST_F(TestModeTest, WithoutAConfiguredCodeNothingUnlocksAndTheLogSaysWhy) {
  std::string popupTemplate;
  // The popup's shipped layout is read first and written again beside the replaced config, so the
  // popup can still be built in this test.
  ASSERT_TRUE(engine::ReadFile(std::string(GAME_ASSETS_DIR) + "/Prefabs/UI/Test/PopupGiftCode.json", popupTemplate));
  WriteAsset("BuildConfigs.json", R"({"CONFIG_VERSION": 1})");
  WriteAsset("Prefabs/UI/Test/PopupGiftCode.json", popupTemplate);
  auto* popup = PopupGiftCode::getInstance();
  ASSERT_TRUE(popup);
  // Starts as true, so the false below proves that the callback ran and refused.
  bool answered = true;
  popup->Show("Avatar", [&](bool ok) { answered = ok; });
  // The text is empty on purpose: a missing code must not match an empty field.
  popup->m_EdtGiftCode->SetText("");
  popup->OnClickClaim();
  EXPECT_FALSE(answered);
  // One error that names the missing key, not several.
  EXPECT_EQ(log.Count(engine::LogType::Error, "TEST_MODE_ACCESS_CODE"), 1);
}

TEST_F(TestModeTest, TheBackKeyLeavesTheAccessPopupOpen) {
  MakeAvatar();
  TapAvatar();
  Seconds(0.6f);
  BackKey();
  // As long as the other tests give a popup to close, so one that was closing would be gone by the
  // check.
  Seconds(0.6f);
  EXPECT_TRUE(PopupGiftCode::instance->IsShowing());
}

TEST_F(TestModeTest, ANonTesterAlwaysGetsThePopupAndATesterReopensThePanelWithThreeQuickTaps) {
  // Gaps between the taps, in seconds; whether the third tap opens the panel.
  struct Case {
    const char* name;
    float gap1, gap2;
    bool opens;
  } cases[] = {
      {"1.5 s apart", 1.5f, 1.5f, true},
      {"quick", 0.2f, 0.2f, true},
      {"2.5 s before the third", 1.5f, 2.5f, false},
      {"2.5 s before the second", 2.5f, 0.5f, false},
  };
  // The limit is 2 s since the last tap, not over all three: 1.5 s + 1.5 s = 3 s still opens the
  // panel. A gap of 2.5 s drops the count to 0, so the third tap then makes it 1 when the long gap
  // came second, or 2 when it came first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetStatics();
    world.reset();
    world = std::make_unique<engine::World>();
    auto* ctl = MakeAvatar();
    // Set after ResetStatics, which puts the flags back.
    ApplicationConfig::TEST_MODE = true;
    TapAvatar();
    Seconds(c.gap1);
    TapAvatar();
    Seconds(c.gap2);
    TapAvatar();
    Frames(2);
    EXPECT_EQ(PanelOpen(), c.opens);
    EXPECT_FALSE(PopupGiftCode::instance) << "a tester is never asked for the code";
    if (!c.opens) { EXPECT_GT(ctl->m_CountClickAva, 0); }
    // Just past the 2 s limit. A count that opened the panel must be back at 0 by now as well.
    Seconds(2.2f);
    EXPECT_EQ(ctl->m_CountClickAva, 0) << "the count falls back 2 s after the last tap";
  }

  // From here the player is no tester. Four taps, one more than opens the panel for a tester, show
  // that they are not counted at all and that each leaves the popup showing.
  ResetStatics();
  world.reset();
  world = std::make_unique<engine::World>();
  auto* ctl = MakeAvatar();
  for (int i = 0; i < 4; ++i) {
    TapAvatar();
    EXPECT_EQ(ctl->m_CountClickAva, 0);
    ASSERT_TRUE(PopupGiftCode::instance);
    EXPECT_TRUE(PopupGiftCode::instance->IsShowing()) << "tap " << i;
  }
  EXPECT_FALSE(UITestGame::instance);
}

TEST_F(TestModeTest, TheEnvironmentSwitchSetsTheTesterFlagsAndThePanel) {
  struct Case {
    GameEnv env;
    bool cheat, test;
    GameEnv result;
    bool panelShown;
  } cases[] = {
      {GameEnv::Test, false, true, GameEnv::Test, true},
      {GameEnv::Cheat, true, true, GameEnv::Test, true},
      {GameEnv::Product, false, false, GameEnv::Product, false},
      {GameEnv::Staging, false, false, GameEnv::Product, false},
  };
  // The input and the resulting environment differ in two rows: Cheat sets both flags but ends in
  // Test, and Staging is treated as Product.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.env));
    UITestGame::SwitchEnv(GameEnv::Cheat);  // a panel to hide, flags to clear
    ApplicationConfig::SHOW_LOG = true;
    UITestGame::SwitchEnv(c.env);
    Frames(2);
    EXPECT_EQ(ApplicationConfig::CHEAT_MODE, c.cheat);
    EXPECT_EQ(ApplicationConfig::TEST_MODE, c.test);
    EXPECT_EQ(ApplicationConfig::m_GameEnv, c.result);
    EXPECT_TRUE(ApplicationConfig::SHOW_LOG) << "the log switch is left alone";
    // Leaving test mode hides the panel but keeps the object, so it must still exist in the
    // Product and Staging rows.
    ASSERT_TRUE(Panel());
    EXPECT_EQ(Panel()->gameObject()->activeSelf(), c.panelShown);
    if (c.panelShown) { EXPECT_TRUE(PanelOpen()); }
  }
}

TEST_F(TestModeTest, ThePanelsSwitchesAndButtonsDrivenByTaps) {
  // The ad manager comes before the panel, so the switches and the ads sub-panel have an adapter
  // to reach.
  PanelAdapter* fake = MakeAds();
  OpenPanelWithCode();
  UITestGame* panel = Panel();
  const std::string main = "PanelExpand/Panel/Content/LayoutMain/";

  // Skip ads: the flag, and the banner and MREC hidden at once.
  int bannerHides = fake->bannerHides, mrecHides = fake->mrecHides;
  // The counts are compared with their values from just before the tap, since starting the ad
  // manager or opening the panel may have hidden banners already.
  Tap(panel->m_ToggleSkipAds.get());
  EXPECT_TRUE(ApplicationConfig::SKIP_ADS);
  EXPECT_EQ(fake->bannerHides, bannerHides + 1);
  EXPECT_EQ(fake->mrecHides, mrecHides + 1);
  Tap(panel->m_ToggleSkipAds.get());
  EXPECT_FALSE(ApplicationConfig::SKIP_ADS);

  // The frame-rate overlay follows its switch.
  Tap(panel->m_ToggleShowFPS.get());
  EXPECT_TRUE(ApplicationConfig::SHOW_FPS);
  ASSERT_TRUE(MyMiniProfiler::instance);
  EXPECT_TRUE(MyMiniProfiler::instance->COLLECTING);
  EXPECT_TRUE(Shown(MyMiniProfiler::instance->m_UIInfo.get()));
  Seconds(0.5f);
  // Frames of 1/30 s against a target of 60 (the whole part of a rate a
  // hair under or at 30).
  EXPECT_THAT(MyMiniProfiler::instance->m_LbFPS->text, ::testing::AnyOf("29/60", "30/60"));
  // About 30 of 60 is half the target, which rates as Bad.
  EXPECT_EQ(MyMiniProfiler::instance->m_Status, MyMiniProfiler::FPSStatus::Bad);
  Tap(panel->m_ToggleShowFPS.get());
  // Switching off stops the collecting and hides the readout, but the profiler object stays.
  EXPECT_FALSE(MyMiniProfiler::instance->COLLECTING);
  EXPECT_FALSE(Shown(MyMiniProfiler::instance->m_UIInfo.get()));

  // The log console follows the log switch.
  bool logBefore = ApplicationConfig::SHOW_LOG;
  Tap(panel->m_ToggleShowLog.get());
  EXPECT_NE(ApplicationConfig::SHOW_LOG, logBefore);
  // The switch's starting state is not assumed. If the first tap turned the log off, a second
  // turns it on, so the console is always checked first shown and then hidden.
  if (!ApplicationConfig::SHOW_LOG) Tap(panel->m_ToggleShowLog.get());
  EXPECT_TRUE(ApplicationConfig::SHOW_LOG);
  EXPECT_TRUE(Shown(UITestGame::DebugLogConsole()));
  Tap(panel->m_ToggleShowLog.get());
  EXPECT_FALSE(ApplicationConfig::SHOW_LOG);
  EXPECT_FALSE(Shown(UITestGame::DebugLogConsole()));

  // The ads sub-panel: statuses from the adapter, shows through the front.
  fake->videoReady = true;
  fake->interReady = false;
  // Readiness is set before this tap because the sub-panel reads the statuses as it opens.
  Tap(PanelChild(main + "BtnAds"));
  EXPECT_EQ(panel->m_CurLayout, UITestGame::LayoutTest::TestAd);
  EXPECT_TRUE(Shown(panel->m_LayoutTestAds.get()));
  EXPECT_FALSE(Shown(panel->m_LayoutMain.get()));
  EXPECT_TRUE(Shown(panel->m_BtnBack.get()));
  UITestAds* ads = panel->m_LayoutTestAds.get();
  EXPECT_EQ(ads->m_LbRewardedAd_Status->text, "Ready");
  EXPECT_EQ(ads->m_LbInterstitialAd_Status->text, "Not ready");
  const std::string adsPath = "PanelExpand/Panel/Content/LayoutTestAds/";
  Tap(PanelChild(adsPath + "BtnInter"));
  // The tap stops at the readiness check: the adapter gets no show, and the log says why.
  EXPECT_EQ(fake->interShows, 0);
  EXPECT_TRUE(log.Contains("Interstitial not ready!"));
  fake->interReady = true;
  Seconds(3.2f);
  EXPECT_EQ(ads->m_LbInterstitialAd_Status->text, "Ready") << "refreshed again 3 s later";
  fake->interReady = false;
  // No time passes before the check, so the new status can come only from this notice.
  NotificationCenter::DefaultCenter()->PostNotification(nullptr, NotificationKey::OnInterstitialStateChange);
  EXPECT_EQ(ads->m_LbInterstitialAd_Status->text, "Not ready") << "the bus notice refreshes it";
  int shows = fake->videoShows;
  Tap(PanelChild(adsPath + "BtnRewarded"));
  world->StepSeconds(0.5, 0.05f);
  EXPECT_EQ(fake->videoShows, shows + 1);
  // The video closes without a reward having been reported, so the test's callback receives false.
  fake->VideoClosed();
  world->StepSeconds(0.5, 0.05f);
  EXPECT_TRUE(log.Contains("Test rewarded video callback: False"));
  int bannerShows = fake->bannerShows;
  Tap(PanelChild(adsPath + "BtnShowBanner"));
  EXPECT_EQ(fake->bannerShows, bannerShows + 1);
  bannerHides = fake->bannerHides;
  Tap(PanelChild(adsPath + "BtnHideBanner"));
  EXPECT_EQ(fake->bannerHides, bannerHides + 1);

  // Back to the main layout; the game-data sub-panel resets its input.
  Tap(panel->m_BtnBack.get());
  EXPECT_TRUE(Shown(panel->m_LayoutMain.get()));
  EXPECT_FALSE(Shown(panel->m_LayoutTestAds.get()));
  EXPECT_FALSE(Shown(panel->m_BtnBack.get()));
  Tap(PanelChild(main + "BtnGameData"));
  UITestGameData* data = panel->m_LayoutTestGameData.get();
  EXPECT_TRUE(Shown(data));
  EXPECT_EQ(data->m_EdtLevel->text, "1");
  const std::string dataPath = "PanelExpand/Panel/Content/LayoutTestGameData/";
  // The field holds 1 at first, so one backspace clears it; 12x is not a number and Set leaves it
  // as typed. Three backspaces then clear 12x, and 42 is accepted, after which the field returns
  // to 1. The second pair relies on the text left by the first.
  for (auto [typed, after] : {std::pair{"\b12x", "12x"}, std::pair{"\b\b\b42", "1"}}) {
    TypeInto(data->m_EdtLevel.get(), typed);
    Tap(PanelChild(dataPath + "BtnSet"));
    EXPECT_EQ(data->m_EdtLevel->text, after) << typed;
  }
  Tap(panel->m_BtnBack.get());

  // Notifications at once.
  Tap(PanelChild(main + "BtnNoti"));
  EXPECT_TRUE(Shown(panel->m_LayoutTestLocalNoti.get()));
  // Counted before the tap; one tap may post more than one notification, so the check asks only
  // for an increase.
  size_t before = platform::AndroidNotificationCenter::Notifications().size();
  Tap(PanelChild("PanelExpand/Panel/Content/LayoutTestLocalNoti/BtnSessionStart"));
  EXPECT_GT(platform::AndroidNotificationCenter::Notifications().size(), before);
  Tap(panel->m_BtnBack.get());

  // Collapse and expand again.
  Tap(PanelChild("PanelExpand/Panel/BtnCollapse"));
  EXPECT_FALSE(Shown(panel->m_PanelExpand.get()));
  EXPECT_TRUE(Shown(panel->m_PanelCollapse.get()));
  Tap(panel->m_PanelCollapse.get());
  EXPECT_TRUE(PanelOpen());

  // Leaving test mode.
  ApplicationConfig::SHOW_LOG = true;
  Tap(PanelChild(main + "BtnExit"));
  EXPECT_FALSE(ApplicationConfig::TEST_MODE);
  EXPECT_FALSE(ApplicationConfig::CHEAT_MODE);
  EXPECT_EQ(ApplicationConfig::m_GameEnv, GameEnv::Product);
  // The log was switched off earlier and set again just before the exit, so this shows that
  // leaving test mode does not touch it.
  EXPECT_TRUE(ApplicationConfig::SHOW_LOG);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(TestModeTest, UnlockAllRaisesTheUnlockedLevelToAThousandButNeverLowersIt) {
  // The button acts like max(level, 1000): 5 becomes 1000, while 1200 is already higher and stays.
  for (auto [start, after] : {std::pair{5, 1000}, std::pair{1200, 1200}}) {
    auto data = DBHelper::GetGameData();
    ASSERT_TRUE(data);
    data->unlocked_level = start;
    UITestGame::SwitchEnv(GameEnv::Test);
    Frames(2);
    Tap(PanelChild("PanelExpand/Panel/Content/LayoutMain/BtnUnlock"));
    // The row is fetched again, so the check sees what a later reader of the game data gets.
    EXPECT_EQ(DBHelper::GetGameData()->GetUnlockedLevel(), after);
  }
}

TEST_F(TestModeTest, TheFrameRateIsRatedAgainstTheTarget) {
  engine::Application::targetFrameRate = 60;
  ApplicationConfig::SHOW_FPS = true;
  auto* p = MyMiniProfiler::getInstance();
  ASSERT_TRUE(p);
  p->StartCollectData();
  struct Case {
    float fps;
    MyMiniProfiler::FPSStatus status;
    int low, warning;
  } cases[] = {{30, MyMiniProfiler::FPSStatus::Bad, 1, 0},
               {42, MyMiniProfiler::FPSStatus::Warning, 1, 1},
               {51, MyMiniProfiler::FPSStatus::Medium, 1, 1},
               {52, MyMiniProfiler::FPSStatus::Good, 1, 1},
               {12, MyMiniProfiler::FPSStatus::Bad, 2, 1}};
  // The rating follows the share of the target: 30 / 60 = 0.5 is Bad, 42 / 60 = 0.7 Warning, 51 /
  // 60 = 0.85 still Medium, and 52 / 60, about 0.87, Good. The counters run on from row to row, so
  // the order matters: Bad raises the low count, Warning the warning count, and Medium and Good
  // neither.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fps);
    p->RateFPS(c.fps);
    EXPECT_EQ(p->m_Status, c.status);
    EXPECT_EQ(p->m_CountLowFPS, c.low);
    EXPECT_EQ(p->m_CountWarningFPS, c.warning);
    EXPECT_EQ(p->m_LbCountLow->text, std::to_string(c.low));
  }
  // The label and its colour are those of the last row, 12 of 60.
  EXPECT_EQ(p->m_LbFPS->text, "12/60");
  EXPECT_EQ(p->m_LbFPS->color, p->colorBad);

  // A paused game is not rated.
  engine::Time::timeScale = 0;
  int low = p->m_CountLowFPS;
  // Frames of 0.1 s are 10 a second, about 0.17 of the target, and would rate as Bad if the pause
  // did not stop the rating.
  Frames(5, 1.f / 10);
  EXPECT_EQ(p->m_CountLowFPS, low);
  engine::Time::timeScale = 1;
  Frames(5, 1.f / 10);
  // The same five frames with time running add exactly five, which shows that the pause alone kept
  // the count still.
  EXPECT_EQ(p->m_CountLowFPS, low + 5);
}

TEST_F(TestModeTest, TestOnlyObjectsStayOnOnlyInTestMode) {
  for (bool test : {false, true}) {
    // The flag must be set before the component is added: no frame is stepped, so the object has
    // to switch itself off during AddComponent.
    ApplicationConfig::TEST_MODE = test;
    auto* go = engine::GameObject::Create("TestOnly");
    go->AddComponent<UITest>();
    EXPECT_EQ(go->activeSelf(), test);
  }
}

TEST_F(TestModeTest, TheAccessPopupAndThePanelAsDrawn) {
  MakeAvatar();
  TapAvatar();
  Seconds(0.6f);
  // Only part of the code is typed, enough to show a filled field in the picture.
  TypeInto(PopupGiftCode::instance->m_EdtGiftCode.get(), "Willow");
  ExpectScreen("test_access_code");
  // The popup is hidden and given time to close, so that it does not appear in the panel's
  // pictures.
  PopupGiftCode::instance->Hide();
  Seconds(0.6f);
  UITestGame::SwitchEnv(GameEnv::Test);
  Frames(2);
  ExpectScreen("test_panel");
  Tap(PanelChild("PanelExpand/Panel/Content/LayoutMain/BtnAds"));
  ExpectScreen("test_panel_ads");
}

}  // namespace
