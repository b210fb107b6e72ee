#pragma once
// The controller of the start screen "SceneSplash": opens the local
// database, handles the very first opening, counts the session, waits for
// the SDK kernel, then loads the game configuration and the level
// catalogue, asks for the notification permission, tries the app-open
// advertisement while a staged progress bar fills, loads the settings,
// shows the banner and goes on to "SceneHome" by itself (or when the player
// taps play, when the remote "cf_auto_splash_start" is negative). Sends the
// "splash_" tracking events that mark each phase.
#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "engine/core/Template.h"
#include "engine/ui/Slider.h"

namespace game {

class SceneSplash : public engine::Script {
  ENGINE_OBJECT(SceneSplash, engine::Script)
 public:
  // The shares, in percent, of the five loading phases (they sum to 100).
  static constexpr float LOADING_PHARASE_PERCENT[5] = {20, 40, 20, 10, 10};
  static constexpr int kPhaseCount = 5;
  // Seconds of scaled time over which one phase's share fills.
  static constexpr float PHRASE_TIME = 5;
  // By time alone a phase fills at most this part of its share.
  static constexpr float kPhaseTimeCap = 0.95f;
  // App-open attempts: checks, and the real-time wait after a failed one.
  static constexpr int kAppOpenChecks = 6;
  static constexpr float kAppOpenCheckWait = 1.5f;
  // Scaled seconds from the first session's home load to the level-1 card.
  static constexpr float kFirstLevelCardDelay = 0.5f;
  static constexpr const char* kAppOpenPlacement = "SceneSplash";

  // Set in the scene.
  engine::Ref<engine::GameObject> m_BtnPlay;
  engine::Ref<engine::GameObject> m_UILoading;  // may be absent
  engine::Ref<engine::Slider> m_PrgBar;         // 0..1
  std::shared_ptr<engine::Prefab> m_FirstLevel;  // level 1, for the first session's info card
  float m_TimeWaitLogoAppear = 3;                // not read
  bool m_IsLoading = false;                      // not read

  int loading_phrase = 0;          // the current phase
  float loading_time_start = 0;    // scaled time at which the phase began
  float loadingProgress = 0;       // percent reached by the finished phases

  // Database, first opening, session count, the SDK hooks.
  void Awake() override;
  // Home music, progress phase 0, play button hidden, header hidden.
  void Start() override;
  // Fills the bar by time within the current phase.
  void Update() override;
  void OnDestroy() override;

  // The play button, and the automatic start: loads "SceneHome" (in the
  // first session with the current level set to 1 and, once home shows, the
  // level-1 info card) and schedules the session's notifications. Acts once.
  void OnClickPlay();
  // Moves the bar on to the next phase: the shares of the phases before it.
  void NextPhraseLoading();
  // The kernel is ready: environment, configuration, catalogue, permission.
  void OnSDKInitComplete();
  // The catalogue is loaded: the app-open attempts, or straight to
  // ready-to-play in a first session.
  void OnLoadGameDataComplete();
  // Settings, haptics, banner, then the automatic start or the play button.
  void OnReadyPlay();

  // The bar (0..1) `elapsed` scaled seconds into `phase`, with `progress`
  // percent reached by the phases before it.
  static float BarValue(int phase, float progress, float elapsed);
  // The sum of the shares of the phases before `phase`.
  static float ProgressBefore(int phase);
  // Once "SceneHome" is active: the level-1 info card with `firstLevel`'s
  // model. Checks again every frame while another scene is active.
  static void ShowInfoLv(std::shared_ptr<engine::Prefab> firstLevel);

  static void Reflect(engine::TypeBuilder<SceneSplash>& t);

 private:
  engine::Routine TryShowAppOpen();
  void SetBar(float value);

  engine::DelegateHandle m_KernelLoadedHandle;
  bool m_KernelHooked = false;
  bool m_Started = false;  // OnClickPlay ran
};

}  // namespace game
