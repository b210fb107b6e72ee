/*
 * Connects the toggles with the stored settings in both directions. Awake attaches the listeners
 * that save a change and switch the images; UpdateUI, run on enable and at start, loads the stored
 * values back into the toggles.
 */
#include "ui/setting/PanelSetting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "foundation/application/GameSetting.h"
#include "ui/common/UiLinks.h"
#include "engine/ui/Image.h"

namespace game {

namespace {
// Images are optional: an empty reference is skipped.
void Show(const engine::Ref<engine::Image>& img, bool on) {
  if (img) img->gameObject()->SetActive(on);
}
}  // namespace

void PanelSetting::Awake() {
  // The listeners share this Ref. If the panel is gone when a toggle changes, the setting is still
  // saved and only the image updates are skipped.
  engine::Ref<PanelSetting> self = this;
  if (m_ToggleSound) m_ToggleSound->onValueChanged.Add([self](bool on) {
      // Saving comes first, so the stored value is already the new one when UpdateSoundMusicSetup
      // runs below.
      if (auto* s = GameSetting::getInstance()) s->SaveSetting_Sound(on);
      if (self) {
        Show(self->m_ImgSoundOff, !on);
        Show(self->m_ImgSoundOn, on);
      }
      UiLinks::UpdateSoundMusicSetup();
    });
  if (m_ToggleMusic) m_ToggleMusic->onValueChanged.Add([self](bool on) {
      if (auto* s = GameSetting::getInstance()) s->SaveSetting_Music(on);
      if (self) {
        Show(self->m_ImgMusicOff, !on);
        Show(self->m_ImgMusicOn, on);
      }
      UiLinks::UpdateSoundMusicSetup();
    });
  // Vibration has no part in the sound and music setup, so this listener ends after the images.
  if (m_ToggleVibrate) m_ToggleVibrate->onValueChanged.Add([self](bool on) {
      if (auto* s = GameSetting::getInstance()) s->SaveSetting_Vibration(on);
      if (self) {
        Show(self->m_ImgVibrateOff, !on);
        Show(self->m_ImgVibrateOn, on);
      }
    });
  // Visual effects have an off image only.
  if (m_ToggleVFX) m_ToggleVFX->onValueChanged.Add([self](bool on) {
      if (auto* s = GameSetting::getInstance()) s->SaveSetting_VFX(on);
      if (self) Show(self->m_ImgVFXOff, !on);
    });
}

void PanelSetting::UpdateUI() {
  auto* s = GameSetting::getInstance();
  // Without settings the toggles and images keep their present state.
  if (!s) return;
  if (m_ToggleSound) m_ToggleSound->SetIsOn(s->SOUND);
  if (m_ToggleMusic) m_ToggleMusic->SetIsOn(s->MUSIC);
  if (m_ToggleVibrate) m_ToggleVibrate->SetIsOn(s->VIBRATION);
  if (m_ToggleVFX) m_ToggleVFX->SetIsOn(s->VFX);
  // The off images are set from the toggles after those took the stored values: a stored SOUND of
  // false leaves the toggle off and shows m_ImgSoundOff.
  if (m_ToggleSound) Show(m_ImgSoundOff, !m_ToggleSound->isOn);
  if (m_ToggleMusic) Show(m_ImgMusicOff, !m_ToggleMusic->isOn);
  if (m_ToggleVibrate) Show(m_ImgVibrateOff, !m_ToggleVibrate->isOn);
  if (m_ToggleVFX) Show(m_ImgVFXOff, !m_ToggleVFX->isOn);
}

void PanelSetting::Reflect(engine::TypeBuilder<PanelSetting>& t) {
  t.Field("m_ToggleSound", &PanelSetting::m_ToggleSound)
      .Field("m_ToggleMusic", &PanelSetting::m_ToggleMusic)
      .Field("m_ToggleVibrate", &PanelSetting::m_ToggleVibrate)
      .Field("m_ToggleVFX", &PanelSetting::m_ToggleVFX)
      .Field("m_ImgSoundOff", &PanelSetting::m_ImgSoundOff)
      .Field("m_ImgSoundOn", &PanelSetting::m_ImgSoundOn)
      .Field("m_ImgMusicOff", &PanelSetting::m_ImgMusicOff)
      .Field("m_ImgMusicOn", &PanelSetting::m_ImgMusicOn)
      .Field("m_ImgVibrateOff", &PanelSetting::m_ImgVibrateOff)
      .Field("m_ImgVibrateOn", &PanelSetting::m_ImgVibrateOn)
      .Field("m_ImgVFXOff", &PanelSetting::m_ImgVFXOff)
      .Method("UpdateUI", &PanelSetting::UpdateUI)
      .Method("Sound_Off", &PanelSetting::Sound_Off);
}

ENGINE_REGISTER(PanelSetting)

}  // namespace game
