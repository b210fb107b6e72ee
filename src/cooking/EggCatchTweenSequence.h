#pragma once
// A stage that plays the egg-catch game: the camera moves to the stage's
// view, a 3-2-1-"GO!" countdown runs (when there is one), then chickens lay
// eggs at random moments and the eggs fall straight down while the player
// moves the basket under them. At the required number of caught eggs the
// stage starts its end actions, clears the eggs and, 1.5 s (game time)
// later, ends. Missed eggs cost nothing.
//
// The stage's own steps start with it (the base start); they should not end
// before the game does, since their end also ends the stage. The stage
// reports its end once, whichever comes first.
//
// Catches are counted only while the game runs, so eggs caught together in
// the physics step that completes the game (or after it) end nothing again.
#include <memory>
#include <vector>

#include "sequence/TweenSequence.h"

namespace engine {
class Collider2D;
class Prefab;
class Text;
}  // namespace engine

namespace game {

class BasketController;
class ChickenController;
class CountdownUI;
class EggPrefabData;

class EggCatchTweenSequence : public TweenSequence {
  ENGINE_OBJECT(EggCatchTweenSequence, TweenSequence)
 public:
  static constexpr float kEndDelay = 1.5f;  // seconds from the last catch to the end
  static constexpr float kGroundY = -4.5f;  // world y where a falling egg stops

  engine::Ref<engine::GameObject> gameCanvas;     // hidden when the stage ends
  engine::Ref<engine::Transform> cameraTarget;
  int requiredEggsToComplete = 6;
  float minEggDropInterval = 1;
  float maxEggDropInterval = 3;
  float fallDuration = 3;
  engine::Ref<engine::GameObject> basketObject;   // an egg touching it is caught
  engine::Ref<engine::Collider2D> groundCollider; // an egg touching it breaks
  engine::Ref<BasketController> basketController;
  std::vector<engine::Ref<ChickenController>> chickens;
  std::shared_ptr<engine::Prefab> eggPrefab;
  engine::Ref<engine::Transform> eggsContainer;
  engine::Ref<engine::Text> scoreText;
  engine::Ref<EggPrefabData> eggData;
  engine::Ref<engine::GameObject> onEndTweenObject;
  std::vector<engine::Ref<TweenEventModel>> m_ListOnEndTweenSequence;
  engine::Ref<CountdownUI> countdownUI;           // optional
  int eggsCollected = 0;
  bool isGameActive = false;
  engine::Coroutine eggSpawnRoutine;

  void StartSequence() override;
  // Hides the game canvas, then reports the end (once).
  void OnEndSequence() override;
  // The countdown is over: the basket follows, the chickens start laying.
  void InitializeGameAfterCountdown();
  // A new egg at `position` under the container, falling; nothing unless the
  // game runs and the egg template and container are set.
  void SpawnEgg(engine::Vector3 position);
  // An egg was caught: counted while the game runs; the last one completes it.
  void EggCollected();
  // Stops laying, starts the end actions, clears the eggs and ends 1.5 s later.
  void CompleteGame();
  // "<caught>/<required>" on the score text.
  void UpdateScoreUI();
  // The eggs under the container that are neither caught nor broken.
  int FallingEggs() const;

  static void Reflect(engine::TypeBuilder<EggCatchTweenSequence>& t);

 private:
  engine::Routine SpawnLoop();
  engine::Routine Closing();
  void StopSpawning();
  bool m_ReportedEnd = false;
  bool m_ReportedNoChickens = false;
};

}  // namespace game
