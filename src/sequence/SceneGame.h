#pragma once
// The controller of the game scene, in which every level is played. It
// instantiates the current level template under its level holder, runs the
// level clock from the first touch, handles time-up and out of hearts,
// pauses and resumes through the engine's time scale, blocks input while
// popups or ads are up, turns the runner's win into the saved unlock and
// stars, a screenshot and the win screen, and drives next level, restart,
// continue after a loss, skip by rewarded video and the way home. Next,
// restart and skip stay in this scene: the old level instance is destroyed
// and a new one instantiated.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/application/GameDataManager.h"
#include "sequence/SequenceManager.h"
#include "ui/common/UiLinks.h"
#include "ui/ingame/UIGameWin.h"
#include "ui/ingame/UILife.h"
#include "ui/ingame/UILifeup.h"
#include "ui/ingame/UITimesup.h"

namespace engine {
class Sprite;
class Texture2D;
class Transform;
} // namespace engine

namespace game {

class SceneGame : public engine::Script, public GameSceneLink {
  ENGINE_OBJECT(SceneGame, engine::Script)
public:
  static constexpr float kScreenshotShowDelay = 0.2f;
  static constexpr float kConfettiTime = 4.f;
  static constexpr float kCameraSize = 6.68f;
  static constexpr float kContinueTime = 60.f; // seconds a continue gives
  static constexpr float kWarningTime = 10.f;  // the clock blinks below this
  static constexpr float kClaimReshowDelay = 0.5f;
  static constexpr float kSkipLoadingTime = 0.5f;

  // The controller of the running game scene.
  static inline engine::Ref<SceneGame> instance;

  // ---- set in the scene ----
  engine::Ref<engine::Transform> m_LevelHolder;
  engine::Ref<engine::GameObject> m_MainGameUI;
  engine::Ref<UITimesup> m_PopupTimeUp;
  engine::Ref<UILifeup> m_PopupLifeup;
  engine::Ref<UIGameWin> m_UIComplete;
  engine::Ref<engine::GameObject> m_UIFail;
  engine::Ref<engine::GameObject> m_BtnHolder;
  engine::Ref<engine::Button> btnNextLevel;
  engine::Ref<engine::Button> btnReplay;
  engine::Ref<engine::GameObject> m_PanelConfetti;
  engine::Ref<engine::Text> txtTimer;
  engine::Ref<engine::Image> imgProgressMain;
  engine::Ref<engine::Image> imgProgressComplete;
  engine::Ref<engine::GameObject> m_ProgressBar;
  engine::Ref<engine::Image> imgScreenShot;
  engine::Ref<UILife> m_UILife;
  engine::Ref<engine::GameObject> m_BlockInteractor;
  engine::Ref<engine::GameObject> m_CookingProgress;
  engine::Ref<engine::Image> m_ImgProgress;

  // ---- run time ----
  int current_level = 0;
  engine::Ref<LevelModel> current_level_obj;
  game::GameMode GameMode = game::GameMode::Normal;
  float duration = 180;     // the level's time limit, s
  float timeRemain = 0;     // s left on the clock
  float startTime = 0;      // real time at which the level was set up
  bool isTimeStart = false; // the clock runs only after the first touch
  bool isDoneLevel = false; // won, timed out or out of hearts: the clock stops
  bool isComplete = false;  // the last stage has begun: the clock stops
  bool is_warning_timer = false;
  engine::tween::Sequence sequenceWarningTimer;
  float m_CurrentTimeScale = 1; // 0 while paused; restored when the app resumes
  int continue_time = 0;
  std::string continue_with;
  int play_count = 0;
  int use_booster_count = 0; // never changed; sent with the level end
  std::shared_ptr<engine::Texture2D> bufferTexture;
  std::function<void(bool)> resultLevel; // nobody assigns it
  float totalTime = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // ---- GameSceneLink ----
  void SetCurrentTimeScale(float scale) override { m_CurrentTimeScale = scale; }
  void ShowBlockInteractor(bool is_show) override;
  void DoPauseGame() override;
  void DoResumeGame() override;
  void OnSkipLevelByAdClick(const std::string &placement,
                            std::function<void(bool)> callback) override;
  void OnClickRestart() override;

  // ---- level starts ----
  void InitLevel();
  void DoNextLevel();
  void DoSkipLevel(const std::string &placement);
  void RestartLevel();
  void StartLevel();

  // ---- the win ----
  // The runner's win; ignored once the level has ended.
  void OnCompleteLevel();
  // The win after the level's ending animation: repeats the saves and the
  // screenshot on a second report and keeps the main interface, but is
  // ignored while the level stands lost (time-up or out of hearts).
  void OnCompleteLevelWithDelay();
  void SetStarScore(int score,
                    const std::vector<std::shared_ptr<engine::Sprite>> &sprites,
                    const std::vector<std::string> &names);
  void WatchAdsClaimStar(int m_case);
  void ShowUIComplete();
  void TrackingLevelEnd(bool is_win, const std::string &lose_cause);

  // ---- losses and continues ----
  void OnTimeUp();
  void OnLifeup();
  void ShowUIFail();
  void ContinueLevelAfterRevive(const std::string &continueWith);
  void ContinueLevelAfterReviveHeart(const std::string &continueWith);
  void HideMainUI();
  void DoAddGameTime(float time);
  void Remove1Heart();

  // ---- buttons ----
  void OnClickNextLevel();
  void OnClickExit();
  void OnClickHome();
  void OnClickReplay();
  void OnClickAddTimeLose();
  void OnClickAddHeartLose();
  void OnClickOfferTime();
  void OnClickAddTime();
  void OnClickSkipLevelByAd();
  void OnClickMenu();
  void OnClickBtnHint();
  void GoToSceneHome();

  // ---- progress and leftovers ----
  void ActiveProgressBar(bool active);
  void SetProgressMain(float value);
  void SetProgressComplete(float value);
  void CompleteLevel();
  void SetCompleteLevel(bool complete) { isComplete = complete; }
  void ReviveLife() {}

  void StartWarningTimer();
  void StopWarningTimer();

  SequenceManager *Runner() const;

  static void Reflect(engine::TypeBuilder<SceneGame> &t);

private:
  void LoadLevel();
  void SetupLevel(int level, const std::shared_ptr<LevelTemplate> &model);
  void Win();
  void EndByLoss(bool outOfHearts);
  void ContinueCommon(const std::string &continueWith);
  void ReportQuit();
  std::string LevelNamecode() const;
  engine::Routine CaptureScreen();

  bool m_LostLevel = false;    // ended by time-up or hearts and not continued
  bool m_QuitReported = false; // the "quit" level end went out for this level
};

} // namespace game
