/*
 * Runs the test panel and is the one place here that switches environments. SwitchEnv writes the
 * global switches, then shows or hides the panel; the toggles write their own switch and call
 * UpdateUI, which brings the log console and frame-rate overlay into line. The panel may be
 * expanded before its Start has run, so two flags carry that fact into Start. The shared instance
 * is set in Awake and kept across scenes.
 */
#include "ui/test/UITestGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "foundation/application/ApplicationManager.h"
#include "foundation/data/DBHelper.h"
#include "foundation/utils/GameUtils.h"
#include "tracking/KravelAdsManager.h"
#include "ui/home/PopupSelectLevel.h"
#include "ui/test/MyMiniProfiler.h"
#include "ui/test/UITestAds.h"
#include "ui/test/UITestGameData.h"
#include "ui/test/UITestLocalNotification.h"

namespace game {

namespace {
// Held outside the panel, so there is one console for the whole program, created on first need by
// UpdateUI and from then on only shown or hidden.
engine::Ref<engine::GameObject> g_DebugLogConsole;

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}
void SetToggle(const engine::Ref<engine::Toggle>& toggle, bool on) {
  // Setting the value without notifying matters because the toggle handlers call UpdateUI, which
  // sets toggles again; a notifying write could loop back into the handlers.
  if (toggle) toggle->SetIsOnWithoutNotify(on);
}
void OverlayFollowsSwitch() {
  // Switching on may create the profiler, while switching off only touches one that already
  // exists, so nothing is instantiated just to be hidden. StartCollectData also zeroes the low and
  // warning counts, so each UpdateUI with SHOW_FPS on starts the counting afresh.
  if (ApplicationConfig::SHOW_FPS) {
    if (auto* p = MyMiniProfiler::getInstance()) p->StartCollectData();
  } else if (auto* p = MyMiniProfiler::instance.get()) {
    p->Hide();
  }
}
}  // namespace

UITestGame* UITestGame::getInstance() {
  if (instance) return instance.get();
  if (auto* found = engine::World::Current().FindObjectOfType<UITestGame>(true)) {
    instance = found;
    return found;
  }
  auto prefab = engine::Resources::Load<engine::Prefab>(PATH);
  engine::GameObject* go = prefab ? engine::Instantiate(prefab) : nullptr;
  // Instance is filled by the copy's Awake; if it is still null, the template had no UITestGame
  // and the copy is thrown away.
  if (!go || !instance) {
    engine::Debug::LogError(std::string("UITestGame: the template \"") + PATH +
                            "\" could not be instantiated with a UITestGame");
    if (go) engine::Object::Destroy(go);
    return nullptr;
  }
  return instance.get();
}

engine::GameObject* UITestGame::DebugLogConsole() { return g_DebugLogConsole.get(); }

void UITestGame::SwitchEnv(GameEnv env) {
  // Cheat is test mode plus CHEAT_MODE, not an environment of its own: SwitchEnv(Cheat) sets both
  // flags and stores Test in m_GameEnv. Staging sets neither flag and stores Product.
  bool test = env == GameEnv::Test || env == GameEnv::Cheat;
  ApplicationConfig::CHEAT_MODE = env == GameEnv::Cheat;
  ApplicationConfig::TEST_MODE = test;
  ApplicationConfig::m_GameEnv = test ? GameEnv::Test : GameEnv::Product;
  // The switches are written before this call and before the panel opens, because Expand reaches
  // UpdateUI, which reads TEST_MODE to decide on the log console.
  ApplicationManager::SetupENV();
  if (test) {
    if (auto* panel = getInstance()) {
      // The object is made active first, then expanded. On a newly made panel Expand runs before
      // Start and leaves a note for it.
      panel->Show();
      panel->Expand();
    }
  } else if (instance) {
    // Uses the existing instance instead of getInstance, so leaving test mode does not create a
    // panel only to hide it.
    instance->Hide();
  }
}

void UITestGame::Awake() {
  // A duplicate panel destroys itself and leaves the kept one in place.
  if (instance && instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
  gameObject()->SetName("UITestGame");
}

void UITestGame::Start() {
  // The handlers below share this Ref. The switch is written even if the panel is gone; only the
  // refresh needs a living panel.
  engine::Ref<UITestGame> self(this);
  if (m_ToggleShowLog)
    m_ToggleShowLog->onValueChanged.Add([self](bool on) {
      ApplicationConfig::SHOW_LOG = on;
      if (self) self->UpdateUI();
    });
  if (m_ToggleShowFPS)
    m_ToggleShowFPS->onValueChanged.Add([self](bool on) {
      ApplicationConfig::SHOW_FPS = on;
      if (self) self->UpdateUI();
    });
  if (m_ToggleSkipAds)
    m_ToggleSkipAds->onValueChanged.Add([self](bool on) {
      ApplicationConfig::SKIP_ADS = on;
      // Skipping ads also takes down banners that are already on screen. Turning the switch off
      // again does not bring them back from here.
      if (on) {
        tracking::KravelAdsManager::HideAd_Banner();
        tracking::KravelAdsManager::HideAd_MRECBanner();
      }
      if (self) self->UpdateUI();
    });
  // These values are set without notifying, so the handlers just added do not run for the initial
  // state.
  SetToggle(m_ToggleShowFPS, ApplicationConfig::SHOW_FPS);
  SetToggle(m_ToggleSkipAds, ApplicationConfig::SKIP_ADS);
  OverlayFollowsSwitch();
  // A panel opened expanded by the environment switch before its first frame
  // stays expanded; otherwise it starts collapsed.
  if (!m_ExpandedBeforeStart) Collapse();
  // From here on, Expand no longer records an early opening, since the choice between collapsed
  // and expanded has been made.
  m_Started = true;
  // Starts from a hidden console; the UpdateUI at the end shows it again when SHOW_LOG and the
  // tester condition allow it.
  SetShown(g_DebugLogConsole, false);
  if (m_PanelCollapse)
    m_PanelCollapse->m_OnClick = [self] {
      if (self) self->Expand();
    };
  UpdateUI();
}

void UITestGame::UpdateUI() {
  SetToggle(m_ToggleShowLog, ApplicationConfig::SHOW_LOG);
  SetToggle(m_ToggleSkipAds, ApplicationConfig::SKIP_ADS);
  // SHOW_LOG alone is not enough: the console also needs test mode or a tester. Leaving test mode
  // with SHOW_LOG still on therefore hides it for a non-tester at the next UpdateUI.
  if ((ApplicationConfig::TEST_MODE || GameUtils::IsTester()) && ApplicationConfig::SHOW_LOG) {
    // Instantiated only while no console exists, so repeated refreshes reuse the same one. It is
    // kept across scene loads like the panel.
    if (!g_DebugLogConsole && m_PrefabDebugLogManager) {
      if (auto* console = engine::Instantiate(m_PrefabDebugLogManager)) {
        engine::Object::DontDestroyOnLoad(console);
        g_DebugLogConsole = console;
      }
    }
    SetShown(g_DebugLogConsole, true);
  } else {
    SetShown(g_DebugLogConsole, false);
  }
  OverlayFollowsSwitch();
}

void UITestGame::Show() { gameObject()->SetActive(true); }
void UITestGame::Hide() { gameObject()->SetActive(false); }

void UITestGame::Expand() {
  // Lets Start tell an early opening from a normal one; without the flag its Collapse would close
  // the panel that SwitchEnv has just opened.
  if (!m_Started) m_ExpandedBeforeStart = true;
  if (m_PanelCollapse) m_PanelCollapse->gameObject()->SetActive(false);
  SetShown(m_PanelExpand, true);
  // Expanding goes back to the main layout, whichever sub-panel was open before the collapse.
  ShowLayoutTest(LayoutTest::Main);
  UpdateUI();
}

void UITestGame::Collapse() {
  if (m_PanelCollapse) m_PanelCollapse->gameObject()->SetActive(true);
  SetShown(m_PanelExpand, false);
}

void UITestGame::ShowLayoutTest(LayoutTest layoutTest) {
  // One value drives every part, so a single layout shows at a time. For TestAd the back button
  // and the ads panel go on, while the main layout, game data and notifications go off. A new
  // layout needs its own line here.
  m_CurLayout = layoutTest;
  SetShown(m_BtnBack, layoutTest != LayoutTest::Main);
  SetShown(m_LayoutMain, layoutTest == LayoutTest::Main);
  // The game-data panel is switched through its own Show with a flag, where the other sub-panels
  // have their objects set active directly.
  if (m_LayoutTestGameData) m_LayoutTestGameData->Show(layoutTest == LayoutTest::TestGameData);
  if (m_LayoutTestLocalNoti) m_LayoutTestLocalNoti->gameObject()->SetActive(layoutTest == LayoutTest::TestLocalNoti);
  if (m_LayoutTestAds) m_LayoutTestAds->gameObject()->SetActive(layoutTest == LayoutTest::TestAd);
}

void UITestGame::OnClickUnlockAllLevel() {
  if (auto data = DBHelper::GetGameData()) data->SetUnlockedLevel(kUnlockAllLevel);
  // The static instance is tested rather than fetched, so no level popup is created just for a
  // refresh; the raised level is stored either way when game data exists.
  if (PopupSelectLevel::instance) PopupSelectLevel::instance->UpdateLevelItems();
}

void UITestGame::Reflect(engine::TypeBuilder<UITestGame>& t) {
  t.Field("m_CurLayout", &UITestGame::m_CurLayout)
      .Field("m_PrefabDebugLogManager", &UITestGame::m_PrefabDebugLogManager)
      .Field("m_PanelCollapse", &UITestGame::m_PanelCollapse)
      .Field("m_PanelExpand", &UITestGame::m_PanelExpand)
      .Field("m_LayoutMain", &UITestGame::m_LayoutMain)
      .Field("m_BtnBack", &UITestGame::m_BtnBack)
      .Field("m_LayoutTestGameData", &UITestGame::m_LayoutTestGameData)
      .Field("m_LayoutTestLocalNoti", &UITestGame::m_LayoutTestLocalNoti)
      .Field("m_LayoutTestAds", &UITestGame::m_LayoutTestAds)
      .Field("m_ToggleShowLog", &UITestGame::m_ToggleShowLog)
      .Field("m_ToggleShowFPS", &UITestGame::m_ToggleShowFPS)
      .Field("m_ToggleSkipAds", &UITestGame::m_ToggleSkipAds)
      .Method("Show", &UITestGame::Show)
      .Method("Hide", &UITestGame::Hide)
      .Method("Expand", &UITestGame::Expand)
      .Method("Collapse", &UITestGame::Collapse)
      .Method("UpdateUI", &UITestGame::UpdateUI)
      .Method("OnClickShowMainPanel", &UITestGame::OnClickShowMainPanel)
      .Method("OnClickShowGameDataPanel", &UITestGame::OnClickShowGameDataPanel)
      .Method("OnClickShowLocalNotiPanel", &UITestGame::OnClickShowLocalNotiPanel)
      .Method("OnClickTestAd", &UITestGame::OnClickTestAd)
      .Method("OnClickExitTestMode", &UITestGame::OnClickExitTestMode)
      .Method("OnClickUnlockAllLevel", &UITestGame::OnClickUnlockAllLevel);
}

ENGINE_REGISTER(UITestGame)

}  // namespace game
