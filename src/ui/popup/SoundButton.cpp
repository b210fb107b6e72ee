/*
 * Subscribes to the button on the same object in Awake and turns each click into a sound chosen by
 * the button's type.
 */
#include "ui/popup/SoundButton.h"

#include "engine/core/Serialize.h"
#include "ui/common/UiLinks.h"
#include "engine/ui/Button.h"

namespace game {

void SoundButton::Awake() {
  m_Btn = GetComponent<engine::Button>();
  if (!m_Btn) return;
  // The listener holds a Ref and tests it, so a click that arrives after this component is
  // destroyed does nothing.
  engine::Ref<SoundButton> self = this;
  m_Btn->onClick.AddListener([self] {
    if (self) self->OnClick();
  });
}

void SoundButton::OnClick() {
  UiLinks::PlaySound(m_ButtonSoundType == ButtonSoundType::Tab ? UiSound::Popup : UiSound::Click);
}

ENGINE_ENUM(ButtonSoundType, {ButtonSoundType::Click, "Click"}, {ButtonSoundType::Tab, "Tab"},
            {ButtonSoundType::TabIngame, "TabIngame"})

void SoundButton::Reflect(engine::TypeBuilder<SoundButton>& t) {
  t.Field("m_ButtonSoundType", &SoundButton::m_ButtonSoundType);
}

ENGINE_REGISTER(SoundButton)

}  // namespace game
