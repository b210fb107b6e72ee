/*
 * Logs an error for each service call and returns at once, so callers carry on as if the call had
 * been carried out. The functions all pass their dotted call name to one helper, ignore their
 * arguments and keep no state, so they can be called in any order. Connecting a service means
 * replacing the body behind an unchanged signature.
 */
#include "sequence/PendingFronts.h"

#include "foundation/utils/SimpleLog.h"

namespace game::pending {

namespace {
void NotBuilt(const char* call) { SimpleLog::LogError(std::string(call) + ": not built yet"); }
}  // namespace

// The clip is never touched, so a null one makes no difference here.
void SoundManager_PlaySound(const std::shared_ptr<engine::AudioClip>&) { NotBuilt("SoundManager.PlaySound"); }
void SoundManager_PlayLoop(const std::shared_ptr<engine::AudioClip>&) { NotBuilt("SoundManager.PlayLoop"); }
void SoundManager_StopLoop(const std::shared_ptr<engine::AudioClip>&) { NotBuilt("SoundManager.StopLoop"); }
void SoundConfig_PlaySoundPickItem() { NotBuilt("SoundConfig.PlaySoundPickItem"); }
void SoundConfig_PlaySoundDropItem() { NotBuilt("SoundConfig.PlaySoundDropItem"); }
void SoundConfig_PlaySoundCompleteTask() { NotBuilt("SoundConfig.PlaySoundCompleteTask"); }
void SoundConfig_PlaySoundVictory() { NotBuilt("SoundConfig.PlaySoundVictory"); }
void SoundConfig_StopAllMusic() { NotBuilt("SoundConfig.StopAllMusic"); }

void MyDeviceVibrationManager_DoVibration(bool) { NotBuilt("MyDeviceVibrationManager.DoVibration"); }
void MyDeviceVibrationManager_StartVibration(float, float) { NotBuilt("MyDeviceVibrationManager.StartVibration"); }
void MyDeviceVibrationManager_StopVibration() { NotBuilt("MyDeviceVibrationManager.StopVibration"); }

// The only call with a result: false tells a caller that asks first that there is no interstitial
// to show.
bool KravelAdsManager_IsInterstitialReady() {
  NotBuilt("KravelAdsManager.IsInterstitialReady");
  return false;
}
void KravelAdsManager_ShowAd_Interstitial(const std::string&, bool) { NotBuilt("KravelAdsManager.ShowAd_Interstitial"); }
void KravelAdsManager_ShowAd_MRECBanner() { NotBuilt("KravelAdsManager.ShowAd_MRECBanner"); }

void UIGameWin_ResetData() { NotBuilt("UIGameWin.ResetData"); }
void UIGameWin_SetScore(int, const std::vector<std::shared_ptr<engine::Sprite>>&, const std::vector<std::string>&) {
  NotBuilt("UIGameWin.SetScore");
}
// Nothing opens and no completion is signalled, so a caller must not wait for the screen to close.
void UIGameWin_Show() { NotBuilt("UIGameWin.Show"); }

}  // namespace game::pending
