/*
 * Opens the settings popup when the header's button is clicked, doing nothing if no popup can be
 * obtained, and exposes the click handler and icon transforms to the engine's reflection.
 */
#include "ui/setting/UIHeader.h"

#include "engine/core/Serialize.h"
#include "ui/setting/PopupSetting.h"

namespace game {

void UIHeader::OnClickSetting() {
  if (auto* setting = PopupSetting::getInstance()) setting->Show();
}

void UIHeader::Reflect(engine::TypeBuilder<UIHeader>& t) {
  t.Field("m_TransformGold", &UIHeader::m_TransformGold)
      .Field("m_TransformRuby", &UIHeader::m_TransformRuby)
      .Method("OnClickSetting", &UIHeader::OnClickSetting)
      .Method("Show", &UIHeader::Show)
      .Method("Hide", &UIHeader::Hide);
}

ENGINE_REGISTER(UIHeader)

}  // namespace game
