/*
 * Runs a level from its first stage to the win. LevelModel passes its code name and mode to the
 * runner, which gathers the stages, switches them off and starts the one at index 0. The running
 * stage reports its end to OnEndSequence, which may show an interstitial and then starts the next
 * stage or finishes the level with its score. In SortObjects mode the bars follow the items
 * counted by DragItemDone instead of the stages. m_CurIndex, currentSequence and m_Completed tie
 * each report to the running stage, so the list must be loaded before a stage starts.
 */
#include "sequence/SequenceManager.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Shortcuts.UI.h"
#include "engine/ui/Graphic.h"
#include "foundation/application/GameConfigManager.h"
#include "foundation/application/GameDataManager.h"
#include "foundation/application/GameSetting.h"
#include "foundation/data/DBHelper.h"
#include "foundation/data/Records.h"
#include "foundation/utils/CallFuncDelay.h"
#include "foundation/utils/SimpleLog.h"
#include "foundation/sound/SoundConfig.h"
#include "sequence/OptionalAdsNoTween.h"
#include "sequence/SceneGame.h"
#include "tracking/GameTracking.h"
#include "tracking/KravelAdsManager.h"
#include "tracking/KravelFirebase_RemoteConfig.h"
#include "engine/ui/Image.h"

namespace game {

ENGINE_ENUM(GameMode, {GameMode::Normal, "Normal"}, {GameMode::OptionTool, "OptionTool"},
            {GameMode::SortObjects, "SortObjects"})

int CurrentGameStartCount() {
  auto data = DBHelper::GetGameData();
  return data && data->data ? data->data->game_start_count : 0;
}

// ---- LevelModel ----

void LevelModel::Start() {
  // StartLevel clears TEST_MODE once it has a runner, so a level already started by a direct call
  // is not started a second time here.
  if (TEST_MODE) StartLevel();
}

void LevelModel::StartLevel() {
  // A runner set in the field wins, and the search among the children is the fallback. With
  // neither, the method returns and leaves TEST_MODE as it was.
  if (!sequenceManager) sequenceManager = GetComponentInChildren<SequenceManager>(false);
  if (!sequenceManager) return;
  // ShowStepInter looks up its setting by level_namecode and StartSequence chooses its bar logic
  // by mode, so both must be set before StartGameSequence, which starts the first stage at once.
  sequenceManager->level_namecode = namecode;
  TEST_MODE = false;
  sequenceManager->m_GameMode = m_Gamemode;
  sequenceManager->StartGameSequence();
}

void LevelModel::ClaimAdsReward(int m_jugdeId) {
  if ((m_jugdeId == 2 || m_jugdeId == 3) && sequenceManager) sequenceManager->ClaimAdsReward(m_jugdeId);
}

void LevelModel::ActiveBlockInteraction() {
  if (m_BlockInteraction) m_BlockInteraction->SetActive(true);
}

void LevelModel::UnactiveBlockInteraction() {
  if (m_BlockInteraction) m_BlockInteraction->SetActive(false);
}

void LevelModel::Reflect(engine::TypeBuilder<LevelModel>& t) {
  t.Field("TEST_MODE", &LevelModel::TEST_MODE)
      .Field("namecode", &LevelModel::namecode)
      .Field("m_Gamemode", &LevelModel::m_Gamemode)
      .Field("m_LevelIcon", &LevelModel::m_LevelIcon)
      .Field("m_LevelName", &LevelModel::m_LevelName)
      .Field("sequenceManager", &LevelModel::sequenceManager)
      .Field("m_BlockInteraction", &LevelModel::m_BlockInteraction)
      .Method("StartLevel", &LevelModel::StartLevel)
      .Method("ClaimAdsReward", &LevelModel::ClaimAdsReward)
      .Method("ActiveBlockInteraction", &LevelModel::ActiveBlockInteraction)
      .Method("UnactiveBlockInteraction", &LevelModel::UnactiveBlockInteraction);
}

// ---- SequenceManager ----

void SequenceManager::FillBar(engine::Image* bar, float fraction) {
  if (!bar) return;
  // std::clamp hands NaN back unchanged because its comparisons are false, so NaN has to be
  // replaced first. Infinity needs no such step: a one-stage level divides 1 by 0, and the clamp
  // turns that into a full bar.
  if (std::isnan(fraction)) fraction = 1;
  fraction = std::clamp(fraction, 0.f, 1.f);
  engine::tween::DOFillAmount(bar, fraction, kBarFillTime);
}

void SequenceManager::Awake() {
  SceneGame* scene = SceneGame::instance.get();
  if (m_HideProgressBar && scene && scene->m_ProgressBar) scene->m_ProgressBar->SetActive(false);
  if (m_DragObjectMulti) {
    // A drag step may or may not implement SortingItemSource, so this is a run-time cross-cast. On
    // failure the error below is logged, m_TotalSortingItem keeps its stored value and no item
    // callback is assigned.
    if (auto* source = dynamic_cast<SortingItemSource*>(m_DragObjectMulti.get())) {
      m_TotalSortingItem = source->SortingItemCount();
      engine::Ref<SequenceManager> self = this;
      source->AssignItemDone([self] {
        if (self) self->DragItemDone();
      });
    } else {
      SimpleLog::LogError("SequenceManager on '" + GetName() + "': field m_DragObjectMulti names a " +
                          m_DragObjectMulti->GetType().name + ", which is not a multi-item drag step");
    }
  }
  m_TotalStar = 3;
}

void SequenceManager::StartGameSequence() {
  // The counters and m_Completed are reset before the first stage starts, because OnEndSequence
  // and the bar fractions read them.
  m_CurIndex = 0;
  m_CurSortingItemDone = 0;
  m_Completed = false;
  LoadListSequence();
  StartSequence(0);
  // This has to follow LoadListSequence, which fills totalStep: a level with 5 actions sends
  // "0/5".
  tracking::GameTracking::Track_StepByStep(GameDataManager::CURRENT_LEVEL_NAME, "Start",
                                           "0/" + std::to_string(totalStep), CurrentGameStartCount());
}

void SequenceManager::LoadListSequence() {
  totalStep = 0;
  // Cleared first so that a second start does not list the same stages twice.
  m_ListTweenSequence.clear();
  for (TweenSequence* s : gameObject()->GetComponentsInChildren<TweenSequence>(true)) m_ListTweenSequence.emplace_back(s);
  for (auto& stage : m_ListTweenSequence) {
    if (!stage) continue;
    stage->m_SequenceManager = this;
    stage->LoadListTween();
    stage->gameObject()->SetActive(false);
    for (auto& step : stage->m_ListStep) {
      if (!step) continue;
      // A step's m_SequenceManager points at its stage, while the stage's member of the same name
      // points at this runner.
      step->m_SequenceManager = stage.get();
      // totalStep counts actions rather than steps, and empty slots count too: two steps with 3
      // and 2 entries give 5.
      totalStep += static_cast<int>(step->m_ListTween.size());
      for (auto& action : step->m_ListTween)
        if (action) action->isMainStep = true;
    }
  }
}

void SequenceManager::StartSequence(int index) {
  SceneGame* scene = SceneGame::instance.get();
  // Tracking numbers stages from 1 while m_CurIndex counts from 0. Level 0 is sent when there is
  // no game scene.
  tracking::GameTracking::TrackGameStepBegin(scene ? scene->current_level : 0, index + 1);
  if (index < 0 || index >= static_cast<int>(m_ListTweenSequence.size())) return;
  TweenSequence* stage = m_ListTweenSequence[index].get();
  currentSequence = stage;
  if (stage) {
    engine::Ref<SequenceManager> self = this;
    // The callback and currentSequence are both set before the stage starts, so a stage that ends
    // at once still reaches OnEndSequence and passes its check there.
    stage->m_OnEndSequence = [self](TweenSequence* s) {
      if (self) self->OnEndSequence(s);
    };
    stage->StartSequence();
  }
  if (m_GameMode != GameMode::SortObjects) {
    engine::Ref<SequenceManager> self = this;
    CallFuncDelay::CallFunc(kPreviewDelay, false, [self, index] {
      // The scene is looked up again when the delayed call runs, since it may have changed during
      // the half second.
      SceneGame* s = SceneGame::instance.get();
      if (!self || !s) return;
      // The preview bar runs one stage ahead of the main bar, and both divide by one less than the
      // stage count. With 4 stages, starting index 1 moves the preview to 2/3 and ending it moves
      // the main bar to 2/3. Index 3 gives 4/3, which is clamped to 1, so both bars are full
      // during the last stage.
      FillBar(s->imgProgressComplete.get(),
              static_cast<float>(index + 1) / static_cast<float>(self->m_ListTweenSequence.size() - 1));
    });
  } else if (!firstOpen) {
    // Finished items drive the bars in this mode, so only the first opening sets the preview, to
    // 1/5 with 5 items. Later moves come from DragItemDone.
    if (scene)
      FillBar(scene->imgProgressComplete.get(),
              static_cast<float>(m_CurSortingItemDone + 1) / static_cast<float>(m_TotalSortingItem));
    firstOpen = true;
  }
}

void SequenceManager::OnEndSequence(TweenSequence* sequence) {
  // The comparison drops a late report from a stage already left behind. m_Completed is needed as
  // well, because currentSequence still names the last stage after the level has ended.
  if (m_Completed || !sequence || sequence != currentSequence.get()) return;
  SceneGame* scene = SceneGame::instance.get();
  int count = static_cast<int>(m_ListTweenSequence.size());
  SoundConfig::getInstance()->PlaySoundCompleteTask();
  if (m_GameMode != GameMode::SortObjects && scene)
    FillBar(scene->imgProgressMain.get(), static_cast<float>(m_CurIndex + 1) / static_cast<float>(count - 1));
  tracking::GameTracking::TrackGameStepEnd(scene ? scene->current_level : 0, m_CurIndex + 1);
  // Takes the index of the stage that just ended, so it must run before the increment.
  ShowStepInter(m_CurIndex);
  m_CurIndex += 1;
  if (m_CurIndex < count) {
    // Only a stage with a successor is switched off here; the last one stays as it is while the
    // level finishes.
    sequence->gameObject()->SetActive(false);
    StartSequence(m_CurIndex);
  } else {
    // Set before the delayed ending begins, so a repeated report during that wait cannot finish
    // the level twice.
    m_Completed = true;
    GameSetting* setting = GameSetting::getInstance();
    if (animEnding && setting && setting->VFX)
      StartCoroutine(CompleteLevelOnDelay());
    else
      CompleteLevel();
  }
  scene = SceneGame::instance.get();
  // m_CurIndex already names the next stage here: with 4 stages the mark is set when the third
  // ends and the last one begins.
  if (m_CurIndex == count - 1 && scene) scene->isComplete = true;
}

void SequenceManager::ShowStepInter(int step) {
  // Nothing here may stop the level: a missing row, configuration or ads
  // front only means no interstitial.
  try {
    auto data = DBHelper::GetGameData();
    if (!data) return;
    int gate = static_cast<int>(tracking::KravelFirebase_RemoteConfig::GetConfigInt("chapter_show_inter", 2));
    // With a gate of 2, an unlocked_level of 1 returns here and 2 goes on.
    if (data->unlocked_level < gate) return;
    GameConfigManager* config = GameConfigManager::getInstance();
    if (!config) return;
    int setting = config->GetStepShowInterByLevel(level_namecode);
    // A level setting of -1 falls back to a shared value, chosen by length: STEP_SHOW_INTER for up
    // to 3 stages, STEP_SHOW_INTER_MORE from 4 on.
    if (setting == -1)
      setting = m_ListTweenSequence.size() <= 3 ? config->STEP_SHOW_INTER : config->STEP_SHOW_INTER_MORE;
    SimpleLog::Log(fmt::format("Step complete: {0} - stepShowInter: {1}", step, setting));
    // step counts from 0, so a setting of 1 matches the end of the second stage. A value that is
    // still negative after the fallback means no stage interstitial in this level.
    if (setting < 0 || setting != step) return;
    if (tracking::KravelAdsManager::IsInterstitialReady())
      tracking::KravelAdsManager::ShowAd_Interstitial("StepInter", nullptr, true);
    else
      engine::Debug::Log("Interstitial not ready!");
  } catch (const std::exception& e) {
    SimpleLog::Log(std::string("Stage interstitial skipped: ") + e.what());
  }
}

void SequenceManager::FinishLevel(bool withDelay) {
  SoundConfig::getInstance()->StopAllMusic();
  // The delayed call captures nothing, so the sound does not depend on this runner still existing.
  CallFuncDelay::CallFunc(kVictorySoundDelay, false, [] { SoundConfig::getInstance()->PlaySoundVictory(); });
  // Scoring comes before the scene's completion call, so the stars and the missed extras are
  // already set when the win is handled.
  CalculateScore();
  SceneGame* scene = SceneGame::instance.get();
  if (!scene) return;
  if (withDelay)
    scene->OnCompleteLevelWithDelay();
  else
    scene->OnCompleteLevel();
}

void SequenceManager::CompleteLevel() { FinishLevel(false); }

engine::Routine SequenceManager::CompleteLevelOnDelay() {
  co_await engine::Seconds{m_DelayTime};
  FinishLevel(true);
}

void SequenceManager::CalculateScore() {
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  std::vector<std::string> names;
  // Starting from 3 on each call keeps a repeated scoring from subtracting twice. Two extras left
  // unwatched give 1 star, and sprites and names then hold two entries each, in matching order.
  m_TotalStar = 3;
  for (auto& extra : m_OptionalAds) {
    if (!extra || extra->m_HadWatchAds) continue;
    m_TotalStar -= 1;
    sprites.push_back(extra->m_ImageOptionIngredient);
    names.push_back(extra->m_ItemName);
  }
  if (SceneGame* scene = SceneGame::instance.get()) scene->SetStarScore(m_TotalStar, sprites, names);
}

void SequenceManager::DragItemDone() {
  int before = m_CurSortingItemDone;
  // The count goes up in every mode, but only SortObjects moves the bars.
  m_CurSortingItemDone += 1;
  if (m_GameMode != GameMode::SortObjects) return;
  if (SceneGame* scene = SceneGame::instance.get())
    FillBar(scene->imgProgressMain.get(), static_cast<float>(before + 1) / static_cast<float>(m_TotalSortingItem));
  engine::Ref<SequenceManager> self = this;
  CallFuncDelay::CallFunc(kPreviewDelay, false, [self] {
    SceneGame* s = SceneGame::instance.get();
    if (!self || !s) return;
    // Reads the count at the time the call runs, not when it was scheduled. With 5 items, the
    // first one done puts the main bar at 1/5 and this one at 2/5; if a second is done within the
    // half second, this gives 3/5.
    FillBar(s->imgProgressComplete.get(),
            static_cast<float>(self->m_CurSortingItemDone + 1) / static_cast<float>(self->m_TotalSortingItem));
  });
}

void SequenceManager::ClaimAdsReward(int m_jugdeId) {
  if (m_jugdeId == 3)
    StartActions(m_ListTweenClaimAdsReward3);
  else if (m_jugdeId == 2)
    StartActions(m_ListTweenClaimAdsReward2);
}

// m_GameMode and m_ListTweenSequence are not listed: LevelModel::StartLevel and LoadListSequence
// fill them at run time.
void SequenceManager::Reflect(engine::TypeBuilder<SequenceManager>& t) {
  t.Field("animEnding", &SequenceManager::animEnding)
      .Field("m_DelayTime", &SequenceManager::m_DelayTime)
      .Field("TEST_GAME", &SequenceManager::TEST_GAME)
      .Field("m_HideProgressBar", &SequenceManager::m_HideProgressBar)
      .Field("m_DragObjectMulti", &SequenceManager::m_DragObjectMulti)
      .Field("m_ListTweenClaimAdsReward2", &SequenceManager::m_ListTweenClaimAdsReward2)
      .Field("m_ListTweenClaimAdsReward3", &SequenceManager::m_ListTweenClaimAdsReward3)
      .Field("m_CurIndex", &SequenceManager::m_CurIndex)
      .Field("m_TotalSortingItem", &SequenceManager::m_TotalSortingItem)
      .Field("m_CurSortingItemDone", &SequenceManager::m_CurSortingItemDone)
      .Field("m_OptionalAds", &SequenceManager::m_OptionalAds)
      .Field("m_TotalStar", &SequenceManager::m_TotalStar)
      .Field("totalStep", &SequenceManager::totalStep)
      .Field("level_namecode", &SequenceManager::level_namecode)
      .Method("StartGameSequence", &SequenceManager::StartGameSequence)
      .Method("CompleteLevel", &SequenceManager::CompleteLevel)
      .Method("DragItemDone", &SequenceManager::DragItemDone)
      .Method("ClaimAdsReward", &SequenceManager::ClaimAdsReward);
}

// ---- unused level components ----

void Level::Reflect(engine::TypeBuilder<Level>& t) {
  t.Field("totalTime", &Level::totalTime)
      .Field("startTime", &Level::startTime)
      .Field("timeRemain", &Level::timeRemain)
      .Field("duration", &Level::duration)
      .Field("isDoneLevel", &Level::isDoneLevel)
      .Method("CompleteLevel", &Level::CompleteLevel);
}

void LevelManager::Awake() {
  engine::Ref<LevelManager> self = this;
  for (auto& l : listTotalLevel)
    if (l)
      l->resultLevel = [self](bool won) {
        if (self) self->CompleteLevel(won);
      };
}

void LevelManager::Reflect(engine::TypeBuilder<LevelManager>& t) {
  t.Field("listTotalLevel", &LevelManager::listTotalLevel);
}

// scrollToWorldAction is not a listed field; the hook set in RegisterSequenceTypes assigns it at
// run time.
void PageOfLevel::Reflect(engine::TypeBuilder<PageOfLevel>& t) { t.Field("listLevel", &PageOfLevel::listLevel); }

ENGINE_REGISTER(LevelModel)
ENGINE_REGISTER(SequenceManager)
ENGINE_REGISTER(Level)
ENGINE_REGISTER(LevelManager)
ENGINE_REGISTER(PageOfLevel)

}  // namespace game
