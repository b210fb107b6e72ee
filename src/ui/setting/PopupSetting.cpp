/*
 * Runs two settings dialogs, the second of which also pauses the sounds while it is open. Both
 * keep a pair of callbacks, show the banner on opening and hide it on closing. The button handlers
 * close the dialog through its own Hide, so the banner, the sounds and the hide callback are dealt
 * with on each of those paths.
 */
#include "ui/setting/PopupSetting.h"

#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "ui/common/UiLinks.h"
#include "ui/setting/PopupLanguage.h"

namespace game {

namespace {
// Skips through the game scene and closes `popup` on the result, whatever it is.
template <typename P>
void SkipLevel(P* popup, const char* placement) {
  auto* scene = GameSceneLink::Current();
  // Outside the game scene the popup stays open and only a warning is logged.
  if (!scene) {
    engine::Debug::LogWarning(std::string(placement) + ": no level to skip outside the game scene");
    return;
  }
  // The result may come after the popup is destroyed, so the callback holds a Ref and tests it.
  engine::Ref<P> self = popup;
  scene->OnSkipLevelByAdClick(placement, [self](bool) {
    if (self) self->Hide();
  });
}
}  // namespace

void PopupSetting::Show(std::function<void()> onShow, std::function<void()> onHide) {
  // Both callbacks stay stored after a hide: a later Show without arguments runs the same pair,
  // and passing empty functions clears them.
  m_OnShow = std::move(onShow);
  m_OnHide = std::move(onHide);
  Show();
}

void PopupSetting::Show() {
  SingletonPopup::Show();
  if (m_OnShow) m_OnShow();
  UiLinks::ShowAd_MRECBanner();
  // The panel moves to the banner layout only when both transforms are assigned. Local positions
  // are copied, so the two need the same parent space to line up.
  if (m_RectTransformMainPopup && m_RectTransformPopup_PosShowMRECBanner)
    m_RectTransformMainPopup->SetLocalPosition(m_RectTransformPopup_PosShowMRECBanner->localPosition());
}

void PopupSetting::Hide() {
  UiLinks::HideAd_MRECBanner();
  UiLinks::PlaySound(UiSound::Close);
  SingletonPopup::Hide();
  // Runs last, when the popup is already inactive.
  if (m_OnHide) m_OnHide();
}

void PopupSetting::OnClickHome() {
  // Closing first lets the hide callback run before the scene load is requested.
  Hide();
  UiLinks::LoadScene(SCENE_HOME, true, true, "");
}

void PopupSetting::OnClickSkipLevel() { SkipLevel(this, "PopupSetting"); }

void PopupSetting::OnClickChooseLanguage() {
  // The banner makes way for the language list, whose Hide shows it again. This popup stays open
  // meanwhile.
  UiLinks::HideAd_MRECBanner();
  if (auto* language = PopupLanguage::getInstance()) language->Show();
}

void PopupSetting::Reflect(engine::TypeBuilder<PopupSetting>& t) {
  t.Field("m_PanelSetting", &PopupSetting::m_PanelSetting)
      .Field("m_RectTransformMainPopup", &PopupSetting::m_RectTransformMainPopup)
      .Field("m_RectTransformPopup_PosShowMRECBanner", &PopupSetting::m_RectTransformPopup_PosShowMRECBanner)
      .Field("m_RectTransformPopup_PosNormal", &PopupSetting::m_RectTransformPopup_PosNormal)
      .Method("OnClickHome", &PopupSetting::OnClickHome)
      .Method("OnClickSkipLevel", &PopupSetting::OnClickSkipLevel)
      .Method("OnClickResumeGame", &PopupSetting::OnClickResumeGame)
      .Method("OnClickClose", &PopupSetting::OnClickClose)
      .Method("OnClickChooseLanguage", &PopupSetting::OnClickChooseLanguage);
}

void PopupSettingIngame::Show(std::function<void()> onShow, std::function<void()> onHide) {
  m_OnShow = std::move(onShow);
  m_OnHide = std::move(onHide);
  Show();
}

void PopupSettingIngame::Show() {
  SingletonPopup::Show();
  if (m_OnShow) m_OnShow();
  // The show callback has already run when the sounds are paused.
  UiLinks::PauseSounds();
  UiLinks::ShowAd_MRECBanner();
}

void PopupSettingIngame::Hide() {
  UiLinks::HideAd_MRECBanner();
  // Undoes the pause made in Show, before the hide callback runs.
  UiLinks::UnpauseSounds();
  SingletonPopup::Hide();
  if (m_OnHide) m_OnHide();
}

void PopupSettingIngame::OnClickHome() {
  UiLinks::PlaySound(UiSound::MusicHome);
  Hide();
  UiLinks::LoadScene(PopupSetting::SCENE_HOME, true, true, "");
}

void PopupSettingIngame::OnClickSkipLevel() { SkipLevel(this, "PopupSettingIngame"); }

void PopupSettingIngame::OnClickResumeGame() {
  // The game resumes before the hide callback runs; with no game scene the button just closes the
  // popup.
  if (auto* scene = GameSceneLink::Current()) scene->DoResumeGame();
  Hide();
}

void PopupSettingIngame::OnClickReplay() {
  // The restart is requested before closing, so the hide callback runs after it.
  if (auto* scene = GameSceneLink::Current()) scene->OnClickRestart();
  Hide();
}

void PopupSettingIngame::Reflect(engine::TypeBuilder<PopupSettingIngame>& t) {
  t.Field("m_PanelSetting", &PopupSettingIngame::m_PanelSetting)
      .Method("OnClickHome", &PopupSettingIngame::OnClickHome)
      .Method("OnClickSkipLevel", &PopupSettingIngame::OnClickSkipLevel)
      .Method("OnClickResumeGame", &PopupSettingIngame::OnClickResumeGame)
      .Method("OnClickReplay", &PopupSettingIngame::OnClickReplay);
}

ENGINE_REGISTER(PopupSetting)
ENGINE_REGISTER(PopupSettingIngame)

}  // namespace game
