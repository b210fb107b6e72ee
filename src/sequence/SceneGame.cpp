#include "sequence/SceneGame.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Shortcuts.UI.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/application/ApplicationManager.h"
#include "foundation/application/GameConfigManager.h"
#include "foundation/application/GameDataManager.h"
#include "foundation/application/GameSetting.h"
#include "foundation/application/MySceneManager.h"
#include "foundation/data/DBHelper.h"
#include "foundation/data/Records.h"
#include "foundation/sound/SoundConfig.h"
#include "foundation/utils/CallFuncDelay.h"
#include "foundation/utils/GameUtils.h"
#include "foundation/utils/MyUtils.h"
#include "foundation/utils/SimpleLog.h"
#include "sdk/analytics/PelvoLogEvents.h"
#include "tracking/GameTracking.h"
#include "tracking/KravelAdsManager.h"
#include "tracking/MyPartnerBridge_Tracking.h"
#include "ui/common/PopupAdBreak.h"
#include "ui/common/PopupLoading.h"
#include "ui/ingame/PopupHint.h"
#include "ui/level/PopupInfoLevel.h"
#include "ui/setting/PopupSetting.h"
#include "ui/setting/UIHeader.h"

namespace game {

namespace {

using sdk::Pelvo::StartLevelType;
using tracking::KravelAdsManager;
using tracking::MyPartnerBridge_Tracking;

void SetActive(const engine::Ref<engine::GameObject> &go, bool on) {
  if (go)
    go->SetActive(on);
}

void SetButton(const engine::Ref<engine::Button> &b, bool on) {
  if (b)
    b->gameObject()->SetActive(on);
}

// Runs `fn` on the controller when it still exists.
template <typename F> std::function<void()> OnSelf(SceneGame *scene, F fn) {
  engine::Ref<SceneGame> self = scene;
  return [self, fn] {
    if (self)
      fn(self.get());
  };
}

void SetPopupAlpha(engine::CanvasGroup *group, engine::GameObject *go,
                   float alpha) {
  if (group && go && go->activeInHierarchy())
    group->alpha = alpha;
}

} // namespace

// ---- lifecycle ----

void SceneGame::Awake() {
  if (instance && instance.get() != this)
    return;
  instance = this;
  GameSceneLink::Register(this, this);
  ApplicationManager::s_GameSceneTimeScale = [](float &scale) {
    if (!instance)
      return false;
    scale = instance->m_CurrentTimeScale;
    return true;
  };
  InitLevel();
  play_count = GameDataManager::getInstance()->CountLevelPlay(current_level);
  MyPartnerBridge_Tracking::LogLevelStart(current_level, play_count < 2,
                                          StartLevelType::New, "", 0);
}

void SceneGame::Start() {
  GameDataManager::IS_IN_GAME = true;
  MyPartnerBridge_Tracking::SetCurrentScreenName(GetName());
  if (auto *header = UIHeader::getInstance())
    header->Hide();
}

void SceneGame::OnDestroy() {
  if (instance.get() == this) {
    ReportQuit();
    instance = nullptr;
  }
  GameSceneLink::Unregister(this);
  sequenceWarningTimer.Kill();
}

void SceneGame::ReportQuit() {
  // Once per level: leaving through GoToSceneHome and the destruction that
  // follows are one departure.
  if (!GameDataManager::IS_IN_GAME || GameDataManager::LEVEL_COMPLETED ||
      m_QuitReported)
    return;
  m_QuitReported = true;
  TrackingLevelEnd(false, "quit");
}

// ---- level set-up ----

SequenceManager *SceneGame::Runner() const {
  return current_level_obj ? current_level_obj->sequenceManager.get() : nullptr;
}

std::string SceneGame::LevelNamecode() const {
  return current_level_obj ? current_level_obj->namecode
                           : GameDataManager::CURRENT_LEVEL_NAME;
}

void SceneGame::SetupLevel(int level,
                           const std::shared_ptr<LevelTemplate> &model) {
  SoundConfig::getInstance()->PlayMusicInLevel();
  if (imgProgressMain)
    imgProgressMain->fillAmount = 0;
  if (imgProgressComplete)
    imgProgressComplete->fillAmount = 0;
  current_level = level;
  current_level_obj = nullptr;
  GameMode = game::GameMode::Normal;
  if (model && model->prefab) {
    engine::GameObject *root = model->prefab->Instantiate(m_LevelHolder.get());
    LevelModel *lm = root ? root->GetComponent<LevelModel>() : nullptr;
    if (lm) {
      current_level_obj = lm;
      GameMode = lm->m_Gamemode;
    } else {
      SimpleLog::LogError("SceneGame: the template of level " +
                          std::to_string(level) + " (\"" + model->path +
                          "\") has no LevelModel at its root");
    }
  } else {
    engine::Debug::LogWarning("SceneGame: level " + std::to_string(level) +
                              " has no template; the clock runs without it");
  }
  if (txtTimer)
    txtTimer->gameObject()->SetActive(true);
  StopWarningTimer();
  if (m_UILife)
    m_UILife->gameObject()->SetActive(false);
}

void SceneGame::LoadLevel() {
  if (engine::Camera *cam = engine::Camera::main()) {
    cam->orthographicSize = GameUtils::CalcOptimizeCamera(kCameraSize);
    engine::tween::Tweens::Kill(cam);
    engine::tween::Tweens::Kill(cam->transform());
  }
  if (m_LevelHolder) {
    for (int i = m_LevelHolder->childCount() - 1; i >= 0; --i)
      engine::Object::Destroy(m_LevelHolder->GetChild(i)->gameObject());
  }
  GameDataManager *data = GameDataManager::getInstance();
  SetupLevel(data->m_CurrentLevelNumber, data->m_CurrentLevelModel);
}

void SceneGame::InitLevel() {
  // A failed set-up must not stop the scene: the clock still runs.
  try {
    LoadLevel();
  } catch (const std::exception &e) {
    SimpleLog::LogError(std::string("SceneGame: level set-up failed: ") +
                        e.what());
  }
  GameDataManager::STEP_COUNT = 0;
  GameDataManager::HINT_WATCHED = 0;
  GameDataManager::CURRENT_LEVEL_NAME = LevelNamecode();
  GameDataManager::LEVEL_COMPLETED = false;
  isTimeStart = false;
  isDoneLevel = false;
  isComplete = false;
  m_LostLevel = false;
  m_QuitReported = false;
  continue_time = 0;
  continue_with.clear();
  PopupHint::ResetHint();
  if (m_UIComplete)
    m_UIComplete->ResetAdBtnState();
  if (auto g = DBHelper::GetGameData(); g && g->data) {
    g->data->game_start_count += 1;
    DBHelper::SaveGameData(g, false);
  }
  if (GameDataManager::IS_FIRST_JOURNEY) {
    if (current_level == 1)
      tracking::GameTracking::TrackFirstJourneyStep(
          tracking::TrackingFirstJourney_Step::StartLevel1);
    else if (current_level == 2)
      tracking::GameTracking::TrackFirstJourneyStep(
          tracking::TrackingFirstJourney_Step::StartLevel_Popcorn);
  }
  if (engine::Camera *cam = engine::Camera::main()) {
    engine::Vector3 p = cam->transform()->position();
    cam->transform()->SetPosition({0, 0, p.z});
  }
  SetActive(m_MainGameUI, true);
  engine::Time::timeScale = 1;
  startTime = static_cast<float>(engine::Time::realtimeSinceStartup);
  float limit = 180;
  if (GameConfigManager *config = GameConfigManager::getInstance())
    limit = static_cast<float>(
        config->GetLevelTime(GameDataManager::CURRENT_LEVEL_NAME));
  duration = timeRemain = limit;
  ShowBlockInteractor(false);
  tracking::GameTracking::Track_LevelStart(GameDataManager::CURRENT_LEVEL_NAME);
}

void SceneGame::DoNextLevel() {
  GameDataManager::getInstance()->NextLevel();
  InitLevel();
  if (auto *info = PopupInfoLevelIngame::getInstance()) {
    info->LoadInfoLv(current_level, current_level_obj.get());
    info->Show();
  }
  play_count = GameDataManager::getInstance()->CountLevelPlay(current_level);
  MyPartnerBridge_Tracking::LogLevelStart(current_level, play_count < 2,
                                          StartLevelType::New, "", 0);
}

void SceneGame::DoSkipLevel(const std::string &placement) {
  tracking::GameTracking::TrackSkipLevel(current_level, placement);
  GameDataManager::getInstance()->NextLevel();
  PopupLoading::ShowWithDelay("Loading...", kSkipLoadingTime);
  InitLevel();
  play_count = GameDataManager::getInstance()->CountLevelPlay(current_level);
  MyPartnerBridge_Tracking::LogLevelStart(current_level, play_count < 2,
                                          StartLevelType::SkipLevel, "", 0);
}

void SceneGame::RestartLevel() {
  InitLevel();
  // Counted in the row's properties only; the row is saved by later writes.
  int count = 0;
  if (auto g = DBHelper::GetGameData(); g && g->data)
    count = g->data->CountLevelPlay(current_level);
  MyPartnerBridge_Tracking::LogLevelStart(current_level, count < 2,
                                          StartLevelType::Restart, "", 0);
}

void SceneGame::StartLevel() {
  if (current_level_obj)
    current_level_obj->StartLevel();
  SoundConfig::getInstance()->PlayMusicInGameList();
}

// ---- pause ----

void SceneGame::ShowBlockInteractor(bool is_show) {
  SetActive(m_BlockInteractor, is_show);
}

void SceneGame::DoPauseGame() {
  m_CurrentTimeScale = 0;
  engine::Time::timeScale = 0;
  ShowBlockInteractor(true);
}

void SceneGame::DoResumeGame() {
  m_CurrentTimeScale = 1;
  engine::Time::timeScale = 1;
  ShowBlockInteractor(false);
  KravelAdsManager::HideAd_MRECBanner();
}

// ---- the clock ----

void SceneGame::Update() {
  if (!isTimeStart &&
      (engine::Input::GetMouseButtonDown(0) || engine::Input::touchCount() > 0))
    isTimeStart = true;
}

void SceneGame::FixedUpdate() {
  if (isDoneLevel || isComplete)
    return;
  if (isTimeStart)
    timeRemain -= engine::Time::fixedDeltaTime;
  if (timeRemain < kWarningTime)
    StartWarningTimer();
  if (timeRemain < 0) {
    if (resultLevel)
      resultLevel(false);
    OnTimeUp();
    return;
  }
  if (txtTimer)
    txtTimer->text = MyUtils::FormatTimeSecondsSimpleNumber(
        static_cast<int>(std::trunc(timeRemain)));
}

void SceneGame::StartWarningTimer() {
  if (is_warning_timer || !txtTimer)
    return;
  is_warning_timer = true;
  namespace tw = engine::tween;
  sequenceWarningTimer =
      tw::Tweens::Sequence()
          .Append(tw::DOColor(txtTimer.get(), engine::Color{1, 0, 0, 1}, 1)
                      .SetEase(tw::Ease::InQuart))
          .Append(tw::DOColor(txtTimer.get(), engine::Color::white(), 1)
                      .SetEase(tw::Ease::OutQuart))
          .SetLoops(-1)
          .SetTarget(static_cast<const engine::Object *>(txtTimer.get()));
}

void SceneGame::StopWarningTimer() {
  sequenceWarningTimer.Kill();
  sequenceWarningTimer = {};
  is_warning_timer = false;
  if (txtTimer)
    txtTimer->color = engine::Color::white();
}

// ---- losses ----

void SceneGame::EndByLoss(bool outOfHearts) {
  m_CurrentTimeScale = 0;
  GameDataManager::LEVEL_COMPLETED = true;
  engine::Time::timeScale = 0;
  ShowBlockInteractor(true);
  isDoneLevel = true;
  m_LostLevel = true;
  if (txtTimer)
    txtTimer->gameObject()->SetActive(false);
  SoundConfig *sounds = SoundConfig::getInstance();
  sounds->StopAllMusic();
  sounds->PlaySoundPopupDefeat();
  auto fail = OnSelf(this, [](SceneGame *s) { s->ShowUIFail(); });
  if (outOfHearts) {
    if (m_PopupLifeup)
      m_PopupLifeup->Show(
          OnSelf(this, [](SceneGame *s) { s->OnClickAddHeartLose(); }), fail);
  } else {
    if (m_PopupTimeUp)
      m_PopupTimeUp->Show(
          OnSelf(this, [](SceneGame *s) { s->OnClickAddTimeLose(); }), fail);
  }
}

void SceneGame::OnTimeUp() { EndByLoss(false); }
void SceneGame::OnLifeup() { EndByLoss(true); }

void SceneGame::ShowUIFail() {
  SetActive(m_UIFail, true);
  TrackingLevelEnd(false, "out of time");
  KravelAdsManager::ShowAd_MRECBanner();
  SetActive(m_BtnHolder, true);
  SetButton(btnReplay, true);
  SetButton(btnNextLevel, false);
}

void SceneGame::ContinueCommon(const std::string &continueWith) {
  DoResumeGame();
  if (txtTimer)
    txtTimer->gameObject()->SetActive(true);
  StopWarningTimer();
  HideMainUI();
  isDoneLevel = false;
  m_LostLevel = false;
  continue_with = continueWith;
  continue_time += 1;
  int stored = 0;
  if (auto g = DBHelper::GetGameData(); g && g->data)
    stored = g->data->GetLevelPlayCount(current_level);
  play_count = stored + 1;
  MyPartnerBridge_Tracking::LogLevelStart(current_level, play_count < 2,
                                          StartLevelType::Revive, continueWith,
                                          continue_time);
}

void SceneGame::ContinueLevelAfterRevive(const std::string &continueWith) {
  if (GameMode == game::GameMode::OptionTool && m_UILife &&
      m_UILife->m_CurrentHeart <= 0) {
    m_UILife->SetHeart(m_UILife->MAX_HEART);
  } else {
    isDoneLevel = false;
    timeRemain = timeRemain > 0 ? timeRemain + kContinueTime : kContinueTime;
  }
  ContinueCommon(continueWith);
}

void SceneGame::ContinueLevelAfterReviveHeart(const std::string &continueWith) {
  if (m_UILife)
    m_UILife->SetHeart(m_UILife->MAX_HEART);
  ContinueCommon(continueWith);
}

void SceneGame::HideMainUI() {
  SetActive(m_BtnHolder, false);
  if (m_UIComplete)
    m_UIComplete->gameObject()->SetActive(false);
  SetActive(m_UIFail, false);
  if (m_PopupTimeUp && m_PopupTimeUp->IsShowing())
    m_PopupTimeUp->Hide();
  if (m_PopupLifeup && m_PopupLifeup->IsShowing())
    m_PopupLifeup->Hide();
  KravelAdsManager::HideAd_MRECBanner();
}

void SceneGame::DoAddGameTime(float time) {
  isDoneLevel = false;
  timeRemain = std::max(timeRemain, 0.f) + time;
}

void SceneGame::Remove1Heart() {
  if (GameMode != game::GameMode::OptionTool || !m_UILife)
    return;
  m_UILife->Remove1Heart();
  if (m_UILife->m_CurrentHeart <= 0)
    OnLifeup();
}

// ---- the win ----

void SceneGame::OnCompleteLevel() {
  if (isDoneLevel)
    return;
  isDoneLevel = true;
  GameDataManager::LEVEL_COMPLETED = true;
  SetActive(m_MainGameUI, false);
  Win();
}

void SceneGame::OnCompleteLevelWithDelay() {
  // A lost level stays lost: its ending animation may still be running when
  // the clock ran out.
  if (isDoneLevel && m_LostLevel) {
    SimpleLog::Log("SceneGame: a win after the level was lost is ignored");
    return;
  }
  isDoneLevel = true;
  GameDataManager::LEVEL_COMPLETED = true;
  Win();
}

void SceneGame::Win() {
  TrackingLevelEnd(true, "");
  GameDataManager::SetUnlockLevel(current_level + 1);
  SequenceManager *runner = Runner();
  GameDataManager::SetLevelStar(
      current_level, std::clamp(runner ? runner->m_TotalStar : 3, 1, 3));
  float wait = 1.0f;
  if (GameConfigManager *config = GameConfigManager::getInstance())
    wait = config->WAIT_CAPTURE_SCREEN_TIME;
  CallFuncDelay::CallFunc(
      wait, false, OnSelf(this, [](SceneGame *s) { s->ShowUIComplete(); }));
}

void SceneGame::SetStarScore(
    int score, const std::vector<std::shared_ptr<engine::Sprite>> &sprites,
    const std::vector<std::string> &names) {
  if (!m_UIComplete)
    return;
  m_UIComplete->ResetData();
  // The win screen shows one to three stars.
  score = std::clamp(score, 1, 3);
  if (score == 3)
    return;
  m_UIComplete->m_ListOptionalItemSprite = sprites;
  m_UIComplete->m_ListOptionalItemName = names;
  m_UIComplete->m_TotalScore = score;
  engine::Ref<SceneGame> self = this;
  m_UIComplete->m_OnClaimAdsReward = [self](int m_case) {
    if (self)
      self->WatchAdsClaimStar(m_case);
  };
  m_UIComplete->SetScore();
}

void SceneGame::WatchAdsClaimStar(int m_case) {
  if (m_case == 2 || m_case == 3) {
    if (current_level_obj)
      current_level_obj->ClaimAdsReward(m_case);
    if (SequenceManager *runner = Runner()) {
      int before = runner->m_TotalStar;
      runner->m_TotalStar = std::min(3, before + 1);
      GameDataManager::SetLevelStar(current_level,
                                    std::clamp(before + 1, 1, 3));
    }
  }
  CallFuncDelay::CallFunc(kClaimReshowDelay, false,
                          OnSelf(this, [](SceneGame *s) {
                            if (s->m_UIComplete)
                              s->m_UIComplete->gameObject()->SetActive(false);
                            SetActive(s->m_BtnHolder, false);
                            KravelAdsManager::HideAd_MRECBanner();
                            s->ShowUIComplete();
                          }));
}

engine::Routine SceneGame::CaptureScreen() {
  // The ad-break and loading covers stay out of the picture.
  PopupAdBreak *adBreak = PopupAdBreak::instance.get();
  PopupLoading *loading = PopupLoading::instance.get();
  if (adBreak)
    SetPopupAlpha(adBreak->canvasGroup.get(), adBreak->gameObject(), 0);
  if (loading)
    SetPopupAlpha(loading->canvasGroup.get(), loading->gameObject(), 0);
  co_await engine::EndOfFrame{};
  // One buffer: the previous capture is released when replaced.
  bufferTexture = engine::ScreenCapture::CaptureScreenshotAsTexture();
  adBreak = PopupAdBreak::instance.get();
  loading = PopupLoading::instance.get();
  if (adBreak)
    SetPopupAlpha(adBreak->canvasGroup.get(), adBreak->gameObject(), 1);
  if (loading)
    SetPopupAlpha(loading->canvasGroup.get(), loading->gameObject(), 1);
}

void SceneGame::ShowUIComplete() {
  StartCoroutine(CaptureScreen());
  CallFuncDelay::CallFunc(
      kScreenshotShowDelay, false, OnSelf(this, [](SceneGame *self) {
        if (self->bufferTexture && self->imgScreenShot) {
          float w = static_cast<float>(self->bufferTexture->width()),
                h = static_cast<float>(self->bufferTexture->height());
          self->imgScreenShot->sprite = engine::Sprite::Create(
              self->bufferTexture, {0, 0, w, h}, {0.5f, 0.5f}, 100);
          self->imgScreenShot->preserveAspect = true;
        }
        if (self->m_UIComplete)
          self->m_UIComplete->gameObject()->SetActive(true);
        GameSetting *setting = GameSetting::getInstance();
        if (setting && setting->VFX && self->m_PanelConfetti) {
          self->m_PanelConfetti->SetActive(true);
          engine::Ref<engine::GameObject> confetti = self->m_PanelConfetti;
          CallFuncDelay::CallFunc(kConfettiTime, false, [confetti] {
            if (confetti)
              confetti->SetActive(false);
          });
        }
        SetActive(self->m_BtnHolder, true);
        SetButton(self->btnNextLevel, true);
        SetButton(self->btnReplay, false);
        if (GameDataManager::IS_FIRST_JOURNEY) {
          if (self->current_level == 1) {
            tracking::GameTracking::TrackFirstJourneyStep(
                tracking::TrackingFirstJourney_Step::CompleteLevel1);
          } else if (self->current_level == 2) {
            tracking::GameTracking::TrackFirstJourneyStep(
                tracking::TrackingFirstJourney_Step::CompleteLevel_Popcorn);
            GameDataManager::IS_FIRST_JOURNEY = false;
          }
        }
        KravelAdsManager::ShowAd_MRECBanner();
      }));
}

void SceneGame::TrackingLevelEnd(bool is_win, const std::string &lose_cause) {
  try {
    int seconds = static_cast<int>(
        std::trunc(engine::Time::realtimeSinceStartup - startTime));
    SequenceManager *runner = Runner();
    int stage = runner ? runner->m_CurIndex : 0;
    std::string namecode = LevelNamecode();
    MyPartnerBridge_Tracking::LogLevelEnd(
        current_level, use_booster_count, is_win, seconds, play_count < 2,
        lose_cause, stage + 1, 0, continue_with, continue_time);
    if (is_win) {
      tracking::GameTracking::Track_LevelComplete(
          namecode, continue_time, seconds, runner ? runner->m_TotalStar : 0,
          GameDataManager::HINT_WATCHED);
    } else {
      std::string stepName;
      if (TweenSequence *s = runner ? runner->CurrentSequence() : nullptr) {
        stepName = s->GetNamecode();
        TweenStep *step =
            s->m_CurStepIndex >= 0 &&
                    s->m_CurStepIndex < static_cast<int>(s->m_ListStep.size())
                ? s->m_ListStep[s->m_CurStepIndex].get()
                : nullptr;
        if (step) {
          stepName += "_" + step->GetNamecode();
          TweenEventModel *a =
              step->m_CurTweenIndex >= 0 &&
                      step->m_CurTweenIndex <
                          static_cast<int>(step->m_ListTween.size())
                  ? step->m_ListTween[step->m_CurTweenIndex].get()
                  : nullptr;
          if (a)
            stepName += "_" + a->GetNamecode();
        }
      }
      std::string stepNumber =
          fmt::format("{0}/{1}", GameDataManager::STEP_COUNT,
                      runner ? runner->totalStep : 0);
      tracking::GameTracking::Track_LevelFail(namecode, stepName, stepNumber,
                                              continue_time, seconds,
                                              GameDataManager::HINT_WATCHED);
    }
  } catch (const std::exception &e) {
    SimpleLog::LogError(std::string("Level-end tracking failed: ") + e.what());
    SimpleLog::LogError("in SceneGame::TrackingLevelEnd");
  }
}

// ---- buttons ----

void SceneGame::OnClickNextLevel() {
  KravelAdsManager::ShowAd_Interstitial(
      "EndLevel",
      OnSelf(this,
             [](SceneGame *s) {
               engine::Debug::Log("Test interstitial callback");
               s->DoNextLevel();
             }),
      false);
  HideMainUI();
}

void SceneGame::OnClickRestart() {
  KravelAdsManager::ShowAd_Interstitial(
      "EndLevel",
      OnSelf(this,
             [](SceneGame *s) {
               engine::Debug::Log("Test interstitial callback");
               s->RestartLevel();
             }),
      false);
  HideMainUI();
}

void SceneGame::OnClickExit() {
  KravelAdsManager::ShowAd_Interstitial(
      "EndLevel", OnSelf(this, [](SceneGame *s) { s->GoToSceneHome(); }),
      false);
}

void SceneGame::OnClickHome() { GoToSceneHome(); }

namespace {
// The rewarded request whose reward runs `onReward` on the controller.
void Rewarded(SceneGame *scene, const char *item, const char *type,
              const std::string &placement,
              std::function<void(SceneGame *)> onReward) {
  engine::Ref<SceneGame> self = scene;
  KravelAdsManager::ShowAd_RewardedVideo(item, type, placement,
                                         [self, onReward](bool ok) {
                                           if (ok && self)
                                             onReward(self.get());
                                         });
}
} // namespace

void SceneGame::OnClickReplay() {
  Rewarded(this, "continue", "booster_revive", "BtnContinue",
           [](SceneGame *s) { s->ContinueLevelAfterRevive("booster_revive"); });
}

void SceneGame::OnClickAddTimeLose() {
  Rewarded(this, "continue_with_ads", "booster_revive", "BtnContinueWithAds",
           [](SceneGame *s) { s->ContinueLevelAfterRevive("booster_revive"); });
}

void SceneGame::OnClickAddHeartLose() {
  Rewarded(this, "continue_with_ads", "booster_revive_heart",
           "BtnContinueWithAds", [](SceneGame *s) {
             s->ContinueLevelAfterReviveHeart("booster_revive_heart");
           });
}

void SceneGame::OnClickOfferTime() {
  DoPauseGame();
  if (m_PopupTimeUp)
    m_PopupTimeUp->Show(OnSelf(this, [](SceneGame *s) { s->OnClickAddTime(); }),
                        OnSelf(this, [](SceneGame *s) { s->DoResumeGame(); }));
}

void SceneGame::OnClickAddTime() {
  std::string placement = m_PopupTimeUp && m_PopupTimeUp->btnAddTime
                              ? m_PopupTimeUp->btnAddTime->gameObject()->name()
                              : std::string();
  Rewarded(this, "add_time", "booster_time", placement, [](SceneGame *s) {
    s->isDoneLevel = false;
    s->timeRemain =
        s->timeRemain > 0 ? s->timeRemain + kContinueTime : kContinueTime;
    s->DoResumeGame();
    if (s->m_PopupTimeUp)
      s->m_PopupTimeUp->Hide();
  });
}

void SceneGame::OnSkipLevelByAdClick(const std::string &placement,
                                     std::function<void(bool)> callback) {
  engine::Ref<SceneGame> self = this;
  KravelAdsManager::ShowAd_RewardedVideo("skip_level", "booster_skip",
                                         placement,
                                         [self, placement, callback](bool ok) {
                                           if (callback)
                                             callback(ok);
                                           if (ok && self)
                                             self->DoSkipLevel(placement);
                                         });
}

void SceneGame::OnClickSkipLevelByAd() {
  OnSkipLevelByAdClick("BtnSkipLevelInGame", [](bool) {});
}

void SceneGame::OnClickMenu() {
  if (auto *popup = PopupSettingIngame::getInstance())
    popup->Show(OnSelf(this, [](SceneGame *s) { s->DoPauseGame(); }),
                OnSelf(this, [](SceneGame *s) { s->DoResumeGame(); }));
}

void SceneGame::OnClickBtnHint() {
  int stage = 0, step = 0;
  if (SequenceManager *runner = Runner()) {
    stage = runner->m_CurIndex;
    if (TweenSequence *s = runner->CurrentSequence())
      step = s->m_CurStepIndex;
  }
  if (auto *hint = PopupHint::getInstance())
    hint->Show(LevelNamecode(), stage, step);
}

void SceneGame::GoToSceneHome() {
  ReportQuit();
  SoundConfig::getInstance()->StopAllMusic();
  KravelAdsManager::ShowAd_Banner();
  MySceneManager::LoadScene(SceneConfig::SCENE_HOME, true, true, "");
}

// ---- progress ----

void SceneGame::ActiveProgressBar(bool active) {
  SetActive(m_ProgressBar, active);
}

void SceneGame::SetProgressMain(float value) {
  if (imgProgressMain)
    engine::tween::DOFillAmount(imgProgressMain.get(), value,
                                SequenceManager::kBarFillTime);
}

void SceneGame::SetProgressComplete(float value) {
  if (imgProgressComplete)
    engine::tween::DOFillAmount(imgProgressComplete.get(), value,
                                SequenceManager::kBarFillTime);
}

void SceneGame::CompleteLevel() {
  if (resultLevel)
    resultLevel(true);
}

void SceneGame::Reflect(engine::TypeBuilder<SceneGame> &t) {
  t.Field("m_LevelHolder", &SceneGame::m_LevelHolder)
      .Field("m_MainGameUI", &SceneGame::m_MainGameUI)
      .Field("m_PopupTimeUp", &SceneGame::m_PopupTimeUp)
      .Field("m_PopupLifeup", &SceneGame::m_PopupLifeup)
      .Field("m_UIComplete", &SceneGame::m_UIComplete)
      .Field("m_UIFail", &SceneGame::m_UIFail)
      .Field("m_BtnHolder", &SceneGame::m_BtnHolder)
      .Field("btnNextLevel", &SceneGame::btnNextLevel)
      .Field("btnReplay", &SceneGame::btnReplay)
      .Field("m_PanelConfetti", &SceneGame::m_PanelConfetti)
      .Field("txtTimer", &SceneGame::txtTimer)
      .Field("imgProgressMain", &SceneGame::imgProgressMain)
      .Field("imgProgressComplete", &SceneGame::imgProgressComplete)
      .Field("m_ProgressBar", &SceneGame::m_ProgressBar)
      .Field("imgScreenShot", &SceneGame::imgScreenShot)
      .Field("m_UILife", &SceneGame::m_UILife)
      .Field("m_BlockInteractor", &SceneGame::m_BlockInteractor)
      .Field("m_CookingProgress", &SceneGame::m_CookingProgress)
      .Field("m_ImgProgress", &SceneGame::m_ImgProgress)
      .Field("current_level", &SceneGame::current_level)
      .Field("duration", &SceneGame::duration)
      .Field("timeRemain", &SceneGame::timeRemain)
      .Field("isTimeStart", &SceneGame::isTimeStart)
      .Field("isDoneLevel", &SceneGame::isDoneLevel)
      .Field("isComplete", &SceneGame::isComplete)
      .Field("m_CurrentTimeScale", &SceneGame::m_CurrentTimeScale)
      .Method("OnClickNextLevel", &SceneGame::OnClickNextLevel)
      .Method("OnClickRestart", &SceneGame::OnClickRestart)
      .Method("OnClickExit", &SceneGame::OnClickExit)
      .Method("OnClickHome", &SceneGame::OnClickHome)
      .Method("OnClickReplay", &SceneGame::OnClickReplay)
      .Method("OnClickAddTimeLose", &SceneGame::OnClickAddTimeLose)
      .Method("OnClickAddHeartLose", &SceneGame::OnClickAddHeartLose)
      .Method("OnClickOfferTime", &SceneGame::OnClickOfferTime)
      .Method("OnClickAddTime", &SceneGame::OnClickAddTime)
      .Method("OnClickSkipLevelByAd", &SceneGame::OnClickSkipLevelByAd)
      .Method("OnClickMenu", &SceneGame::OnClickMenu)
      .Method("OnClickBtnHint", &SceneGame::OnClickBtnHint)
      .Method("StartLevel", &SceneGame::StartLevel)
      .Method("DoAddGameTime", &SceneGame::DoAddGameTime)
      .Method("Remove1Heart", &SceneGame::Remove1Heart)
      .Method("ActiveProgressBar", &SceneGame::ActiveProgressBar)
      .Method("SetProgressMain", &SceneGame::SetProgressMain)
      .Method("SetProgressComplete", &SceneGame::SetProgressComplete)
      .Method("CompleteLevel", &SceneGame::CompleteLevel)
      .Method("SetCompleteLevel", &SceneGame::SetCompleteLevel)
      .Method("ReviveLife", &SceneGame::ReviveLife)
      .Method("DoPauseGame", &SceneGame::DoPauseGame)
      .Method("DoResumeGame", &SceneGame::DoResumeGame);
}

ENGINE_REGISTER(SceneGame)

} // namespace game
