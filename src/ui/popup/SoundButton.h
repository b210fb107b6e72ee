#pragma once
// A button's click sound: Tab plays the tab cue, Click and TabIngame the
// click cue (which also gives a weak haptic pulse).
#include "engine/core/Script.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Button.h"

namespace game {

enum class ButtonSoundType { Click = 0, Tab = 1, TabIngame = 2 };

class SoundButton : public engine::Script {
  ENGINE_OBJECT(SoundButton, engine::Script)
 public:
  engine::Ref<engine::Button> m_Btn;
  ButtonSoundType m_ButtonSoundType = ButtonSoundType::Click;

  // Takes the button on its object and listens to its clicks.
  void Awake() override;
  void OnClick();

  static void Reflect(engine::TypeBuilder<SoundButton>& t);
};

}  // namespace game
