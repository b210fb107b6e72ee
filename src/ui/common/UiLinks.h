#pragma once
// What the interface asks of parts of the game outside its own layer.
// - The game and home scenes are built above the interface: their
//   controllers register themselves as GameSceneLink and HomeSceneLink while
//   they live.
// - The ads front's rewarded video and medium-rectangle banner
//   (KravelAdsManager), the sound cues (SoundConfig, SoundManager) and the
//   scene loader (MySceneManager) are reached through the hooks of UiLinks,
//   which RegisterUiTypes connects to them; tests put stand-ins there.
// An unset hook is reported once per name with an error line and does
// nothing; a rewarded request then answers false at once.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace game {

// The interface's sound cues (the sound configuration's click, tab, close
// and coin-collect sounds and the home music).
enum class UiSound { Click, Popup, Close, MusicHome, CoinCollect };

class UiLinks {
 public:
  using RewardAction = std::function<void(bool)>;
  // KravelAdsManager::ShowAd_RewardedVideo(item id, item type, placement, reward).
  static inline std::function<void(const std::string&, const std::string&, const std::string&, RewardAction)>
      rewardedVideo;
  static inline std::function<void()> showMRECBanner, hideMRECBanner;
  // SoundConfig's cues; SoundManager's PauseSetting, UnPauseSetting and
  // UpdateSoundMusicSetup.
  static inline std::function<void(UiSound)> playSound;
  static inline std::function<void()> pauseSounds, unpauseSounds, updateSoundMusicSetup;
  // MySceneManager::LoadScene(scene, show loading, show interstitial, interstitial placement).
  static inline std::function<void(const std::string&, bool, bool, const std::string&)> loadScene;

  static void ShowAd_RewardedVideo(const std::string& itemId, const std::string& itemType, const std::string& placement,
                                   RewardAction reward);
  static void ShowAd_MRECBanner();
  static void HideAd_MRECBanner();
  static void PlaySound(UiSound cue);
  static void PauseSounds();
  static void UnpauseSounds();
  static void UpdateSoundMusicSetup();
  static void LoadScene(const std::string& scene, bool showLoading, bool showInter, const std::string& interName);

  // Clears every hook and the names already reported (tests).
  static void Reset();
};

// The game scene's controller, as popups use it.
class GameSceneLink {
 public:
  virtual ~GameSceneLink() = default;
  // The time scale the game scene restores when the application regains focus.
  virtual void SetCurrentTimeScale(float scale) = 0;
  virtual void DoPauseGame() = 0;
  // Time scale 1, input blocker hidden, medium-rectangle banner hidden.
  virtual void DoResumeGame() = 0;
  virtual void ShowBlockInteractor(bool show) = 0;
  // Skip by rewarded video; `callback` gets the result.
  virtual void OnSkipLevelByAdClick(const std::string& placement, std::function<void(bool)> callback) = 0;
  virtual void OnClickRestart() = 0;

  // The registered game scene, or null outside it (also once its owner is
  // destroyed).
  static GameSceneLink* Current();
  // `owner` is the controller component; registering again replaces.
  static void Register(engine::Component* owner, GameSceneLink* link);
  static void Unregister(const GameSceneLink* link);
};

// The home scene's controller, as popups use it.
class HomeSceneLink {
 public:
  virtual ~HomeSceneLink() = default;
  // Hides the level selection, makes `level` current and loads the game.
  virtual void OnClickLevel(int level) = 0;

  static HomeSceneLink* Current();
  static void Register(engine::Component* owner, HomeSceneLink* link);
  static void Unregister(const HomeSceneLink* link);
};

}  // namespace game
