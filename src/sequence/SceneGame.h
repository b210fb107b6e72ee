#pragma once
// The game scene controller, as far as the level runner reaches it: its
// static instance, the two stage progress bars and their root, the level's
// number and completion flags, and the win: level-end tracking, the unlock
// and the stars saved, the screenshot and the end-of-level buttons.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Texture2D;
}  // namespace engine

namespace game {

class LevelModel;

class SceneGame : public engine::Script {
  ENGINE_OBJECT(SceneGame, engine::Script)
 public:
  static constexpr float kScreenshotShowDelay = 0.2f;
  static constexpr float kConfettiTime = 4.f;

  // The controller of the running game scene.
  static inline engine::Ref<SceneGame> instance;

  engine::Ref<engine::GameObject> m_MainGameUI;
  engine::Ref<engine::GameObject> m_BtnHolder;
  engine::Ref<engine::Button> btnNextLevel;
  engine::Ref<engine::Button> btnReplay;
  engine::Ref<engine::GameObject> m_PanelConfetti;
  engine::Ref<engine::Image> imgProgressMain;
  engine::Ref<engine::Image> imgProgressComplete;
  engine::Ref<engine::GameObject> m_ProgressBar;
  engine::Ref<engine::Image> imgScreenShot;

  int current_level = 0;
  engine::Ref<LevelModel> current_level_obj;
  float startTime = 0;  // real time at which the level was set up
  bool isDoneLevel = false;
  bool isComplete = false;
  int continue_time = 0;
  std::string continue_with;
  int play_count = 0;
  int use_booster_count = 0;
  std::shared_ptr<engine::Texture2D> bufferTexture;
  // The time scale the game wants: 0 while paused, 1 otherwise.
  float m_CurrentTimeScale = 1;
  // The full-screen input blocker shown while paused.
  engine::Ref<engine::GameObject> m_BlockInteractor;
  // The shared cooking bar: its root object and its fill image.
  engine::Ref<engine::GameObject> m_CookingProgress;
  engine::Ref<engine::Image> m_ImgProgress;

  void Awake() override;
  // The win reported by the level runner; a second report is ignored.
  void OnCompleteLevel();
  // The win after the level's ending animation (no already-done check and
  // the main interface stays).
  void OnCompleteLevelWithDelay();
  void SetStarScore(int score, const std::vector<std::shared_ptr<engine::Sprite>>& sprites,
                    const std::vector<std::string>& names);
  void TrackingLevelEnd(bool is_win, const std::string& lose_cause);
  void ShowUIComplete();
  // Shows or hides the input blocker, when there is one.
  void ShowBlockInteractor(bool is_show);
  // Time scale 0 and the input blocker on.
  void DoPauseGame();
  // Time scale 1, the input blocker off and the medium-rectangle banner hidden.
  void DoResumeGame();

  static void Reflect(engine::TypeBuilder<SceneGame>& t);

 private:
  void Win();
  engine::Routine CaptureScreen();
};

}  // namespace game
