#pragma once
// The four settings toggles (sound, music, vibration, visual effects): each
// change is saved at once and shown by the toggle's on and off images.
#include "engine/core/Script.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace game {

class PanelSetting : public engine::Script {
  ENGINE_OBJECT(PanelSetting, engine::Script)
 public:
  engine::Ref<engine::Toggle> m_ToggleSound, m_ToggleMusic, m_ToggleVibrate, m_ToggleVFX;
  engine::Ref<engine::Image> m_ImgSoundOff, m_ImgSoundOn, m_ImgMusicOff, m_ImgMusicOn, m_ImgVibrateOff,
      m_ImgVibrateOn, m_ImgVFXOff;

  void Awake() override;
  void OnEnable() override { UpdateUI(); }
  void Start() override { UpdateUI(); }
  // The toggles take the stored settings, and the off images follow them.
  void UpdateUI();
  void Sound_Off() {}

  static void Reflect(engine::TypeBuilder<PanelSetting>& t);
};

}  // namespace game
