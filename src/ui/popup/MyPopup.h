#pragma once
// The animated dialog base: the panel pops in by scale while the dim
// background fades in; hiding reverses it. Animations run in real time, so
// popups animate while the game is paused.
#include "engine/core/Script.h"
#include "engine/ui/Image.h"

namespace game {

// The dim background of a dialog. m_ColorBG is the colour every MyPopup
// background fades to.
class PopupBG : public engine::Script {
  ENGINE_OBJECT(PopupBG, engine::Script)
 public:
  static inline engine::Color m_ColorBG{0, 0, 0, 150.f / 255.f};
  engine::Ref<engine::Image> m_ImgBG;

  // Template preparation: names the object "PopupBG", takes the image on it
  // when m_ImgBG is empty and gives it the dim colour. The packaged templates
  // are prepared already; nothing calls this while the game runs.
  void Validate();

  static void Reflect(engine::TypeBuilder<PopupBG>& t);
};

class MyPopup : public engine::Script {
  ENGINE_OBJECT(MyPopup, engine::Script)
 public:
  engine::Ref<engine::Image> popup;    // the panel scaled in and out
  engine::Ref<engine::Image> popupBG;  // the full-screen dim background
  bool m_AutoDestroy = false;          // destroy the object once hidden

  // Kills a running show or hide of this popup, then pops the panel in from
  // scale 0 and fades the background in.
  virtual void Show();
  // Kills a running show (so a popup closed while it pops in still ends
  // hidden), then pops the panel out and fades the background out.
  virtual void Hide();
  // The end of the hide: background off, panel at scale 0, and the object
  // destroyed with m_AutoDestroy. The object itself stays active.
  virtual void OnAnimHideSuccess();

  // Open from Show until the next Hide.
  bool IsShowing() const { return m_IsShowing; }

  // Gives every active button below the object a click sound, unless it has
  // one (runs when the popup starts).
  void AddSoundClickForButtons();
  void Start() override;

  static void Reflect(engine::TypeBuilder<MyPopup>& t);

 private:
  bool m_IsShowing = false;
};

}  // namespace game
