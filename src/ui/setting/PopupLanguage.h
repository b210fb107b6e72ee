#pragma once
// The language list, rebuilt at every show from the localisation package's
// languages; the current language's row is marked. A choice is stored,
// switched to, announced on the bus ("OnLocalizeChange") and closes the list
// for good. The list lives in its scene.
#include <memory>
#include <string>

#include "engine/core/Template.h"
#include "ui/popup/SingletonPopup.h"
#include "ui/setting/ActionButton.h"

namespace game {

class PopupLanguage : public SingletonPopup<PopupLanguage> {
  ENGINE_OBJECT(PopupLanguage, engine::Script)
 public:
  static constexpr const char* PATH = "Prefabs/UI/Popup/PopupLanguage/PopupLanguage";
  static constexpr const char* CURRENT_ROW_SPRITE = "Images/UI/btn_blue";

  engine::Ref<engine::GameObject> listHolder;
  std::shared_ptr<engine::Prefab> itemPrefab;  // a row: an ActionButton
  std::vector<engine::Ref<ActionButton>> listButtons;

  static PopupLanguage* getInstance() { return SingletonPopup::getInstance(PATH, "PopupLanguage"); }
  // The label of a language code (exact, case-sensitive); "English" for any
  // code not listed.
  static std::string GetLabelLanguage(const std::string& lang);

  void Show() override;
  void OnClickActionButton(const std::string& action);
  // Brings the banner back, then closes.
  void Hide() override;

  static void Reflect(engine::TypeBuilder<PopupLanguage>& t);

 protected:
  bool KeepAcrossScenes() const override { return false; }

 private:
  std::shared_ptr<ActionButtonEvent> m_Event;
};

}  // namespace game
