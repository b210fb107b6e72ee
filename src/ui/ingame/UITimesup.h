#pragma once
// The time-up dialog of the game scene (also the clock's offer during a
// level): more time by a rewarded video or give up; the game scene supplies
// both actions. While it is open the medium-rectangle banner shows, and the
// panel sits above it.
#include <functional>

#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "ui/popup/MyPopup.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"

namespace game {

class UITimesup : public MyPopup {
  ENGINE_OBJECT(UITimesup, MyPopup)
 public:
  engine::Ref<engine::Button> btnAddTime;  // its object's name is the clock offer's ad placement
  std::function<void()> onClickAds, onClickClose;
  engine::Ref<engine::RectTransform> m_RectTransformMainPopup;
  engine::Ref<engine::RectTransform> m_RectTransformPopup_PosShowMRECBanner;  // the panel's place above the banner
  engine::Ref<engine::RectTransform> m_RectTransformPopup_PosNormal;

  // Also moves the panel above the banner.
  void Show(std::function<void()> onAds, std::function<void()> onClose);
  void OnClickAds();
  void OnClickClose();
  void Hide() override;

  static void Reflect(engine::TypeBuilder<UITimesup>& t);

 private:
  using MyPopup::Show;
};

}  // namespace game
