#pragma once
// The animated dialog base: the panel pops in by scale while the dim
// background fades in; hiding reverses it. Animations run in real time, so
// popups animate while the game is paused.
#include "engine/core/Script.h"
#include "engine/ui/Image.h"

namespace game {

// The dim colour behind every dialog.
class PopupBG {
 public:
  static inline engine::Color m_ColorBG{0, 0, 0, 150.f / 255.f};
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
  virtual void Hide();
  // The end of the hide: background off, panel at scale 0, and the object
  // destroyed with m_AutoDestroy. The object itself stays active.
  virtual void OnAnimHideSuccess();

  static void Reflect(engine::TypeBuilder<MyPopup>& t);
};

}  // namespace game
