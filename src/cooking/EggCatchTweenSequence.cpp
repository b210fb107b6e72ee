/*
 * Runs the egg game from countdown to end. StartSequence resets the score and holds the basket
 * still until InitializeGameAfterCountdown raises isGameActive and starts SpawnLoop, which asks a
 * random chicken to lay; the chicken's callback then creates the egg through SpawnEgg. Each egg
 * holds a reference back to the stage and reports a catch through EggCollected, which hands over
 * to CompleteGame and Closing at the required count. isGameActive gates spawning, counting and
 * completion, so it must be raised before the loop starts and lowered before the closing steps.
 */
#include "cooking/EggCatchTweenSequence.h"

#include "cooking/BasketController.h"
#include "cooking/ChickenController.h"
#include "cooking/CountdownUI.h"
#include "cooking/EggController.h"
#include "cooking/EggPrefabData.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Text.h"
#include "foundation/sound/SoundConfig.h"
#include "foundation/utils/MyUtils.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

void EggCatchTweenSequence::StartSequence() {
  // Cleared before the base start so that a replayed stage can report its end again.
  m_ReportedEnd = false;
  TweenSequence::StartSequence();
  // Rebuilt from the holder on each start; without the clear, a replay would run every end action
  // twice.
  m_ListOnEndTweenSequence.clear();
  for (auto* a : HolderActions(onEndTweenObject.get())) m_ListOnEndTweenSequence.emplace_back(a);
  if (engine::Camera* cam = engine::Camera::main(); cam && cameraTarget) {
    engine::Vector3 p = cam->transform()->position();
    engine::Vector3 to = cameraTarget->position();
    // Takes x and y from the target but keeps the camera's own z, so its depth relative to the
    // scene stays unchanged.
    cam->transform()->SetPosition({to.x, to.y, p.z});
  }
  if (basketController) basketController->SetEnabled(false);
  eggsCollected = 0;
  isGameActive = false;
  UpdateScoreUI();
  // The countdown callback runs later, so it tests this reference before touching the stage.
  engine::Ref<EggCatchTweenSequence> self = this;
  if (countdownUI)
    countdownUI->StartCountdown([self] {
      if (self) self->InitializeGameAfterCountdown();
    });
  else
    InitializeGameAfterCountdown();
}

void EggCatchTweenSequence::OnEndSequence() {
  // Both the base steps and Closing can arrive here; the first one hides the canvas and reports,
  // the other returns.
  if (m_ReportedEnd) return;
  m_ReportedEnd = true;
  if (gameCanvas) gameCanvas->SetActive(false);
  TweenSequence::OnEndSequence();
}

void EggCatchTweenSequence::InitializeGameAfterCountdown() {
  if (basketController) basketController->SetEnabled(true);
  isGameActive = true;
  // Stops a loop left from an earlier call, since two loops would lay eggs at double the rate.
  StopSpawning();
  eggSpawnRoutine = StartCoroutine(SpawnLoop());
}

void EggCatchTweenSequence::StopSpawning() {
  if (eggSpawnRoutine) StopCoroutine(eggSpawnRoutine);
  eggSpawnRoutine = {};
}

engine::Routine EggCatchTweenSequence::SpawnLoop() {
  engine::Ref<EggCatchTweenSequence> self = this;
  // Tested again after each wait, so a game that ends during the wait lays nothing more.
  while (isGameActive && eggsCollected < requiredEggsToComplete) {
    if (chickens.empty()) {
      // Nothing could ever lay: say so once, naming the field.
      if (!m_ReportedNoChickens)
        SimpleLog::LogError("EggCatchTweenSequence " + GetName() + ": field 'chickens' is empty, no egg can be laid");
      m_ReportedNoChickens = true;
    } else {
      int index = engine::Random::Range(0, static_cast<int>(chickens.size()));
      // An unset entry lays nothing this round, but the interval below still passes.
      if (ChickenController* chicken = chickens[static_cast<size_t>(index)].get()) {
        engine::Ref<ChickenController> layer = chicken;
        // The egg appears when the chicken's animation calls back, not here. By then the stage or
        // the chicken may be gone, so both are tested, and SpawnEgg checks again that the game is
        // running.
        chicken->PlayLayEggAnimation([self, layer] {
          if (!self) return;
          if (layer && layer->eggSpawnPoint) self->SpawnEgg(layer->eggSpawnPoint->position());
          if (self->eggData) PlayEggSound(self->eggData->eggDropSound);
        });
      }
    }
    // Also reached when there are no chickens; without this wait the loop would spin forever
    // inside one frame.
    co_await engine::Seconds{engine::Random::Range(minEggDropInterval, maxEggDropInterval)};
  }
  eggSpawnRoutine = {};
}

void EggCatchTweenSequence::SpawnEgg(engine::Vector3 position) {
  if (!isGameActive || !eggPrefab || !eggsContainer) return;
  engine::GameObject* go = eggPrefab->Instantiate(eggsContainer.get());
  if (!go) return;
  go->transform()->SetPosition(position);
  go->transform()->SetRotation(engine::Quaternion::identity());
  auto* egg = go->GetComponent<EggController>();
  if (!egg) {
    SimpleLog::LogError("EggCatchTweenSequence " + GetName() + ": field 'eggPrefab' has no EggController");
    // A template without the egg script could be neither caught nor broken, so the new object is
    // removed at once.
    Destroy(go);
    return;
  }
  // The egg ignores contacts until gameController is set, and takes its basket and ground from it.
  egg->gameController = this;
  egg->eggData = eggData;
  // The fall takes fallDuration from any height, so higher eggs move faster: from y 1.5 to -4.5 in
  // 3 s is 2 units per second. The egg keeps the tween so that it can stop it on contact.
  egg->fallTween = engine::tween::DOMove(go->transform(), {position.x, kGroundY, position.z}, fallDuration)
                       .SetEase(engine::tween::Ease::Linear);
}

void EggCatchTweenSequence::EggCollected() {
  if (!isGameActive) return;
  eggsCollected += 1;
  UpdateScoreUI();
  // With 6 required, the sixth catch completes the game and lowers isGameActive, so a seventh
  // catch in the same physics step returns at the guard above.
  if (eggsCollected == requiredEggsToComplete) CompleteGame();
}

void EggCatchTweenSequence::CompleteGame() {
  if (!isGameActive) return;
  // Lowered first, so a repeated call, a late catch or a pending lay callback finds the game
  // already over.
  isGameActive = false;
  StopSpawning();
  if (auto* sc = SoundConfig::getInstance()) sc->PlaySoundCompleteTask();
  StartCoroutine(Closing());
}

engine::Routine EggCatchTweenSequence::Closing() {
  StartActions(m_ListOnEndTweenSequence);
  // Walks from the last child to the first, so the remaining indexes stay valid even if a child
  // leaves the container during the loop.
  if (eggsContainer)
    for (int i = eggsContainer->childCount() - 1; i >= 0; --i) Destroy(eggsContainer->GetChild(i)->gameObject());
  co_await engine::Seconds{kEndDelay};
  OnEndSequence();
}

void EggCatchTweenSequence::UpdateScoreUI() {
  if (!scoreText) return;
  scoreText->text = std::to_string(eggsCollected) + "/" + std::to_string(requiredEggsToComplete);
  // The text may change width, for example from "9/12" to "10/12", so the parent's layout is
  // rebuilt at once. A parent that is not a RectTransform is left alone.
  if (auto* parent = dynamic_cast<engine::RectTransform*>(scoreText->transform()->parent()))
    MyUtils::ForceRebuildLayoutImmediate(parent);
}

int EggCatchTweenSequence::FallingEggs() const {
  if (!eggsContainer) return 0;
  int n = 0;
  // Caught and broken eggs stay under the container until their delayed destruction, so the flags
  // must be tested: five children with one caught and one broken give 3.
  for (int i = 0; i < eggsContainer->childCount(); ++i)
    if (auto* e = eggsContainer->GetChild(i)->GetComponent<EggController>(); e && !e->isCollected && !e->isFailing) ++n;
  return n;
}

// The end action list and the spawn routine are not registered, as they are filled in while the
// stage runs.
void EggCatchTweenSequence::Reflect(engine::TypeBuilder<EggCatchTweenSequence>& t) {
  t.Field("gameCanvas", &EggCatchTweenSequence::gameCanvas)
      .Field("cameraTarget", &EggCatchTweenSequence::cameraTarget)
      .Field("requiredEggsToComplete", &EggCatchTweenSequence::requiredEggsToComplete)
      .Field("minEggDropInterval", &EggCatchTweenSequence::minEggDropInterval)
      .Field("maxEggDropInterval", &EggCatchTweenSequence::maxEggDropInterval)
      .Field("fallDuration", &EggCatchTweenSequence::fallDuration)
      .Field("basketObject", &EggCatchTweenSequence::basketObject)
      .Field("groundCollider", &EggCatchTweenSequence::groundCollider)
      .Field("basketController", &EggCatchTweenSequence::basketController)
      .Field("chickens", &EggCatchTweenSequence::chickens)
      .Field("eggPrefab", &EggCatchTweenSequence::eggPrefab)
      .Field("eggsContainer", &EggCatchTweenSequence::eggsContainer)
      .Field("scoreText", &EggCatchTweenSequence::scoreText)
      .Field("eggData", &EggCatchTweenSequence::eggData)
      .Field("onEndTweenObject", &EggCatchTweenSequence::onEndTweenObject)
      .Field("countdownUI", &EggCatchTweenSequence::countdownUI)
      .Field("eggsCollected", &EggCatchTweenSequence::eggsCollected)
      .Field("isGameActive", &EggCatchTweenSequence::isGameActive)
      .Method("InitializeGameAfterCountdown", &EggCatchTweenSequence::InitializeGameAfterCountdown)
      .Method("CompleteGame", &EggCatchTweenSequence::CompleteGame)
      .Method("UpdateScoreUI", &EggCatchTweenSequence::UpdateScoreUI);
}

ENGINE_REGISTER(EggCatchTweenSequence)

}  // namespace game
