/*
 * Fills and opens one shared message box, and routes button clicks and the back key to the actions
 * given for it. The static show calls find or make the instance and pass on to ShowWithMsg or
 * ShowWith2Btns, which set the message, the visible buttons, their actions and the back mapping
 * before opening the dialog. A click or a back press then ends in Press, which runs the stored
 * action and closes the box unless disableHide is set. There is no queue: a new call replaces the
 * content of the box on screen.
 */
#include "ui/common/PopupMessage.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "ui/common/UiLinks.h"
#include "ui/common/UiText.h"
#include "ui/popup/OnBackPressListener.h"
#include "engine/ui/Button.h"

namespace game {

ENGINE_ENUM(PopupMessage::ButtonPosition, {PopupMessage::ButtonPosition::None, "None"},
            {PopupMessage::ButtonPosition::Left, "Left"}, {PopupMessage::ButtonPosition::Right, "Right"},
            {PopupMessage::ButtonPosition::Middle, "Middle"})

namespace {
void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}
void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
  if (button) button->gameObject()->SetActive(shown);
}
}  // namespace

PopupMessage* PopupMessage::getInstance() {
  if (instance) return instance.get();
  // A box already placed in a scene is adopted at once. Should its Awake run only later, it finds
  // itself in instance and is not taken for a duplicate.
  if (auto* found = engine::World::Current().FindObjectOfType<PopupMessage>(true)) {
    instance = found;
    return found;
  }
  auto prefab = engine::Resources::Load<engine::Prefab>(PATH);
  engine::GameObject* go = prefab ? engine::Instantiate(prefab) : nullptr;
  // The copy registers itself in Awake; if instance is still empty, the template gave no usable
  // PopupMessage.
  if (!go || !instance) {
    engine::Debug::LogError(std::string("PopupMessage: the template \"") + PATH +
                            "\" could not be instantiated with a PopupMessage");
    if (go) engine::Object::Destroy(go);
    return nullptr;
  }
  return instance.get();
}

void PopupMessage::Show(const std::string& msg, const std::string& title, const std::string& lbMiddle,
                        Action onClickMiddle, bool disableHide) {
  // The banner stays off for this box, because ShowWithMsg opens it through MyPopup::Show and not
  // through the override that shows the banner.
  UiLinks::HideAd_MRECBanner();
  if (auto* p = getInstance()) p->ShowWithMsg(msg, title, lbMiddle, std::move(onClickMiddle), disableHide);
}

void PopupMessage::Show2Btns(const std::string& msg, const std::string& title, const std::string& lbLeft,
                             Action onClickLeft, const std::string& lbRight, Action onClickRight,
                             ButtonPosition backPressPosition, bool disableHide) {
  auto* p = getInstance();
  if (!p) return;
  p->ShowWith2Btns(msg, lbLeft, std::move(onClickLeft), lbRight, std::move(onClickRight), backPressPosition,
                   disableHide);
  // ShowWith2Btns does not touch the title, so it is set here. Unlike in ShowWithMsg, the text is
  // not upper-cased.
  SetLabel(p->m_LbTitle, title);
}

void PopupMessage::Show2Btns(const std::string& msg, const std::string& lbLeft, Action onClickLeft,
                             const std::string& lbRight, Action onClickRight, ButtonPosition backPressPosition,
                             bool disableHide) {
  if (auto* p = getInstance())
    p->ShowWith2Btns(msg, lbLeft, std::move(onClickLeft), lbRight, std::move(onClickRight), backPressPosition,
                     disableHide);
}

void PopupMessage::HidePopup() {
  if (instance) instance->Hide();
}

void PopupMessage::ShowNoInternet() {
  Show(UiText::GetLocalizeString("require_internet", "Please connect your device to internet and try again.",
                                 LanguageCategory::Default),
       UiText::GetLocalizeString("require_internet_title", "No internet connection!", LanguageCategory::Default), "OK",
       nullptr, false);
}

// With disableHide true a press leaves the box open, so the actions or their owner have to call
// HidePopup when they are done. The back key counts as Cancel.
void PopupMessage::ShowNoInternetWithRetry(Action retryAction, Action cancelAction) {
  Show2Btns(UiText::GetLocalizeString("require_internet", "Please connect your device to internet and try again.",
                                      LanguageCategory::Default),
            UiText::GetLocalizeString("require_internet_title", "No internet connection!", LanguageCategory::Default),
            UiText::ToUpper(UiText::GetLocalizeString("retry", "Retry", LanguageCategory::Default)),
            std::move(retryAction),
            UiText::ToUpper(UiText::GetLocalizeString("cancel", "Cancel", LanguageCategory::Default)),
            std::move(cancelAction), ButtonPosition::Right, true);
}

void PopupMessage::ShowQuitGame() {
  // Seven arguments select the form without a title. The null left action makes Cancel a plain
  // close, and the back key is mapped to it, so a back press does not quit the game.
  Show2Btns(UiText::GetLocalizeString("exit_game_msg", "Do you want to exit?", LanguageCategory::Common),
            UiText::GetLocalizeString("exit_cancel", "Cancel", LanguageCategory::Common), nullptr,
            UiText::GetLocalizeString("exit_now", "Exit Now", LanguageCategory::Common),
            [] { engine::Application::Quit(); }, ButtonPosition::Left, false);
}

void PopupMessage::ShowWithMsg(const std::string& msg, const std::string& title, const std::string& lbMiddle,
                               Action onClickMiddle, bool hideDisabled) {
  SetLabel(m_LbMsg, msg);
  SetShown(m_BtnLeft, false);
  SetShown(m_BtnRight, false);
  SetShown(m_BtnMiddle, true);
  SetLabel(m_LbMiddle, lbMiddle);
  m_OnClickMiddle = std::move(onClickMiddle);
  if (m_LbTitle) {
    // An empty title switches the label off; the next one-button box with a title switches it on
    // again.
    m_LbTitle->gameObject()->SetActive(!title.empty());
    m_LbTitle->text = UiText::ToUpper(title);
  }
  disableHide = hideDisabled;
  // A box that its button may not close ignores the back key as well; otherwise back acts as the
  // middle button, action included.
  m_BackPressPosition = hideDisabled ? ButtonPosition::None : ButtonPosition::Middle;
  MyPopup::Show();
}

void PopupMessage::ShowWith2Btns(const std::string& msg, const std::string& lbLeft, Action onClickLeft,
                                 const std::string& lbRight, Action onClickRight, ButtonPosition backPressPosition,
                                 bool hideDisabled) {
  SetLabel(m_LbMsg, msg);
  SetShown(m_BtnLeft, true);
  SetShown(m_BtnRight, true);
  SetLabel(m_LbLeft, lbLeft);
  SetLabel(m_LbRight, lbRight);
  m_OnClickLeft = std::move(onClickLeft);
  m_OnClickRight = std::move(onClickRight);
  SetShown(m_BtnMiddle, false);
  m_OnClickMiddle = nullptr;
  disableHide = hideDisabled;
  // Taken as given, even with hideDisabled: mapped to Right, the back key runs the right action
  // and the box stays open.
  m_BackPressPosition = backPressPosition;
  MyPopup::Show();
}

void PopupMessage::Press(const Action& action) {
  // An empty action is allowed; the press then does no more than close the box.
  if (action) {
    Action copy = action;  // the action may show another box and replace itself
    copy();
  }
  if (!disableHide) HidePopup();
}

void PopupMessage::OnClickLeft() { Press(m_OnClickLeft); }
void PopupMessage::OnClickRight() { Press(m_OnClickRight); }
void PopupMessage::OnClickMiddle() { Press(m_OnClickMiddle); }

void PopupMessage::OnBackPress() {
  switch (m_BackPressPosition) {
    case ButtonPosition::Left: OnClickLeft(); break;
    case ButtonPosition::Right: OnClickRight(); break;
    case ButtonPosition::Middle: OnClickMiddle(); break;
    case ButtonPosition::None: break;
  }
}

void PopupMessage::Show() {
  MyPopup::Show();
  UiLinks::ShowAd_MRECBanner();
}

void PopupMessage::Hide() {
  // The static HidePopup reaches this override through the virtual call, so it takes the banner
  // down too.
  UiLinks::HideAd_MRECBanner();
  MyPopup::Hide();
}

void PopupMessage::Awake() {
  // A second copy, for example from a scene loaded later, removes itself and leaves the first one
  // registered.
  if (instance && instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
  gameObject()->SetName("PopupMessage");
  engine::Ref<PopupMessage> self = this;
  // The listener tests a Ref, so a back press that comes after the box was destroyed does nothing.
  OnBackPressListener::AddListenerForObject(gameObject(), [self] {
    if (self) self->OnBackPress();
  });
}

void PopupMessage::Start() {
  MyPopup::Start();
  engine::Ref<PopupMessage> self = this;
  auto bind = [&self](const engine::Ref<engine::Button>& b, void (PopupMessage::*fn)()) {
    // The listener takes its own copy of self, since the reference held by bind ends with Start
    // while the listener lives on.
    if (b) b->onClick.AddListener([self, fn] {
        if (self) (self.get()->*fn)();
      });
  };
  bind(m_BtnLeft, &PopupMessage::OnClickLeft);
  bind(m_BtnRight, &PopupMessage::OnClickRight);
  bind(m_BtnMiddle, &PopupMessage::OnClickMiddle);
}

void PopupMessage::Reflect(engine::TypeBuilder<PopupMessage>& t) {
  // The click actions are not in this list; the calls that fill the box set them at run time.
  t.Field("m_LbMsg", &PopupMessage::m_LbMsg)
      .Field("m_LbTitle", &PopupMessage::m_LbTitle)
      .Field("m_BtnLeft", &PopupMessage::m_BtnLeft)
      .Field("m_BtnRight", &PopupMessage::m_BtnRight)
      .Field("m_BtnMiddle", &PopupMessage::m_BtnMiddle)
      .Field("m_LbLeft", &PopupMessage::m_LbLeft)
      .Field("m_LbRight", &PopupMessage::m_LbRight)
      .Field("m_LbMiddle", &PopupMessage::m_LbMiddle)
      .Field("disableHide", &PopupMessage::disableHide)
      .Field("m_BackPressPosition", &PopupMessage::m_BackPressPosition);
}

ENGINE_REGISTER(PopupMessage)

}  // namespace game
