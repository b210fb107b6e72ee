#pragma once
// The message box: a text with one middle button or two side buttons, an
// optional title, and the back key mapped to one of the buttons.
#include <functional>
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/popup/MyPopup.h"
#include "engine/ui/Button.h"

namespace game {

class PopupMessage : public MyPopup {
  ENGINE_OBJECT(PopupMessage, MyPopup)
 public:
  enum class ButtonPosition { None = 0, Left = 1, Right = 2, Middle = 3 };
  using Action = std::function<void()>;

  static constexpr const char* PATH = "Prefabs/UI/Common/PopupMessage";
  static inline engine::Ref<PopupMessage> instance;

  engine::Ref<engine::Text> m_LbMsg, m_LbTitle;
  engine::Ref<engine::Button> m_BtnLeft, m_BtnRight, m_BtnMiddle;
  engine::Ref<engine::Text> m_LbLeft, m_LbRight, m_LbMiddle;
  Action m_OnClickLeft, m_OnClickRight, m_OnClickMiddle;
  bool disableHide = false;  // a button press leaves the box open
  ButtonPosition m_BackPressPosition = ButtonPosition::None;

  // The live instance, else one in the loaded scenes, else a new copy of the
  // template (null, with an error line, when it cannot be made).
  static PopupMessage* getInstance();

  // One middle button; hides the medium-rectangle banner first.
  static void Show(const std::string& msg, const std::string& title, const std::string& lbMiddle,
                   Action onClickMiddle, bool disableHide);
  // Two side buttons; this form also sets the title text (as given, its
  // visibility left as the last box left it).
  static void Show2Btns(const std::string& msg, const std::string& title, const std::string& lbLeft,
                        Action onClickLeft, const std::string& lbRight, Action onClickRight,
                        ButtonPosition backPressPosition, bool disableHide);
  // Two side buttons; the title keeps its previous text.
  static void Show2Btns(const std::string& msg, const std::string& lbLeft, Action onClickLeft,
                        const std::string& lbRight, Action onClickRight, ButtonPosition backPressPosition,
                        bool disableHide);
  static void HidePopup();

  // Canned boxes.
  static void ShowNoInternet();
  static void ShowNoInternetWithRetry(Action retryAction, Action cancelAction);
  static void ShowQuitGame();

  void ShowWithMsg(const std::string& msg, const std::string& title, const std::string& lbMiddle,
                   Action onClickMiddle, bool disableHide);
  void ShowWith2Btns(const std::string& msg, const std::string& lbLeft, Action onClickLeft,
                     const std::string& lbRight, Action onClickRight, ButtonPosition backPressPosition,
                     bool disableHide);

  void OnClickLeft();
  void OnClickRight();
  void OnClickMiddle();
  // Presses the button the back key is mapped to (only while the box is open).
  void OnBackPress();

  // The dialog show followed by the medium-rectangle banner.
  void Show() override;
  // Hides the banner, then the dialog.
  void Hide() override;

  void Awake() override;
  void Start() override;

  static void Reflect(engine::TypeBuilder<PopupMessage>& t);

 private:
  void Press(const Action& action);
};

}  // namespace game
