#pragma once
// The floating test panel of the hidden test mode: collapsed to a draggable
// button, expanded to the main layout (log, frame-rate overlay and ad-skip
// switches, unlock every level, leave test mode) or one of its sub-panels
// (ads, game data, local notifications). One instance, kept across scenes.
#include <memory>

#include "engine/core/EnumNames.h"
#include "engine/core/Script.h"
#include "engine/core/Template.h"
#include "engine/ui/Toggle.h"
#include "foundation/application/ApplicationConfig.h"
#include "ui/widgets/DragableUI.h"

namespace game {

class UITestAds;
class UITestGameData;
class UITestLocalNotification;

class UITestGame : public engine::Script {
  ENGINE_OBJECT(UITestGame, engine::Script)
 public:
  enum class LayoutTest { Main = 0, TestAd = 1, TestGameData = 2, TestLocalNoti = 3 };
  static constexpr const char* PATH = "Prefabs/UI/Test/UITestGame";
  static constexpr int kUnlockAllLevel = 1000;
  static inline engine::Ref<UITestGame> instance;

  LayoutTest m_CurLayout = LayoutTest::Main;
  std::shared_ptr<engine::Prefab> m_PrefabDebugLogManager;  // the in-game log console
  engine::Ref<DragableUI> m_PanelCollapse;
  engine::Ref<engine::GameObject> m_PanelExpand, m_LayoutMain, m_BtnBack;
  engine::Ref<UITestGameData> m_LayoutTestGameData;
  engine::Ref<UITestLocalNotification> m_LayoutTestLocalNoti;
  engine::Ref<UITestAds> m_LayoutTestAds;
  engine::Ref<engine::Toggle> m_ToggleShowLog, m_ToggleShowFPS, m_ToggleSkipAds;

  // The kept instance, else one in the loaded scenes, else a copy of the
  // template (null, with an error line, when it cannot be made).
  static UITestGame* getInstance();
  // Test and Cheat: tester switches on, the environment set-up, the panel
  // shown expanded. Product and Staging: switches off, the environment
  // Product, the panel hidden. SHOW_LOG is left as it is.
  static void SwitchEnv(GameEnv env);
  // The in-game log console while it exists.
  static engine::GameObject* DebugLogConsole();

  void Show();
  void Hide();
  void Expand();
  void Collapse();
  // The toggles follow the switches; the log console and the frame-rate
  // overlay follow SHOW_LOG and SHOW_FPS.
  void UpdateUI();
  void ShowLayoutTest(LayoutTest layoutTest);

  void OnClickShowMainPanel() { ShowLayoutTest(LayoutTest::Main); }
  void OnClickShowGameDataPanel() { ShowLayoutTest(LayoutTest::TestGameData); }
  void OnClickShowLocalNotiPanel() { ShowLayoutTest(LayoutTest::TestLocalNoti); }
  void OnClickTestAd() { ShowLayoutTest(LayoutTest::TestAd); }
  void OnClickExitTestMode() { SwitchEnv(GameEnv::Product); }
  // Raises the player's unlocked level to 1000 (never lowers it) and
  // refreshes the home book's tiles when the book exists.
  void OnClickUnlockAllLevel();

  void Awake() override;
  void Start() override;

  static void Reflect(engine::TypeBuilder<UITestGame>& t);

 private:
  bool m_Started = false, m_ExpandedBeforeStart = false;
};

ENGINE_ENUM(UITestGame::LayoutTest, {UITestGame::LayoutTest::Main, "Main"}, {UITestGame::LayoutTest::TestAd, "TestAd"},
            {UITestGame::LayoutTest::TestGameData, "TestGameData"},
            {UITestGame::LayoutTest::TestLocalNoti, "TestLocalNoti"})

}  // namespace game
