#pragma once
// The level runner. A level template's root carries LevelModel; somewhere
// below it one SequenceManager collects the stages, steps and actions, runs
// the stages one after another, fills the game scene's two progress bars,
// reports each stage's begin and end, applies the stage interstitial rule,
// and after the last stage scores the level and hands the win to the game
// scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "sequence/TweenEventModel.h"
#include "sequence/TweenSequence.h"
#include "engine/ui/Image.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace game {

enum class GameMode : int32_t { Normal = 0, OptionTool = 1, SortObjects = 2 };

// A multi-item drag step whose finished items the runner counts in
// SortObjects mode: it tells how many items it has and reports each one
// finished through the callback the runner assigns.
class SortingItemSource {
 public:
  virtual ~SortingItemSource() = default;
  virtual int SortingItemCount() const = 0;
  virtual void AssignItemDone(std::function<void()> onItemDone) = 0;
};

class SequenceManager;

// The player's game-start count (0 without a game-data row), sent with the
// step-by-step events.
int CurrentGameStartCount();

class LevelModel : public engine::Script {
  ENGINE_OBJECT(LevelModel, engine::Script)
 public:
  bool TEST_MODE = true;  // the level starts itself when its object starts
  std::string namecode;
  GameMode m_Gamemode = GameMode::Normal;
  std::shared_ptr<engine::Sprite> m_LevelIcon;
  std::string m_LevelName;
  engine::Ref<SequenceManager> sequenceManager;
  engine::Ref<engine::GameObject> m_BlockInteraction;

  void Start() override;
  void StartLevel();
  void ClaimAdsReward(int m_jugdeId);
  void ActiveBlockInteraction();
  void UnactiveBlockInteraction();

  static void Reflect(engine::TypeBuilder<LevelModel>& t);
};

class OptionalAdsNoTween;

class SequenceManager : public engine::Script {
  ENGINE_OBJECT(SequenceManager, engine::Script)
 public:
  static constexpr float kBarFillTime = 0.5f;
  static constexpr float kPreviewDelay = 0.5f;
  static constexpr float kVictorySoundDelay = 1.f;

  GameMode m_GameMode = GameMode::Normal;
  std::vector<engine::Ref<TweenSequence>> m_ListTweenSequence;
  engine::Ref<TweenSequence> currentSequence;
  std::string level_namecode;
  int m_CurIndex = 0;
  bool animEnding = false;
  float m_DelayTime = 1;
  bool TEST_GAME = false;
  bool m_HideProgressBar = false;
  // The multi-item drag step counted in SortObjects mode (a SortingItemSource).
  engine::Ref<InteractiveItem> m_DragObjectMulti;
  int m_TotalSortingItem = 0;
  int m_CurSortingItemDone = 0;
  bool firstOpen = false;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenClaimAdsReward2;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenClaimAdsReward3;
  // The level's optional extras; each one left locked costs a star.
  std::vector<engine::Ref<OptionalAdsNoTween>> m_OptionalAds;
  int m_TotalStar = 3;
  int totalStep = 0;

  TweenSequence* CurrentSequence() const { return currentSequence.get(); }
  int TotalStep() const { return totalStep; }
  int TotalStar() const { return m_TotalStar; }
  const std::string& Level_namecode() const { return level_namecode; }
  void SetLevel_namecode(const std::string& v) { level_namecode = v; }

  void Awake() override;
  void StartGameSequence();
  void LoadListSequence();
  void StartSequence(int index);
  // Follows only the running stage's report, and none once the level is
  // complete.
  void OnEndSequence(TweenSequence* sequence);
  void ShowStepInter(int step);
  void CompleteLevel();
  engine::Routine CompleteLevelOnDelay();
  void CalculateScore();
  void DragItemDone();
  void ClaimAdsReward(int m_jugdeId);
  // True once the last stage has ended.
  bool IsLevelComplete() const { return m_Completed; }

  // Tweens a bar's fill to `fraction` (clamped to 0..1; NaN fills it).
  static void FillBar(engine::Image* bar, float fraction);

  static void Reflect(engine::TypeBuilder<SequenceManager>& t);

 private:
  void FinishLevel(bool withDelay);
  bool m_Completed = false;
};

// Level-template components that nothing in the game relies on.
class Level : public engine::Script {
  ENGINE_OBJECT(Level, engine::Script)
 public:
  float totalTime = 0, startTime = 0, timeRemain = 0, duration = 180;
  std::function<void(bool)> resultLevel;
  bool isDoneLevel = false;
  void CompleteLevel() {
    if (resultLevel) resultLevel(true);
  }
  static void Reflect(engine::TypeBuilder<Level>& t);
};

class LevelManager : public engine::Script {
  ENGINE_OBJECT(LevelManager, engine::Script)
 public:
  std::vector<engine::Ref<Level>> listTotalLevel;
  void Awake() override;
  void CompleteLevel(bool) {}
  void UpdateUI() {}
  static void Reflect(engine::TypeBuilder<LevelManager>& t);
};

class PageOfLevel : public engine::Script {
  ENGINE_OBJECT(PageOfLevel, engine::Script)
 public:
  std::vector<engine::Ref<engine::GameObject>> listLevel;
  std::function<void(int)> scrollToWorldAction;
  static void Reflect(engine::TypeBuilder<PageOfLevel>& t);
};

}  // namespace game
