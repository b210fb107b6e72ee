/*
 * Runs the start-up as a chain of callbacks from opening the database to loading the home scene.
 * Awake prepares the player's data and hooks the kernel; the kernel's signal starts the catalogue
 * load, whose callback leads to the app-open attempts or straight to OnReadyPlay, and from there
 * to OnClickPlay. Beside this chain, Update fills the bar from the phase fields that Start and
 * NextPhraseLoading set. The bar only displays progress and does not trigger any step.
 */
#include "sequence/SceneSplash.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/application/ApplicationManager.h"
#include "foundation/application/GameConfigManager.h"
#include "foundation/application/GameDataManager.h"
#include "foundation/application/GamePlayerPrefs.h"
#include "foundation/application/GameSetting.h"
#include "foundation/application/LocalNotificationMgr.h"
#include "foundation/application/MyDeviceVibrationManager.h"
#include "foundation/application/MySceneManager.h"
#include "foundation/data/DBHelper.h"
#include "foundation/data/DBService.h"
#include "foundation/data/Records.h"
#include "foundation/sound/SoundConfig.h"
#include "foundation/utils/CallFuncDelay.h"
#include "foundation/utils/SimpleLog.h"
#include "sdk/analytics/FireBaseController.h"
#include "sdk/core/Kernel.h"
#include "sequence/SequenceManager.h"
#include "tracking/GameTracking.h"
#include "tracking/KravelAdsManager.h"
#include "tracking/KravelFirebase_RemoteConfig.h"
#include "tracking/KravelTracking.h"
#include "tracking/MyPartnerBridge_Tracking.h"
#include "ui/level/PopupInfoLevel.h"
#include "ui/setting/UIHeader.h"

namespace game {
namespace {

// A start-up phase's studio event, without parameters.
void Track(const char* eventName) {
  // The cast gives the null pointer its type, so the call is bound to the form that takes a Params
  // pointer.
  tracking::KravelTracking::LogEvent(eventName, static_cast<const tracking::KravelTracking::Params*>(nullptr));
}

bool IsFirstSession() {
  auto g = DBHelper::GetGameData();
  // A missing row counts as a first session, as does a count of 0 or 1; from 2 on the player is a
  // returning one.
  return !g || !g->data || g->data->session_count < 2;
}

}  // namespace

float SceneSplash::ProgressBefore(int phase) {
  float sum = 0;
  // Phase 3 gives 20 + 40 + 20 = 80. Phase numbers beyond the last still give 100, and 0 or less
  // gives 0.
  for (int i = 0; i < std::min(phase, kPhaseCount); ++i) sum += LOADING_PHARASE_PERCENT[i];
  return sum;
}

float SceneSplash::BarValue(int phase, float progress, float elapsed) {
  if (phase >= kPhaseCount) return 1;
  float share = LOADING_PHARASE_PERCENT[std::max(phase, 0)];
  // In phase 1 with 20 percent reached, 2.5 seconds give half of the 40 percent share, so the bar
  // stands at 0.40. From 4.75 seconds on the cap holds it at 0.58, which leaves the rest of the
  // share to the actual change of phase.
  float part = std::clamp(elapsed / PHRASE_TIME, 0.f, kPhaseTimeCap);
  return (progress + share * part) / 100.f;
}

void SceneSplash::SetBar(float value) {
  if (m_PrgBar) m_PrgBar->SetValue(value);
}

void SceneSplash::Awake() {
  // The database, and a memory cache that starts empty.
  if (auto* db = DBService::getInstance()) db->Init(nullptr);
  DBHelper::ClearCache();

  // The first opening on this install: a fresh player.
  if (GamePlayerPrefs::GetInt(GamePlayerPrefs::PREF_FIRST_OPEN, 0) <= 0) {
    GameDataManager::IS_FIRST_JOURNEY = true;
    // From now on the stored mark keeps later launches out of this branch, which wipes the
    // player's data.
    GamePlayerPrefs::SetInt(GamePlayerPrefs::PREF_FIRST_OPEN, 1);
    DBHelper::ClearAllPlayerData();
    // The new row has to follow the wipe, or it would be cleared with the old data.
    DBHelper::SaveGameData(DBGameData::NewGameData(), false);
  }

  // This session.
  auto g = DBHelper::GetGameData();
  tracking::GameTracking::TrackSession(g);
  // Saved after TrackSession has worked on the row, so that its changes to the row are stored.
  DBHelper::SaveGameData(g, false);
  GamePlayerPrefs::IncreaseOpenGameCount();

  // The SDK hooks.
  SimpleLog::Log("Splash: Init SDK");
  Track("splash_init_sdk");
  engine::Ref<SceneSplash> self = this;
  // The handle is kept because OnDestroy needs it to take this callback off the kernel's action,
  // which is reached statically and not owned by the scene.
  m_KernelLoadedHandle = sdk::Kernel::KernelLoaded().Action.Add([self] {
    if (self) self->OnSDKInitComplete();
  });
  m_KernelHooked = true;
  auto* analytics = sdk::Kernel::Resolve<sdk::FireBaseController>();
  if (sdk::BooleanAction* ready = analytics ? analytics->RemoteConfigReady() : nullptr) {
    // Runs once, when remote configuration is first active; the
    // configuration manager outlives this scene.
    ready->Action.Add([](bool) {
      if (auto* config = GameConfigManager::getInstance()) config->LoadConfig();
    });
  } else {
    SimpleLog::LogWarning(
        "Splash: no analytics service with remote configuration; the configuration loads with the kernel only");
  }
}

void SceneSplash::Start() {
  if (auto* sounds = SoundConfig::getInstance()) sounds->PlayMusicHome();
  loading_phrase = 0;
  loading_time_start = engine::Time::time;
  // The bar opens at 5 percent instead of empty. With the time cap, phase 0 can bring it to 5 + 20
  // * 0.95 = 24 percent.
  loadingProgress = 5;
  SetBar(0.05f);
  if (m_BtnPlay) m_BtnPlay->SetActive(false);
  if (m_UILoading) m_UILoading->SetActive(true);
  if (auto* header = UIHeader::getInstance()) header->Hide();
}

void SceneSplash::Update() {
  // Once the phases are used up, the bar stays at the full value that NextPhraseLoading gave it.
  if (loading_phrase >= kPhaseCount) return;
  SetBar(BarValue(loading_phrase, loadingProgress, engine::Time::time - loading_time_start));
}

void SceneSplash::OnDestroy() {
  // Removal is tied to the flag, since the handle means something only after Awake has registered
  // it.
  if (m_KernelHooked) sdk::Kernel::KernelLoaded().Action.Remove(m_KernelLoadedHandle);
  m_KernelHooked = false;
}

void SceneSplash::NextPhraseLoading() {
  ++loading_phrase;
  if (ApplicationConfig::SHOW_LOG) SimpleLog::Log("next phrase", loading_phrase);
  // The phase clock restarts together with the new base, since BarValue adds the time share on top
  // of it. Entering phase 2 sets the bar to 0.60, and entering phase 5 fills it.
  loading_time_start = engine::Time::time;
  loadingProgress = ProgressBefore(loading_phrase);
  SetBar(loading_phrase >= kPhaseCount ? 1.f : loadingProgress / 100.f);
}

void SceneSplash::OnSDKInitComplete() {
  tracking::MyPartnerBridge_Tracking::SetCurrentScreenName(gameObject()->GetName());
  SimpleLog::Log("Splash: OnSDKInitComplete");
  Track("splash_init_sdk_complete");
  ApplicationManager::SetupENV();
  // The configuration is loaded before the catalogue is requested. The callback hooked in Awake
  // can load it once more when remote values become active.
  if (auto* config = GameConfigManager::getInstance()) config->LoadConfig();
  Track("splash_load_level_data");
  engine::Ref<SceneSplash> self = this;
  if (auto* data = GameDataManager::getInstance()) {
    data->LoadGameDataAsync(
        [self] {
          if (self) self->OnLoadGameDataComplete();
        },
        false);
  } else {
    // The start-up goes no further in this case, because the load's callback is what calls the
    // next stage.
    SimpleLog::LogError("Splash: no game data manager; the level catalogue cannot load");
  }
  // Asked for without waiting for the catalogue's callback.
  NativeAndroidHelper::RequestNotificationPermission();
}

void SceneSplash::OnLoadGameDataComplete() {
  Track("splash_load_level_data_complete");
  // A returning player always gets the attempt; a first session gets it only when the remote value
  // is above 0, and the default is 0.
  const bool tryAppOpen = !IsFirstSession() ||
                          tracking::KravelFirebase_RemoteConfig::GetConfigInt("show_app_open_ad_first_session", 0) > 0;
  if (tryAppOpen) {
    StartCoroutine(TryShowAppOpen());
  } else {
    SimpleLog::Log("First session");
    OnReadyPlay();
  }
}

// Checks for an advertisement before each wait, so one that is ready is shown without delay.
// OnReadyPlay is then left to the advertisement's callback. Each failed check moves the bar on by
// a phase: the fifth fills it, and the sixth, after about 9 seconds of waiting in total, goes on
// without an advertisement.
engine::Routine SceneSplash::TryShowAppOpen() {
  int failed = 0;
  while (true) {
    if (tracking::KravelAdsManager::IsAppOpenReady()) {
      SimpleLog::Log("Splash: Try Show App Open Ad");
      engine::Ref<SceneSplash> self = this;
      tracking::KravelAdsManager::ShowAd_AppOpen(kAppOpenPlacement, [self] {
        if (self) self->OnReadyPlay();
      });
      co_return;
    }
    NextPhraseLoading();
    ++failed;
    // Real time: the wait goes on while the game is paused.
    co_await engine::RealSeconds{kAppOpenCheckWait};
    if (failed >= kAppOpenChecks) {
      OnReadyPlay();
      co_return;
    }
  }
}

void SceneSplash::OnReadyPlay() {
  Track("splash_ready_play");
  if (m_UILoading) m_UILoading->SetActive(false);
  if (auto* header = UIHeader::getInstance()) header->Show();
  if (auto* settings = GameSetting::getInstance()) settings->LoadSetting();
  MyDeviceVibrationManager::getInstance();
  tracking::KravelAdsManager::ShowAd_Banner();
  // A remote 0 reads as the default: only a negative value waits for a tap.
  if (tracking::KravelFirebase_RemoteConfig::GetConfigInt("cf_auto_splash_start", 1) <= 0) {
    if (m_BtnPlay) m_BtnPlay->SetActive(true);
    else SimpleLog::LogError("Splash: automatic start is off, but the scene has no play button");
  } else {
    OnClickPlay();
  }
}

void SceneSplash::OnClickPlay() {
  // A second tap (or a tap after the automatic start) would load the home
  // scene and schedule the notifications again.
  if (m_Started) return;
  m_Started = true;
  if (m_BtnPlay) m_BtnPlay->SetActive(false);
  Track("splash_click_play");
  if (GameDataManager::IS_FIRST_JOURNEY)
    tracking::GameTracking::TrackFirstJourneyStep(tracking::TrackingFirstJourney_Step::ClickStartGame);
  // Read once before the scene changes, so the level choice, the info card and the notifications
  // all follow the same answer.
  const bool first = IsFirstSession();
  if (first)
    if (auto* data = GameDataManager::getInstance()) data->SetCurrentLevel(1);
  MySceneManager::LoadScene(SceneConfig::SCENE_HOME, false, true, "");
  if (first) {
    // The template is copied into the timer's function because this controller may be gone with
    // its scene when the timer fires. ShowInfoLv is static for the same reason.
    auto level = m_FirstLevel;
    CallFuncDelay::CallFunc(kFirstLevelCardDelay, false, [level] { ShowInfoLv(level); });
    LocalNotificationMgr::SendFirstSessionNotifications(false);
  }
  // A first session schedules both sets of notifications, a later one just this set.
  LocalNotificationMgr::SendNotiSessionStart(false);
}

void SceneSplash::ShowInfoLv(std::shared_ptr<engine::Prefab> firstLevel) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return;
  // There is no limit on the number of retries; they end when home becomes active or no world
  // exists.
  if (world->ActiveScene().name() != SceneConfig::SCENE_HOME) {
    // The home scene is still loading; the card belongs to it.
    CallFuncDelay::CallFunc(0, false, [firstLevel] { ShowInfoLv(firstLevel); });
    return;
  }
  if (!firstLevel) {
    SimpleLog::LogError("Splash: SceneSplash.m_FirstLevel is not set; the level 1 info card is not shown");
    return;
  }
  // The card reads the level's model; a copy of the template that never
  // wakes (under an inactive holder) serves it while the home scene lives.
  engine::GameObject* holder = engine::GameObject::Create("FirstLevelInfo");
  // Switched off before the copy is made, because a copy placed under an active holder would wake
  // at once.
  holder->SetActive(false);
  engine::GameObject* copy = engine::Instantiate(firstLevel, holder->transform());
  LevelModel* model = copy ? copy->GetComponent<LevelModel>() : nullptr;
  if (!model) {
    SimpleLog::LogError("Splash: the template \"" + firstLevel->file + "\" has no LevelModel at its root");
    // The copy is a child of the holder and goes with it.
    engine::Object::Destroy(holder);
    return;
  }
  auto* card = PopupInfoLevel::getInstance();
  if (!card) return;
  card->level = 1;
  card->m_LvModel = model;
  card->LoadInfoLv(1, model);
  // All three stars are switched on for this card, whatever the player has earned.
  for (auto& star : {card->m_Star, card->m_Star2, card->m_Star3})
    if (star) star->SetEnabled(true);
  card->Show();
}

void SceneSplash::Reflect(engine::TypeBuilder<SceneSplash>& t) {
  // OnClickPlay is registered as a method so that it can be called by name, as well as directly
  // from OnReadyPlay.
  t.Field("m_BtnPlay", &SceneSplash::m_BtnPlay)
      .Field("m_UILoading", &SceneSplash::m_UILoading)
      .Field("m_PrgBar", &SceneSplash::m_PrgBar)
      .Field("m_FirstLevel", &SceneSplash::m_FirstLevel)
      .Field("m_TimeWaitLogoAppear", &SceneSplash::m_TimeWaitLogoAppear)
      .Field("m_IsLoading", &SceneSplash::m_IsLoading)
      .Method("OnClickPlay", &SceneSplash::OnClickPlay);
}

ENGINE_REGISTER(SceneSplash)

}  // namespace game
