/*
 * Shows the time-up dialog together with its banner, moves the panel to make room, and passes the
 * two buttons on to the actions given to Show.
 */
#include "ui/ingame/UITimesup.h"

#include "engine/core/Serialize.h"
#include "ui/common/UiLinks.h"

namespace game {

void UITimesup::Show(std::function<void()> onAds, std::function<void()> onClose) {
  MyPopup::Show();
  onClickAds = std::move(onAds);
  onClickClose = std::move(onClose);
  // Copies a local position, so the marker and the panel need the same parent space to line up. If
  // either is unset, the panel stays where it is.
  if (m_RectTransformMainPopup && m_RectTransformPopup_PosShowMRECBanner)
    m_RectTransformMainPopup->SetLocalPosition(m_RectTransformPopup_PosShowMRECBanner->localPosition());
  UiLinks::ShowAd_MRECBanner();
}

void UITimesup::OnClickAds() {
  if (onClickAds) onClickAds();
}

void UITimesup::OnClickClose() {
  Hide();
  if (onClickClose) onClickClose();
}

// The banner goes with the dialog on each close, whether by the close button or by the caller.
void UITimesup::Hide() {
  MyPopup::Hide();
  UiLinks::HideAd_MRECBanner();
}

void UITimesup::Reflect(engine::TypeBuilder<UITimesup>& t) {
  t.Field("btnAddTime", &UITimesup::btnAddTime)
      .Field("m_RectTransformMainPopup", &UITimesup::m_RectTransformMainPopup)
      .Field("m_RectTransformPopup_PosShowMRECBanner", &UITimesup::m_RectTransformPopup_PosShowMRECBanner)
      .Field("m_RectTransformPopup_PosNormal", &UITimesup::m_RectTransformPopup_PosNormal)
      .Method("OnClickAds", &UITimesup::OnClickAds)
      .Method("OnClickClose", &UITimesup::OnClickClose);
}

ENGINE_REGISTER(UITimesup)

}  // namespace game
