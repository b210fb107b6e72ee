// The game scene controller on a small scene built in code, with a catalogue
// of three one-step levels: the clock, the warning blink, time-up and the
// continues, the win and its repeats, the stars, next/restart/skip in the
// same scene, the "quit" report on leaving, and the handlers' ad requests.
#include <cmath>

#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/input/InputInjector.h"
#include "foundation/application/ApplicationManager.h"
#include "foundation/application/GameConfigManager.h"
#include "foundation/data/DBService.h"
#include "foundation/data/Records.h"
#include "foundation/utils/MyUtils.h"
#include "platform/EventLog.h"
#include "sdk/ads/AdsFixture.h"
#include "sdk/analytics/PelvoAnalyticLog.h"
#include "sdk/analytics/PelvoLogEvents.h"
#include "support/SequenceTestKit.h"
#include "tracking/KravelAdsManager.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;

ENGINE_REGISTER_IN_PROGRAM(FakeAdapter)

namespace {

// A level whose single stage waits on one interactive probe ("Wait").
std::shared_ptr<LevelTemplate> OneStepLevel(int n) {
  // The same code keys the per-level time in the blink test and is compared again after a level
  // change, so "lv_scene_<n>" has to stay in step with those literals.
  std::string code = "lv_scene_" + std::to_string(n);
  // The names Stage, Step and Wait matter: the failure report joins them, and the give-up test
  // expects "Stage_Step_Wait". With one stage, one step and one probe, ending that probe is enough
  // to win the level.
  std::string json =
      R"({"name": "Level)" + std::to_string(n) +
      R"(", "components": [{"type": "LevelModel", "namecode": ")" + code +
      R"("}], "children": [{"name": "Runner", "components": [{"type": "SequenceManager"}], "children": [
      {"name": "Stage", "components": [{"type": "TweenSequence"}], "children": [
        {"name": "Step", "components": [{"type": "TweenStep"}], "children": [
          {"name": "Wait", "components": [{"type": "ProbeStep"}]}]}]}]}]})";
  auto t = std::make_shared<LevelTemplate>();
  t->path = "Levels/Test" + std::to_string(n);
  t->prefab = engine::Prefab::FromJson(json, t->path + ".json");
  t->namecode = code;
  return t;
}

// Returns null when the prefab does not load. Open then leaves the matching popup field unset
// instead of failing there, so a missing prefab shows up later, in the test that uses the popup.
GameObject *FromTemplate(const std::string &path, GameObject *parent) {
  auto prefab = engine::Resources::Load<engine::Prefab>(path);
  return prefab ? prefab->Instantiate(parent->transform()) : nullptr;
}

// Opens the controller on a hand-built hierarchy and offers shortcuts for touching, running out
// the clock and reading queued reports. Ad hooks, the analytics queue and the game flags are
// static, so they are reset or set around the tests rather than belonging to a scene.
class SceneGameTest : public SequenceTest {
protected:
  void SetUp() override {
    SequenceTest::SetUp();
    DBService::getInstance();
    // The hooks and the queue outlive a scene, so they are cleared here as well as in TearDown; a
    // report left by another test would otherwise be counted in this one.
    tracking::KravelAdsManager::ResetHooks();
    sdk::Pelvo::PelvoTrackingHelper::NotReadyQueues().clear();
    config = GameConfigManager::getInstance();
    ASSERT_TRUE(config);
    // Matches the three templates below. It is the bound behind the wrap tests: next or skip from
    // level 3 lands on level 1.
    config->MAX_LEVEL = 3;
    // The time for a level with no entry of its own in the per-namecode table; the clock test
    // reads it back as a duration of 120.
    config->LEVEL_TIME = 120;
    data = GameDataManager::getInstance();
    ASSERT_TRUE(data);
    data->LevelsModel = {OneStepLevel(1), OneStepLevel(2), OneStepLevel(3)};
  }
  void TearDown() override {
    tracking::KravelAdsManager::ResetHooks();
    sdk::Pelvo::PelvoTrackingHelper::NotReadyQueues().clear();
    SequenceTest::TearDown();
  }
  // The scene with every part the controller drives; it wakes on `level`.
  SceneGame *Open(int level) {
    // Set before the hierarchy becomes active, because the scene picks its level while waking up.
    data->SetCurrentLevel(level);
    GameObject *root = Obj("SceneGame");
    // Kept inactive while the parts are attached, so the controller wakes with its fields already
    // filled. Activating the root earlier would run its start-up code against null references.
    root->SetActive(false);
    auto *s = root->AddComponent<SceneGame>();
    s->m_LevelHolder = Obj("LevelHolder", root)->transform();
    s->m_MainGameUI = Obj("MainGameUI", root);
    s->txtTimer = GameObject::CreateUI("Timer", s->m_MainGameUI->transform())
                      ->AddComponent<engine::Text>();
    s->m_ProgressBar = Obj("ProgressBar", s->m_MainGameUI);
    s->imgProgressMain =
        GameObject::CreateUI("Main", s->m_ProgressBar->transform())
            ->AddComponent<engine::Image>();
    s->imgProgressComplete =
        GameObject::CreateUI("Preview", s->m_ProgressBar->transform())
            ->AddComponent<engine::Image>();
    s->m_BlockInteractor = Obj("Blocker", root);
    s->m_BlockInteractor->SetActive(false);
    s->m_UIFail = Obj("Fail", root);
    s->m_UIFail->SetActive(false);
    s->m_BtnHolder = Obj("Buttons", root);
    s->m_BtnHolder->SetActive(false);
    s->btnNextLevel = GameObject::CreateUI("Next", s->m_BtnHolder->transform())
                          ->AddComponent<engine::Button>();
    s->btnReplay = GameObject::CreateUI("Replay", s->m_BtnHolder->transform())
                       ->AddComponent<engine::Button>();
    s->imgScreenShot = GameObject::CreateUI("Shot", root->transform())
                           ->AddComponent<engine::Image>();
    s->m_UIComplete = WinScreen(root);
    GameObject *timeUp = FromTemplate("Prefabs/UI/Ingame/UITimesup", root);
    GameObject *lifeUp = FromTemplate("Prefabs/UI/Ingame/UILifeup", root);
    GameObject *life = FromTemplate("Prefabs/UI/Ingame/UILife", root);
    // The null checks cover a prefab that failed to load; the popup tests dereference these fields
    // without checking them again.
    if (timeUp)
      s->m_PopupTimeUp = timeUp->GetComponent<UITimesup>();
    if (lifeUp)
      s->m_PopupLifeup = lifeUp->GetComponent<UILifeup>();
    if (life)
      s->m_UILife = life->GetComponent<UILife>();
    root->SetActive(true);
    // One frame lets the start-up work finish, so callers receive a scene whose level is already
    // in place.
    Frame();
    return s;
  }
  GameObject *LevelInstance(SceneGame *s) const {
    int n = s->m_LevelHolder->childCount();
    // Takes the last child of the holder, or null when the holder is empty. Used to tell the old
    // level object from its replacement.
    return n ? s->m_LevelHolder->GetChild(n - 1)->gameObject() : nullptr;
  }
  ProbeStep *Wait(SceneGame *s) const {
    // Looks the probe up afresh from the current level, so it must be called again after a restart
    // or a level change; a pointer kept from before would belong to the replaced level.
    return s->current_level_obj
               ? s->current_level_obj->GetComponentInChildren<ProbeStep>(true)
               : nullptr;
  }
  // A touch somewhere on the level, which starts the clock.
  void Touch() {
    // Press and release each get a frame of their own, so the scene sees the touch go down before
    // it goes up.
    Press({0, -3, 0});
    Frame();
    Release({0, -3, 0});
    Frame();
  }
  // Runs the clock out: a touch, then time until the time-up.
  void TimeUp(SceneGame *s) {
    Touch();
    // The touch comes first because the clock stands still without one. Then 0.05 s is left and
    // 0.2 s is run, so the clock crosses zero and stops slightly below it, which the time-up tests
    // rely on.
    s->timeRemain = 0.05f;
    Seconds(0.2);
  }
  // The SDK's level-start and level-end reports, queued until analytics is up.
  template <typename T> static std::vector<std::shared_ptr<T>> Queued() {
    // Filters the shared queue by type and keeps its order. The queue itself is left untouched, so
    // a test that counts reports from one action has to clear it beforehand.
    std::vector<std::shared_ptr<T>> out;
    for (auto &e : sdk::Pelvo::PelvoTrackingHelper::NotReadyQueues())
      if (auto t = std::dynamic_pointer_cast<T>(e))
        out.push_back(t);
    return out;
  }
  // Counts level-end reports whose cause is "quit"; wins and losses in the same queue are passed
  // over.
  static int QuitReports() {
    int n = 0;
    for (auto &e : Queued<sdk::Pelvo::PelvoLogLevelEnd>())
      if (e->lose_cause == "quit")
        ++n;
    return n;
  }
  // With ads off a rewarded request is granted inside the call, so tests about continues and skips
  // need no ad network.
  static void AdsOff(bool off) { ApplicationConfig::SKIP_ADS = off; }

  GameConfigManager *config = nullptr;
  GameDataManager *data = nullptr;
};

TEST_F(SceneGameTest, TheClockWaitsForTheFirstTouchAndStandsStillWhilePaused) {
  SceneGame *s = Open(1);
  ASSERT_TRUE(s->current_level_obj);
  EXPECT_EQ(s->duration, 120);
  Seconds(2);
  EXPECT_FALSE(s->isTimeStart);
  EXPECT_EQ(s->timeRemain, 120) << "no touch yet";
  EXPECT_EQ(s->txtTimer->text, MyUtils::FormatTimeSecondsSimpleNumber(120));
  Touch();
  EXPECT_TRUE(s->isTimeStart);
  // Read after the touch, since the clock already ran during the frames the touch took. The next
  // check compares the difference, with 0.05 s allowed for frame steps.
  float before = s->timeRemain;
  Seconds(1);
  EXPECT_NEAR(before - s->timeRemain, 1, 0.05);
  s->DoPauseGame();
  EXPECT_EQ(engine::Time::timeScale, 0);
  EXPECT_EQ(s->m_CurrentTimeScale, 0);
  EXPECT_TRUE(s->m_BlockInteractor->activeSelf());
  float paused = s->timeRemain;
  Seconds(3);
  EXPECT_EQ(s->timeRemain, paused) << "frozen at time scale 0";
  engine::Time::timeScale = 1;  // as the platform may leave it while in the background
  // The time scale was just put to 1 by hand, so the check below passes only if the focus handler
  // puts the scene's own paused scale of 0 back.
  ApplicationManager::getInstance()->OnApplicationFocus(true);
  EXPECT_EQ(engine::Time::timeScale, 0) << "regaining focus keeps the game paused";
  s->DoResumeGame();
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_FALSE(s->m_BlockInteractor->activeSelf());
  Seconds(1);
  EXPECT_LT(s->timeRemain, paused);
  // The cast drops the fraction: with 118.7 s left the label reads as 118 s.
  EXPECT_EQ(s->txtTimer->text, MyUtils::FormatTimeSecondsSimpleNumber(
                                   static_cast<int>(s->timeRemain)));
}

// The limit is strict: a level of exactly 10 s does not blink while its clock is still standing,
// and one of 8 s blinks straight away. No touch is made, so the remaining time equals the level
// time throughout.
TEST_F(SceneGameTest, TheTimerBlinksBelowTenSeconds) {
  struct Case {
    int levelTime;
    bool blinksAtOnce;
  } cases[] = {{30, false}, {10, false}, {8, true}};
  for (auto &c : cases) {
    SCOPED_TRACE(c.levelTime);
    // An entry under the level's namecode takes precedence over the general 120 s. It is set
    // before Open because the level time is read while the scene wakes.
    config->m_ListLevelTimeByNamecode.play_time["lv_scene_1"] = c.levelTime;
    SceneGame *s = Open(1);
    Frames(2);
    EXPECT_EQ(s->is_warning_timer, c.blinksAtOnce) << "before any touch";
    if (c.blinksAtOnce) {
      // Red is high in both white and red, so the green channel is what tells them apart: below
      // 0.5 after 0.9 s, above 0.5 again a second later.
      Seconds(0.9);
      EXPECT_GT(s->txtTimer->color.r, 0.9f);
      EXPECT_LT(s->txtTimer->color.g, 0.5f) << "turning red";
      Seconds(1);
      EXPECT_GT(s->txtTimer->color.g, 0.5f) << "back to white";
      // Stopping has to give exact white whatever phase the blink was in, hence the comparison for
      // equality.
      s->StopWarningTimer();
      EXPECT_FALSE(s->is_warning_timer);
      EXPECT_EQ(s->txtTimer->color, engine::Color::white());
    }
    // Each case opens a new scene, so the old one is removed at once rather than left running
    // beside it.
    engine::Object::DestroyImmediate(s->gameObject());
  }
}

TEST_F(SceneGameTest, TimeUpPausesAndAContinueGivesExactlySixtySeconds) {
  AdsOff(true);
  SceneGame *s = Open(1);
  TimeUp(s);
  EXPECT_TRUE(s->isDoneLevel);
  // Despite its name the flag is also set by a loss, and a later check shows that a continue does
  // not clear it. The scene's isDoneLevel is the one that is reset.
  EXPECT_TRUE(GameDataManager::LEVEL_COMPLETED);
  EXPECT_EQ(engine::Time::timeScale, 0);
  EXPECT_EQ(s->m_CurrentTimeScale, 0);
  EXPECT_TRUE(s->m_BlockInteractor->activeSelf());
  EXPECT_FALSE(s->txtTimer->gameObject()->activeSelf());
  ASSERT_TRUE(s->m_PopupTimeUp->IsShowing());
  // The last frame overshoots zero, and this is what gives the next check its force: adding 60 to,
  // say, -0.15 would give 59.85, whereas the continue must give exactly 60.
  EXPECT_LT(s->timeRemain, 0);
  s->m_PopupTimeUp->OnClickAds(); // the popup's ad button: continue with ads
  EXPECT_EQ(s->timeRemain, 60) << "exactly 60 s from below 0";
  EXPECT_FALSE(s->isDoneLevel);
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_FALSE(s->m_BlockInteractor->activeSelf());
  EXPECT_TRUE(s->txtTimer->gameObject()->activeSelf());
  EXPECT_FALSE(s->m_PopupTimeUp->IsShowing());
  // The count and the kind of continue are remembered for the level; the quit test shows that a
  // continued level is no longer reported as quit.
  EXPECT_EQ(s->continue_time, 1);
  EXPECT_EQ(s->continue_with, "booster_revive");
  EXPECT_TRUE(GameDataManager::LEVEL_COMPLETED) << "stays set after a continue";
  Seconds(1);
  EXPECT_LT(s->timeRemain, 60) << "the clock runs again";
}

// A positive remainder is added to, 25 + 60 = 85, while a negative one counts as zero, so -3 gives
// 60 and not 57. One scene serves all the cases, so each round must leave the popup hidden and
// time running for the next.
TEST_F(SceneGameTest, AddTimeFromTheOfferAddsSixtyToWhatIsLeft) {
  AdsOff(true);
  struct Case {
    float left, after;
  } cases[] = {{25, 85}, {0, 60}, {-3, 60}};
  SceneGame *s = Open(1);
  for (auto &c : cases) {
    SCOPED_TRACE(c.left);
    // No touch is made and no frame runs inside the loop, so the clock cannot move and the results
    // can be compared exactly.
    s->timeRemain = c.left;
    s->OnClickOfferTime();
    EXPECT_EQ(engine::Time::timeScale, 0) << "the offer pauses";
    ASSERT_TRUE(s->m_PopupTimeUp->IsShowing());
    s->m_PopupTimeUp->OnClickAds();
    EXPECT_EQ(s->timeRemain, c.after);
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_FALSE(s->m_PopupTimeUp->IsShowing());
  }
  // The same popup and the same close button as after a time-up, but the level is not lost here,
  // so closing returns to play instead of leading to the fail screen.
  s->OnClickOfferTime();
  s->m_PopupTimeUp->OnClickClose();
  EXPECT_EQ(engine::Time::timeScale, 1) << "closing the offer resumes";
  EXPECT_EQ(s->m_CurrentTimeScale, 1);
}

TEST_F(SceneGameTest, GivingUpAfterTimeUpShowsTheFailScreenWithReplay) {
  SceneGame *s = Open(1);
  TimeUp(s);
  // Closing the popup after a time-up means giving up: the loss is reported at this point, and the
  // button row appears with replay but without next.
  s->m_PopupTimeUp->OnClickClose();
  EXPECT_TRUE(s->m_UIFail->activeSelf());
  EXPECT_TRUE(s->m_BtnHolder->activeSelf());
  EXPECT_TRUE(s->btnReplay->gameObject()->activeSelf());
  EXPECT_FALSE(s->btnNextLevel->gameObject()->activeSelf());
  auto fail = Events("level_failure");
  ASSERT_EQ(fail.size(), 1u);
  EXPECT_EQ(fail[0].params["level_placement"], "lv_scene_1");
  // The step the player was stuck on, built from the object names of the stage, the step and the
  // waiting probe, joined by underscores.
  EXPECT_EQ(fail[0].params["step_name"], "Stage_Step_Wait");
}

TEST_F(SceneGameTest,
       ASecondWinIsIgnoredOrRepeatedByItsPathAndAWinAfterATimeUpIsIgnored) {
  SceneGame *s = Open(1);
  ASSERT_TRUE(Wait(s));
  // The probe is the level's one step, so ending it wins the level inside this call; no frame is
  // needed before the checks.
  Wait(s)->OnEndInterativeTask();
  EXPECT_EQ(Events("level_complete").size(), 1u);
  EXPECT_FALSE(s->m_MainGameUI->activeSelf());
  // The direct path checks whether the level is already done, while the delayed path reports again
  // after a win. After a time-up both are refused, as the second half shows.
  s->OnCompleteLevel();
  EXPECT_EQ(Events("level_complete").size(), 1u) << "ignored";
  s->OnCompleteLevelWithDelay();
  EXPECT_EQ(Events("level_complete").size(), 2u) << "the delayed path repeats";

  // Restarting clears the done state for the second half. The event log is not cleared, so the
  // counts go on from 2.
  s->RestartLevel();
  Frame();
  TimeUp(s);
  ASSERT_TRUE(s->isDoneLevel);
  s->OnCompleteLevelWithDelay();
  s->OnCompleteLevel();
  EXPECT_EQ(Events("level_complete").size(), 2u) << "the lost level stays lost";
  // Switched off only now, so that the popup's ad button grants the continue at once and the level
  // can be won again.
  AdsOff(true);
  s->m_PopupTimeUp->OnClickAds();
  Wait(s)->OnEndInterativeTask();
  EXPECT_EQ(Events("level_complete").size(), 3u)
      << "after a continue the win counts";
}

TEST_F(SceneGameTest,
       StarsAreKeptAtTheBestAndAClaimAddsOneAndShowsTheWinAgain) {
  // The stored best of 3 is above the 2 stars earned below, so a win that simply overwrote the
  // record would be caught.
  GameDataManager::SetLevelStar(2, 3);
  SceneGame *s = Open(2);
  // Stars are put on the runner directly, as the one-step level gives no others; the win reads
  // them from there.
  s->Runner()->m_TotalStar = 2;
  s->OnCompleteLevel();
  EXPECT_EQ(GameDataManager::GetLevelStar(2), 3) << "kept";
  // Winning level 2 opens level 3. "At least" lets a higher value that is already stored pass too.
  EXPECT_GE(DBHelper::GetGameData()->unlocked_level, 3);

  SceneGame *t = s;
  t->SetStarScore(0, {}, {"a", "b", "c"});
  EXPECT_EQ(t->m_UIComplete->m_TotalScore, 1) << "never below one star";
  t->SetStarScore(2, {}, {"salt"});
  EXPECT_EQ(t->m_UIComplete->m_TotalScore, 2);
  ASSERT_TRUE(t->m_UIComplete->m_OnClaimAdsReward);

  // Level 1 starts with no stars, so this time the win with 2 has to be written to the record.
  GameDataManager::SetLevelStar(1, 0);
  engine::Object::DestroyImmediate(s->gameObject());
  s = Open(1);
  s->Runner()->m_TotalStar = 2;
  s->OnCompleteLevel();
  EXPECT_EQ(GameDataManager::GetLevelStar(1), 2);
  // The win screen appears after a delay; 1.3 s is enough for it to be up before a star is
  // claimed.
  Seconds(1.3);
  ASSERT_TRUE(s->m_UIComplete->gameObject()->activeSelf());
  s->m_UIComplete->m_OnClaimAdsReward = nullptr;
  // Takes the runner from 2 stars to 3 and stores the new best, then starts another pass of the
  // win screen.
  s->WatchAdsClaimStar(3);
  EXPECT_EQ(s->Runner()->m_TotalStar, 3);
  EXPECT_EQ(GameDataManager::GetLevelStar(1), 3) << "stored";
  // The two waits bracket the screenshot: at 0.55 s the screen is hidden, and by 0.85 s it is
  // back.
  Seconds(0.55);
  EXPECT_FALSE(s->m_UIComplete->gameObject()->activeSelf())
      << "hidden for a new screenshot";
  Seconds(0.3);
  EXPECT_TRUE(s->m_UIComplete->gameObject()->activeSelf()) << "shown again";
  s->WatchAdsClaimStar(1);
  EXPECT_EQ(GameDataManager::GetLevelStar(1), 3) << "case 1 claims nothing";
}

TEST_F(SceneGameTest, NextRestartAndSkipReplaceTheLevelInTheSameScene) {
  AdsOff(true);
  // Each row gives the level to start from, the level expected afterwards, the button handler and
  // the start type to be reported. Both rows that leave level 3 expect 1, the wrap at MAX_LEVEL.
  struct Case {
    const char *name;
    int from, to;
    std::function<void(SceneGame *)> act;
    sdk::Pelvo::StartLevelType startType;
  } cases[] = {
      {"next", 2, 3, [](SceneGame *s) { s->OnClickNextLevel(); },
       sdk::Pelvo::StartLevelType::New},
      {"next from the last level", 3, 1,
       [](SceneGame *s) { s->OnClickNextLevel(); },
       sdk::Pelvo::StartLevelType::New},
      {"restart", 2, 2, [](SceneGame *s) { s->OnClickRestart(); },
       sdk::Pelvo::StartLevelType::Restart},
      {"skip", 3, 1, [](SceneGame *s) { s->OnClickSkipLevelByAd(); },
       sdk::Pelvo::StartLevelType::SkipLevel},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.name);
    SceneGame *s = Open(c.from);
    // Kept as an address to compare with. The object is gone after the action, so it must not be
    // dereferenced from there on.
    GameObject *old = LevelInstance(s);
    ASSERT_TRUE(old);
    bool fromWinScreen =
        c.startType !=
        sdk::Pelvo::StartLevelType::SkipLevel; // skip is a button of the main
                                               // bar
    if (fromWinScreen) {
      // Next and restart are buttons of the win screen, so the level is won first and 1.5 s is run
      // until the button row is up.
      Wait(s)->OnEndInterativeTask();
      Seconds(1.5);
      ASSERT_TRUE(s->m_BtnHolder->activeSelf());
    }
    // Drops the opening level's start and win, so the counts of one below belong to the action and
    // to the new level alone.
    log.Clear();
    sdk::Pelvo::PelvoTrackingHelper::NotReadyQueues().clear();
    c.act(s);
    Frame();
    EXPECT_EQ(s->current_level, c.to);
    EXPECT_EQ(data->m_CurrentLevelNumber, c.to);
    ASSERT_TRUE(LevelInstance(s));
    EXPECT_NE(LevelInstance(s), old);
    EXPECT_EQ(s->m_LevelHolder->childCount(), 1) << "the old instance is gone";
    EXPECT_EQ(s->current_level_obj->namecode,
              "lv_scene_" + std::to_string(c.to));
    // The controller is the same object as before: the level is swapped under its holder without
    // reloading the scene, which is why the flags and the interface have to be reset by hand.
    EXPECT_EQ(SceneGame::instance.get(), s);
    EXPECT_FALSE(s->isDoneLevel);
    EXPECT_FALSE(GameDataManager::LEVEL_COMPLETED);
    EXPECT_FALSE(s->m_BtnHolder->activeSelf());
    EXPECT_TRUE(s->m_MainGameUI->activeSelf());
    EXPECT_EQ(Events("level_start").size(), 1u);
    // Both sides are truth values: next and restart must pass through the interstitial, and skip
    // must not, since it asks for a rewarded video instead.
    EXPECT_EQ(log.Contains("Test interstitial callback"), fromWinScreen)
        << "through the EndLevel interstitial";
    auto starts = Queued<sdk::Pelvo::PelvoLogLevelStart>();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]->start_level_type, c.startType);
    EXPECT_EQ(starts[0]->level, c.to);
    // Winning the new level shows that its runner is connected to the scene, not merely that the
    // object exists.
    Wait(s)->OnEndInterativeTask();
    EXPECT_EQ(Events("level_complete").size(), 1u) << "the new level is played";
    engine::Object::DestroyImmediate(s->gameObject());
  }
}

TEST_F(SceneGameTest, QuitIsReportedOnceOnTheWayHomeAndNotAfterAContinue) {
  AdsOff(true);
  SceneGame *s = Open(1);
  Frame();
  ASSERT_TRUE(GameDataManager::IS_IN_GAME);
  // Reports the quit itself; destroying the scene afterwards takes the other reporting path and
  // must notice that it has been done.
  s->GoToSceneHome();
  EXPECT_EQ(QuitReports(), 1);
  EXPECT_EQ(Events("level_failure").size(), 1u);
  engine::Object::DestroyImmediate(s->gameObject());
  EXPECT_EQ(QuitReports(), 1) << "leaving is reported once";
  EXPECT_EQ(Events("level_failure").size(), 1u);

  log.Clear();
  sdk::Pelvo::PelvoTrackingHelper::NotReadyQueues().clear();
  s = Open(1);
  Frame();
  // Set by hand here and in the last part, so that neither depends on what the previous exit left
  // in this static flag.
  GameDataManager::IS_IN_GAME = true;
  TimeUp(s);
  // After this continue both ways out, the home button and the destruction of the scene, have to
  // stay silent.
  s->m_PopupTimeUp->OnClickAds();
  s->GoToSceneHome();
  engine::Object::DestroyImmediate(s->gameObject());
  EXPECT_EQ(QuitReports(), 0) << "a continued level is not reported as quit";
  EXPECT_EQ(Events("level_failure").size(), 0u);

  log.Clear();
  sdk::Pelvo::PelvoTrackingHelper::NotReadyQueues().clear();
  s = Open(1);
  Frame();
  GameDataManager::IS_IN_GAME = true;
  engine::Object::DestroyImmediate(s->gameObject());
  EXPECT_EQ(QuitReports(), 1)
      << "leaving without the home button is reported too";
}

// The ads front with an ad manager on a kernel whose scripted network grants
// every video: each handler's request, as the network received it.
class SceneGameAdsTest : public SceneGameTest {
protected:
  void SetUp() override {
    SceneGameTest::SetUp();
    // Cleared before the kernel is built as well as after the test, because the SDK parts keep
    // static state that would otherwise carry over.
    ResetSdk();
    GameObject *kernel = world->CreateGameObject("Kernel");
    // The kernel stays inactive until its controllers and the ad manager are attached and
    // connected; activating it then wakes them all together.
    kernel->SetActive(false);
    auto *rc = kernel->AddComponent<sdk::RemoteConfigController>();
    auto *fb = kernel->AddComponent<sdk::FireBaseController>();
    fb->remoteConfigController = rc;
    auto *af = kernel->AddComponent<sdk::AppFlyerController>();
    af->devKey = "abcdefghijklmnopqrstuv";
    af->appID_GP = "com.example.game";
    GameObject *ads = world->CreateGameObject("Ads", kernel->transform());
    ads->AddComponent<sdk::AdsManager>()->countDownFirstTime = 0;
    fake = ads->AddComponent<FakeAdapter>();
    // The reward has to come before the close. A close with no reward before it counts as a
    // refusal, which is what the refused-video test scripts.
    fake->onShowVideo = [](FakeAdapter &f) {
      f.Reward();
      f.VideoClosed();
    };
    kernel->AddComponent<sdk::Kernel>();
    kernel->SetActive(true);
    // Gives the SDK time to start up and the ads to become ready before a test asks for a video.
    Seconds(2.5);
  }
  void TearDown() override {
    // The scene and its world go first, while the SDK's statics are still there for them; the
    // reset follows.
    SceneGameTest::TearDown();
    ResetSdk();
  }
  static void ResetSdk() {
    sdk::Kernel::ResetStatics();
    sdk::AdsManager::ResetStatics();
    sdk::FireBaseController::ResetStatics();
    sdk::SharedRemoteConfigController::ResetStatics();
  }
  // (item id, item type, placement) of every rewarded video granted so far,
  // sent to analytics or queued for it.
  static std::vector<std::string> Granted(size_t fromLine) {
    std::vector<std::string> out;
    auto lines = platform::EventLog::ReadLines();
    for (size_t i = fromLine; i < lines.size(); ++i) {
      auto j = nlohmann::ordered_json::parse(lines[i]);
      if (j["service"] == "analytics" && j["kind"] == "event" &&
          j["name"] == "video_rewarded")
        out.push_back(j["params"].value("item_id", "") + " " +
                      j["params"].value("item_type", "") + " " +
                      j["params"].value("placement", ""));
    }
    for (auto &e : Queued<sdk::Pelvo::PelvoLogVideoRewarded>())
      out.push_back(e->item_id.value_or("") + " " + e->item_type.value_or("") +
                    " " + e->placement.value_or(""));
    return out;
  }
  FakeAdapter *fake = nullptr;
};

TEST_F(SceneGameAdsTest, EachHandlerAsksForItsRewardedVideoAndActsOnTheReward) {
  // "before" brings the scene to the state in which the button is offered, "act" presses it,
  // "request" is the item id, type and placement in the form Granted returns, and "rewarded"
  // checks the effect.
  struct Case {
    const char *name;
    std::function<void(SceneGame *)> before, act;
    const char *request;
    std::function<bool(SceneGame *)> rewarded;
  } cases[] = {
      {"replay after a loss", [this](SceneGame *s) { TimeUp(s); },
       [](SceneGame *s) { s->OnClickReplay(); },
       "continue booster_revive BtnContinue",
       [](SceneGame *s) {
         // One frame runs after the reward and the clock is going again, so slightly less than 60
         // s may be left; the margin of 0.1 s covers it.
         return std::abs(s->timeRemain - 60) < 0.1f && !s->isDoneLevel;
       }},
      {"continue from the time-up popup", [this](SceneGame *s) { TimeUp(s); },
       [](SceneGame *s) { s->OnClickAddTimeLose(); },
       "continue_with_ads booster_revive BtnContinueWithAds",
       [](SceneGame *s) {
         return std::abs(s->timeRemain - 60) < 0.1f &&
                s->continue_with == "booster_revive";
       }},
      {"hearts from the out-of-hearts popup",
       [](SceneGame *s) { s->OnLifeup(); },
       [](SceneGame *s) { s->OnClickAddHeartLose(); },
       "continue_with_ads booster_revive_heart BtnContinueWithAds",
       [](SceneGame *s) {
         // Hearts are filled up to the maximum rather than raised by one, and the level is open
         // again.
         return s->m_UILife->m_CurrentHeart == s->m_UILife->MAX_HEART &&
                !s->isDoneLevel;
       }},
      {"more time from the offer", [](SceneGame *s) { s->timeRemain = 20; },
       [](SceneGame *s) { s->OnClickAddTime(); },
       "add_time booster_time BtnAddTime",
       [](SceneGame *s) { return std::abs(s->timeRemain - 80) < 0.1f; }},
      {"skip from the main bar", [](SceneGame *) {},
       [](SceneGame *s) { s->OnClickSkipLevelByAd(); },
       "skip_level booster_skip BtnSkipLevelInGame",
       [](SceneGame *s) { return s->current_level == 2; }},
      {"skip from the settings", [](SceneGame *) {},
       [](SceneGame *s) { s->OnSkipLevelByAdClick("PopupSettingIngame", {}); },
       "skip_level booster_skip PopupSettingIngame",
       [](SceneGame *s) { return s->current_level == 2; }},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.name);
    SceneGame *s = Open(1);
    c.before(s);
    // Taken after "before", so whatever the preparation logged is not counted as part of the
    // request.
    size_t mark = platform::EventLog::ReadLines().size();
    sdk::Pelvo::PelvoTrackingHelper::NotReadyQueues().clear();
    int shows = fake->videoShows;
    c.act(s);
    Frame();
    // Exactly one more showing: a handler that asked twice would fail here even if the reward came
    // out right.
    EXPECT_EQ(fake->videoShows, shows + 1) << "the network was asked";
    EXPECT_EQ(Granted(mark), std::vector<std::string>{c.request});
    EXPECT_TRUE(c.rewarded(s)) << "the reward took effect";
    engine::Object::DestroyImmediate(s->gameObject());
    // The time scale is global and a case may end paused; left at 0, it would stop the clock of
    // the next case.
    engine::Time::timeScale = 1;
  }
}

TEST_F(SceneGameAdsTest, ARefusedVideoChangesNothingAndTheSkipCallbackHearsNo) {
  // Closes the video without granting it, replacing the script from SetUp that rewards first.
  fake->onShowVideo = [](FakeAdapter &f) { f.VideoClosed(); };
  SceneGame *s = Open(1);
  TimeUp(s);
  s->OnClickAddTimeLose();
  Frame();
  EXPECT_TRUE(s->isDoneLevel);
  EXPECT_LT(s->timeRemain, 0);
  EXPECT_TRUE(s->m_PopupTimeUp->IsShowing())
      << "the popup waits for another choice";
  std::vector<bool> answers;
  s->OnSkipLevelByAdClick("PopupSetting",
                          [&](bool ok) { answers.push_back(ok); });
  Frame();
  // The callback must be called once, with false; a skip that simply did nothing would leave the
  // list empty.
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(s->current_level, 1);
}

TEST_F(SceneGameTest, WithAdsSwitchedOffEveryRequestAnswersAtOnce) {
  AdsOff(true);
  SceneGame *s = Open(1);
  std::vector<bool> answers;
  s->OnSkipLevelByAdClick("PopupSetting",
                          [&](bool ok) { answers.push_back(ok); });
  // No frame has run since the request, so the answer must have come before the handler returned.
  EXPECT_EQ(answers, std::vector<bool>{true}) << "inside the call";
  EXPECT_EQ(s->current_level, 2);
  // The skip has put level 2 in place, so this also shows that the clock starts and runs out on a
  // replaced level.
  TimeUp(s);
  s->OnClickReplay();
  EXPECT_EQ(s->timeRemain, 60);
  s->OnClickExit(); // the EndLevel interstitial's action at once: home
  EXPECT_EQ(QuitReports(), 0) << "a continued level";
}

} // namespace
