/*
 * Ties the medium-rectangle banner to the dialog's showing and hiding, and passes its two buttons
 * on to the actions given to Show.
 */
#include "ui/ingame/UILifeup.h"

#include "engine/core/Serialize.h"
#include "ui/common/UiLinks.h"

namespace game {

void UILifeup::Show(std::function<void()> onAds, std::function<void()> onClose) {
  MyPopup::Show();
  onClickAds = std::move(onAds);
  onClickClose = std::move(onClose);
  UiLinks::ShowAd_MRECBanner();
}

void UILifeup::OnClickAds() {
  if (onClickAds) onClickAds();
}

void UILifeup::OnClickClose() {
  Hide();
  if (onClickClose) onClickClose();
}

// Overridden so that a close by the caller, as after a successful video, also removes the banner.
void UILifeup::Hide() {
  MyPopup::Hide();
  UiLinks::HideAd_MRECBanner();
}

void UILifeup::Reflect(engine::TypeBuilder<UILifeup>& t) {
  t.Field("btnReviveHeart", &UILifeup::btnReviveHeart)
      .Method("OnClickAds", &UILifeup::OnClickAds)
      .Method("OnClickClose", &UILifeup::OnClickClose);
}

ENGINE_REGISTER(UILifeup)

}  // namespace game
