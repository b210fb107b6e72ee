#pragma once
// The settings popups. PopupSetting is opened from the header (home, skip
// level, resume, close, language); PopupSettingIngame is the game scene's
// pause menu (resume, replay, skip level, home) and pauses the game's sounds
// while open. Both show the medium-rectangle banner while open.
#include <functional>

#include "engine/core/Transform.h"
#include "ui/popup/SingletonPopup.h"
#include "ui/setting/PanelSetting.h"
#include "engine/core/RectTransform.h"

namespace game {

class PopupSetting : public SingletonPopup<PopupSetting> {
  ENGINE_OBJECT(PopupSetting, engine::Script)
 public:
  static constexpr const char* PATH = "Prefabs/UI/Popup/PopupSetting";
  static constexpr const char* SCENE_HOME = "SceneHome";

  engine::Ref<PanelSetting> m_PanelSetting;
  std::function<void()> m_OnShow, m_OnHide;
  engine::Ref<engine::RectTransform> m_RectTransformMainPopup;
  engine::Ref<engine::RectTransform> m_RectTransformPopup_PosShowMRECBanner;
  engine::Ref<engine::RectTransform> m_RectTransformPopup_PosNormal;

  static PopupSetting* getInstance() { return SingletonPopup::getInstance(PATH, "PopupSetting"); }

  void Show(std::function<void()> onShow, std::function<void()> onHide);
  void Show() override;
  void Hide() override;

  void OnClickHome();
  // The game scene's skip by rewarded video; the popup closes on the result.
  // Outside the game scene there is no level to skip and nothing happens.
  void OnClickSkipLevel();
  void OnClickResumeGame() { Hide(); }
  void OnClickClose() { Hide(); }
  void OnClickChooseLanguage();

  static void Reflect(engine::TypeBuilder<PopupSetting>& t);
};

class PopupSettingIngame : public SingletonPopup<PopupSettingIngame> {
  ENGINE_OBJECT(PopupSettingIngame, engine::Script)
 public:
  static constexpr const char* PATH = "Prefabs/UI/Popup/PopupSettingIngame";

  engine::Ref<PanelSetting> m_PanelSetting;
  std::function<void()> m_OnShow, m_OnHide;

  static PopupSettingIngame* getInstance() { return SingletonPopup::getInstance(PATH, "PopupSettingIngame"); }

  void Show(std::function<void()> onShow, std::function<void()> onHide);
  void Show() override;
  void Hide() override;

  void OnClickHome();
  void OnClickSkipLevel();
  void OnClickResumeGame();
  void OnClickReplay();

  static void Reflect(engine::TypeBuilder<PopupSettingIngame>& t);
};

}  // namespace game
