/*
 * Carries a finished level from the win report to the end-of-level screen, and switches the game
 * between paused and running. Both win entries set the completion flags and meet in Win, which
 * sends the tracking, saves the unlock and the stars, and after a configurable wait calls
 * ShowUIComplete. That starts the screen capture and, a moment later, puts up the win screen over
 * the captured picture. The delayed steps run from timers, so they check that the controller still
 * exists before they touch it.
 */
#include "sequence/SceneGame.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/application/GameConfigManager.h"
#include "foundation/application/GameDataManager.h"
#include "foundation/application/GameSetting.h"
#include "foundation/utils/CallFuncDelay.h"
#include "foundation/utils/SimpleLog.h"
#include "sequence/PendingFronts.h"
#include "sequence/SequenceManager.h"
#include "tracking/GameTracking.h"
#include "tracking/KravelAdsManager.h"
#include "tracking/MyPartnerBridge_Tracking.h"

namespace game {

void SceneGame::Awake() {
  // The first controller to wake keeps the slot; a later one does not replace it while it is set.
  if (!instance) instance = this;
}

void SceneGame::OnCompleteLevel() {
  if (isDoneLevel) return;
  isDoneLevel = true;
  GameDataManager::LEVEL_COMPLETED = true;
  if (m_MainGameUI) m_MainGameUI->SetActive(false);
  Win();
}

void SceneGame::OnCompleteLevelWithDelay() {
  // Setting the flag here also makes a later OnCompleteLevel return at once, so the win is not
  // counted twice.
  isDoneLevel = true;
  GameDataManager::LEVEL_COMPLETED = true;
  Win();
}

void SceneGame::Win() {
  TrackingLevelEnd(true, "");
  // The level after the finished one is opened: winning level 4 passes 5.
  GameDataManager::SetUnlockLevel(current_level + 1);
  SequenceManager* runner = current_level_obj ? current_level_obj->sequenceManager.get() : nullptr;
  GameDataManager::SetLevelStar(current_level, runner ? runner->m_TotalStar : 0);
  // One second is the fallback when there is no configuration manager.
  float wait = 1.0f;
  if (GameConfigManager* config = GameConfigManager::getInstance()) wait = config->WAIT_CAPTURE_SCREEN_TIME;
  engine::Ref<SceneGame> self = this;
  CallFuncDelay::CallFunc(wait, false, [self] {
    if (self) self->ShowUIComplete();
  });
}

void SceneGame::SetStarScore(int score, const std::vector<std::shared_ptr<engine::Sprite>>& sprites,
                             const std::vector<std::string>& names) {
  // The reset comes first in every case, so a score of 3 shows the win screen's reset state, while
  // a lower score such as 2 then adds its own sprites and names.
  pending::UIGameWin_ResetData();
  if (score != 3) pending::UIGameWin_SetScore(score, sprites, names);
}

void SceneGame::TrackingLevelEnd(bool is_win, const std::string& lose_cause) {
  try {
    // Real time also runs while the game is paused, so pauses count. Fractions are dropped: 75.9
    // seconds are sent as 75.
    int seconds = static_cast<int>(std::trunc(engine::Time::realtimeSinceStartup - startTime));
    SequenceManager* runner = current_level_obj ? current_level_obj->sequenceManager.get() : nullptr;
    int stage = runner ? runner->m_CurIndex : 0;
    std::string namecode = current_level_obj ? current_level_obj->namecode : GameDataManager::CURRENT_LEVEL_NAME;
    // The runner counts stages from 0 and the report from 1, so index 2 is sent as stage 3.
    tracking::MyPartnerBridge_Tracking::LogLevelEnd(current_level, use_booster_count, is_win, seconds, play_count < 2,
                                                    lose_cause, stage + 1, 0, continue_with, continue_time);
    if (is_win) {
      tracking::GameTracking::Track_LevelComplete(namecode, continue_time, seconds, runner ? runner->m_TotalStar : 0,
                                                  GameDataManager::HINT_WATCHED);
    } else {
      std::string stepName;
      // The name of the failing place grows from the sequence to its step to that step's action,
      // joined by underscores. An index equal to the list's size means that the list is finished,
      // and the name then stops at the level above.
      if (TweenSequence* s = runner ? runner->CurrentSequence() : nullptr) {
        stepName = s->GetNamecode();
        TweenStep* step = s->m_CurStepIndex < static_cast<int>(s->m_ListStep.size()) ? s->m_ListStep[s->m_CurStepIndex].get()
                                                                                     : nullptr;
        if (step) {
          stepName += "_" + step->GetNamecode();
          TweenEventModel* a = step->m_CurTweenIndex < static_cast<int>(step->m_ListTween.size())
                                   ? step->m_ListTween[step->m_CurTweenIndex].get()
                                   : nullptr;
          if (a) stepName += "_" + a->GetNamecode();
        }
      }
      // Reads as steps done over total, for instance "7/20".
      std::string stepNumber = fmt::format("{0}/{1}", GameDataManager::STEP_COUNT, runner ? runner->totalStep : 0);
      tracking::GameTracking::Track_LevelFail(namecode, stepName, stepNumber, continue_time, seconds,
                                              GameDataManager::HINT_WATCHED);
    }
  } catch (const std::exception& e) {
    SimpleLog::LogError(std::string("Level-end tracking failed: ") + e.what());
    SimpleLog::LogError("in SceneGame::TrackingLevelEnd");
  }
}

engine::Routine SceneGame::CaptureScreen() {
  // The picture is complete only once the frame has been drawn, so the capture waits for the
  // frame's end.
  co_await engine::EndOfFrame{};
  // One buffer: the previous capture is released when replaced.
  bufferTexture = engine::ScreenCapture::CaptureScreenshotAsTexture();
}

void SceneGame::ShowUIComplete() {
  // The capture is started before anything of the win screen appears, and the delay gives it time
  // to finish; otherwise the picture would contain the win screen itself.
  StartCoroutine(CaptureScreen());
  engine::Ref<SceneGame> self = this;
  CallFuncDelay::CallFunc(kScreenshotShowDelay, false, [self] {
    if (!self) return;
    if (self->bufferTexture && self->imgScreenShot) {
      float w = static_cast<float>(self->bufferTexture->width()), h = static_cast<float>(self->bufferTexture->height());
      // The sprite covers the whole texture with its pivot in the middle, at 100 pixels per unit.
      self->imgScreenShot->sprite = engine::Sprite::Create(self->bufferTexture, {0, 0, w, h}, {0.5f, 0.5f}, 100);
      self->imgScreenShot->preserveAspect = true;
    }
    pending::UIGameWin_Show();
    GameSetting* setting = GameSetting::getInstance();
    // Unlike RunAnimation, a missing settings object means no effects here.
    if (setting && setting->VFX && self->m_PanelConfetti) {
      self->m_PanelConfetti->SetActive(true);
      // The timer holds its own reference to the panel, so hiding the confetti does not depend on
      // this controller.
      engine::Ref<engine::GameObject> confetti = self->m_PanelConfetti;
      CallFuncDelay::CallFunc(kConfettiTime, false, [confetti] {
        if (confetti) confetti->SetActive(false);
      });
    }
    if (self->m_BtnHolder) self->m_BtnHolder->SetActive(true);
    if (self->btnNextLevel) self->btnNextLevel->gameObject()->SetActive(true);
    if (self->btnReplay) self->btnReplay->gameObject()->SetActive(false);
    // Just levels 1 and 2 send a first-journey step. Winning level 2 clears the flag, so later
    // levels send nothing from here.
    if (GameDataManager::IS_FIRST_JOURNEY) {
      if (self->current_level == 1) {
        tracking::GameTracking::TrackFirstJourneyStep(tracking::TrackingFirstJourney_Step::CompleteLevel1);
      } else if (self->current_level == 2) {
        tracking::GameTracking::TrackFirstJourneyStep(tracking::TrackingFirstJourney_Step::CompleteLevel_Popcorn);
        GameDataManager::IS_FIRST_JOURNEY = false;
      }
    }
    pending::KravelAdsManager_ShowAd_MRECBanner();
  });
}

void SceneGame::ShowBlockInteractor(bool is_show) {
  if (m_BlockInteractor) m_BlockInteractor->SetActive(is_show);
}

void SceneGame::DoPauseGame() {
  m_CurrentTimeScale = 0;
  // Scaled waits, such as those made with engine::Seconds, stand still until the scale is raised
  // again.
  engine::Time::timeScale = 0;
  ShowBlockInteractor(true);
}

void SceneGame::DoResumeGame() {
  // The scale goes back to 1, not to a value remembered from before the pause.
  m_CurrentTimeScale = 1;
  engine::Time::timeScale = 1;
  ShowBlockInteractor(false);
  tracking::KravelAdsManager::HideAd_MRECBanner();
}

void SceneGame::Reflect(engine::TypeBuilder<SceneGame>& t) {
  // Values set up while playing, such as startTime, current_level_obj and the counters, are left
  // out of the registration.
  t.Field("m_MainGameUI", &SceneGame::m_MainGameUI)
      .Field("m_BtnHolder", &SceneGame::m_BtnHolder)
      .Field("btnNextLevel", &SceneGame::btnNextLevel)
      .Field("btnReplay", &SceneGame::btnReplay)
      .Field("m_PanelConfetti", &SceneGame::m_PanelConfetti)
      .Field("imgProgressMain", &SceneGame::imgProgressMain)
      .Field("imgProgressComplete", &SceneGame::imgProgressComplete)
      .Field("m_ProgressBar", &SceneGame::m_ProgressBar)
      .Field("imgScreenShot", &SceneGame::imgScreenShot)
      .Field("current_level", &SceneGame::current_level)
      .Field("isDoneLevel", &SceneGame::isDoneLevel)
      .Field("isComplete", &SceneGame::isComplete)
      .Field("m_CurrentTimeScale", &SceneGame::m_CurrentTimeScale)
      .Field("m_BlockInteractor", &SceneGame::m_BlockInteractor)
      .Field("m_CookingProgress", &SceneGame::m_CookingProgress)
      .Field("m_ImgProgress", &SceneGame::m_ImgProgress);
}

ENGINE_REGISTER(SceneGame)

}  // namespace game
