#pragma once
// The out-of-hearts dialog of the game scene: continue by a rewarded video
// (the advertisement button) or give up (close); the game scene supplies both
// actions. While it is open the medium-rectangle banner shows.
#include <functional>

#include "engine/ui/Selectable.h"
#include "ui/popup/MyPopup.h"
#include "engine/ui/Button.h"

namespace game {

class UILifeup : public MyPopup {
  ENGINE_OBJECT(UILifeup, MyPopup)
 public:
  engine::Ref<engine::Button> btnReviveHeart;
  std::function<void()> onClickAds, onClickClose;

  void Show(std::function<void()> onAds, std::function<void()> onClose);
  // The ad action; the popup stays open (the caller closes it on success).
  void OnClickAds();
  // Hides, then runs the close action.
  void OnClickClose();
  void Hide() override;

  static void Reflect(engine::TypeBuilder<UILifeup>& t);

 private:
  using MyPopup::Show;
};

}  // namespace game
