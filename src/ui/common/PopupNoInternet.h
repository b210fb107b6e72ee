#pragma once
// The blocking no-connection dialog the connectivity watch opens while the
// device is offline; its Continue button closes it and checks again.
#include "engine/ui/Selectable.h"
#include "ui/popup/MyPopup.h"
#include "engine/ui/Button.h"

namespace game {

class PopupNoInternet : public MyPopup {
  ENGINE_OBJECT(PopupNoInternet, MyPopup)
 public:
  static constexpr const char* PATH = "Prefabs/UI/Common/PopupNoInternet";
  static inline engine::Ref<PopupNoInternet> instance;
  static inline bool IS_SHOW = false;

  engine::Ref<engine::Button> m_BtnContinue;

  // The live dialog; else one found in the loaded scenes, else a copy of the
  // template. A newly obtained dialog is returned deactivated. Null (one
  // error line) when the template cannot be made.
  static PopupNoInternet* getInstance();

  void Show() override;
  // Closes the dialog; one that is not showing stays as it is, so the
  // periodic checks of a connected device change nothing on screen.
  void Hide() override;
  void OnClickContinue();

  void Awake() override;
  void Start() override;

  static void Reflect(engine::TypeBuilder<PopupNoInternet>& t);
};

}  // namespace game
