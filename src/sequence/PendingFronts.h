#pragma once
// Calls of the level engine into services that are not part of this build
// yet: the sound manager and its cues, the haptics manager, the ads front's
// interstitial and banner requests and the win screen. Each call writes one
// error line "<call>: not built yet" through the game's log front and does
// nothing else; a query answers "no". They are the only places to connect
// when those services arrive.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class Sprite;
}  // namespace engine

namespace game::pending {

// Sound playback: one-shots at volume 1, one loop per clip, the shared cues.
void SoundManager_PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
void SoundManager_PlayLoop(const std::shared_ptr<engine::AudioClip>& clip);
void SoundManager_StopLoop(const std::shared_ptr<engine::AudioClip>& clip);
void SoundConfig_PlaySoundPickItem();
void SoundConfig_PlaySoundDropItem();
void SoundConfig_PlaySoundCompleteTask();
void SoundConfig_PlaySoundVictory();
void SoundConfig_StopAllMusic();

// Haptics: a single pulse, and a repeating weak pulse while an item is held.
void MyDeviceVibrationManager_DoVibration(bool strong);
void MyDeviceVibrationManager_StartVibration(float period, float duration);
void MyDeviceVibrationManager_StopVibration();

// The ads front.
bool KravelAdsManager_IsInterstitialReady();
void KravelAdsManager_ShowAd_Interstitial(const std::string& placement, bool showAdBreakPopup);
void KravelAdsManager_ShowAd_MRECBanner();

// The win screen.
void UIGameWin_ResetData();
void UIGameWin_SetScore(int score, const std::vector<std::shared_ptr<engine::Sprite>>& sprites,
                        const std::vector<std::string>& names);
void UIGameWin_Show();

}  // namespace game::pending
