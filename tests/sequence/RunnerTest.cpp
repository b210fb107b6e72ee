// The level runner: stage order, the two progress bars, the stage
// interstitial rule, completion with and without the ending delay, scoring,
// reward lists, the two start paths, and the game scene's side of the win.
#include <cmath>

#include "support/SequenceTestKit.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/render/Texture.h"
#include "engine/ui/Selectable.h"
#include "foundation/application/GameConfigManager.h"
#include "foundation/application/GameSetting.h"
#include "foundation/sound/SoundConfig.h"
#include "foundation/data/DBService.h"
#include "foundation/data/Records.h"
#include "sequence/SceneGame.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;

namespace {

// A multi-item drag stand-in: the test reports its finished items.
class FakeMultiDrag : public InteractiveItem, public SortingItemSource {
  ENGINE_OBJECT(FakeMultiDrag, InteractiveItem)
 public:
  // The runner reads this count when it wakes and uses it as the divisor of the bar fills, so with
  // 5 items one finished item is worth 1/5.
  int items = 5;
  // Stays empty until the runner hands its callback over through AssignItemDone. Calling it
  // afterwards plays the part of one more item being finished.
  std::function<void()> itemDone;
  int SortingItemCount() const override { return items; }
  void AssignItemDone(std::function<void()> f) override { itemDone = std::move(f); }
};
ENGINE_REGISTER_IN_PROGRAM(FakeMultiDrag)

class RunnerTest : public SequenceTest {
 protected:
  // A level of `n` stages, each waiting on one interactive probe.
  SequenceManager* Level(int n) {
    // Builds runner, stage, step and probe as nested objects, so ending the probe ends its step
    // and with it the stage. The probes are appended to waits, so a test that builds a second
    // level must clear waits first, or waits[0] would still point into the earlier level.
    auto* runner = Runner();
    for (int i = 0; i < n; ++i) {
      auto* stage = Add<TweenSequence>(runner->gameObject(), "Stage" + std::to_string(i));
      auto* step = Add<TweenStep>(stage->gameObject(), "Step");
      waits.push_back(Add<ProbeStep>(step->gameObject(), "Wait" + std::to_string(i)));
    }
    return runner;
  }
  // The probes in stage order: waits[i] ends stage i. The pointers do not own the probes and
  // dangle once the level is destroyed.
  std::vector<ProbeStep*> waits;
};

TEST_F(RunnerTest, BarsFollowTheStagesOfAFourStageLevel) {
  auto* scene = Scene();
  auto* runner = Level(4);
  level->StartLevel();
  // Fills are counted in steps of n - 1, not n: with four stages the first is worth 1/3 and the
  // third already fills the bar, so the fourth has nothing to add and stays at 1.
  const float preview[] = {1.f / 3, 2.f / 3, 1, 1};
  const float main[] = {1.f / 3, 2.f / 3, 1, 1};
  for (int i = 0; i < 4; ++i) {
    // Checks just before the 0.5 s delay runs out, when the preview must still show the previous
    // stage's value. The next wait brings the total to 1.05 s, past both the delay and the fill
    // movement.
    Seconds(0.45);
    EXPECT_NEAR(scene->imgProgressComplete->fillAmount, i == 0 ? 0 : preview[i - 1], 1e-4)
        << "the preview waits 0.5 s after stage " << i << " starts";
    Seconds(0.6);
    EXPECT_NEAR(scene->imgProgressComplete->fillAmount, preview[i], 1e-4) << "stage " << i;
    if (i > 0) {
      EXPECT_NEAR(scene->imgProgressMain->fillAmount, main[i - 1], 1e-4) << "after stage " << i - 1;
    }
    // Ending stage i starts the next one at once, so the next pass measures its 0.45 s from here.
    // It also sets off the main bar's move, which the next pass checks, or the check after the
    // loop for the last stage.
    waits[i]->OnEndInterativeTask();
  }
  Seconds(0.6);
  EXPECT_NEAR(scene->imgProgressMain->fillAmount, main[3], 1e-4) << "after the last stage";
  EXPECT_TRUE(runner->IsLevelComplete());
}

TEST_F(RunnerTest, TheGameSceneHearsTheLastStageBeginExceptInASingleStageLevel) {
  for (int n : {1, 3}) {
    SCOPED_TRACE(n);
    waits.clear();
    auto* scene = Scene();
    SceneGame::instance = scene;
    Level(n);
    level->StartLevel();
    // Ends every stage but the last. With n = 3 that is stages 0 and 1, and isComplete may turn
    // true only when stage 2 begins. With n = 1 the loop does not run and the flag must stay
    // false.
    for (int i = 0; i + 1 < n; ++i) {
      EXPECT_FALSE(scene->isComplete);
      waits[i]->OnEndInterativeTask();
    }
    EXPECT_EQ(scene->isComplete, n > 1);
    Seconds(1.2);
    EXPECT_FLOAT_EQ(scene->imgProgressComplete->fillAmount, 1) << "a single stage divides by zero: full";
    waits[n - 1]->OnEndInterativeTask();
    EXPECT_TRUE(scene->isDoneLevel);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(scene->imgProgressMain->fillAmount, 1);
    // Scene and level both go before the next pass, so that its bars and flags start fresh and no
    // second runner is left alive.
    engine::Object::DestroyImmediate(scene->gameObject());
    engine::Object::DestroyImmediate(level->gameObject());
  }
}

TEST_F(RunnerTest, SortObjectsBarsFollowTheItemsOfTheMultiItemDrag) {
  auto* scene = Scene();
  auto* runner = Runner();
  level->m_Gamemode = GameMode::SortObjects;
  auto* stage = Add<TweenSequence>(runner->gameObject(), "Stage");
  auto* step = Add<TweenStep>(stage->gameObject(), "Step");
  auto* multi = Add<FakeMultiDrag>(step->gameObject(), "Multi");
  runner->m_DragObjectMulti = multi;
  // Awake is what reads the item count and passes the callback to the drag, so the field has to be
  // set before this call. The next two checks cover those two effects.
  runner->Awake();  // as if the template had named it
  EXPECT_EQ(runner->m_TotalSortingItem, 5);
  ASSERT_TRUE(multi->itemDone);
  level->StartLevel();
  Seconds(0.6);
  EXPECT_NEAR(scene->imgProgressComplete->fillAmount, 1.f / 5, 1e-4) << "the first fill is made at once";
  // One finished item moves both bars: the main bar to 1/5 for the item done, and the preview to
  // 2/5 for the one now in hand, the latter after its delay.
  multi->itemDone();
  Seconds(0.45);
  EXPECT_NEAR(scene->imgProgressComplete->fillAmount, 1.f / 5, 1e-4) << "the preview moves 0.5 s later";
  Seconds(0.6);
  EXPECT_NEAR(scene->imgProgressMain->fillAmount, 1.f / 5, 1e-4);
  EXPECT_NEAR(scene->imgProgressComplete->fillAmount, 2.f / 5, 1e-4);
  // Outside SortObjects mode only the counter moves.
  level->m_Gamemode = GameMode::Normal;
  // The runner keeps its own copy of the mode beside the level's, so both are switched before the
  // next item is reported.
  runner->m_GameMode = GameMode::Normal;
  multi->itemDone();
  Seconds(1.2);
  // Two items are counted by now, one from each mode. The main bar stays at 1/5 instead of going
  // to 2/5, which shows that the second report did not touch it.
  EXPECT_EQ(runner->m_CurSortingItemDone, 2);
  EXPECT_NEAR(scene->imgProgressMain->fillAmount, 1.f / 5, 1e-4);
}

TEST_F(RunnerTest, StageInterstitialRule) {
  struct Case {
    const char* name;
    // Written to the saved unlocked_level. The first two cases differ in this value alone, 1
    // against 5, so the unlock threshold by itself decides between no offer and an offer.
    int unlocked;
    int stages;
    // The index of the stage whose end should bring the offer, so 0 matches the first stage. A
    // negative value matches no stage.
    int stepSetting;  // GameConfigManager STEP_SHOW_INTER / _MORE
    int endedStage;
    bool expectOffer;
  } cases[] = {
      {"unlocked below chapter_show_inter", 1, 3, 0, 0, false},
      {"unlisted level of 3 stages uses STEP_SHOW_INTER", 5, 3, 0, 0, true},
      {"unlisted level of 4 stages uses STEP_SHOW_INTER_MORE", 5, 4, 0, 0, true},
      {"a setting for another stage", 5, 3, 1, 0, false},
      {"a negative setting", 5, 3, -5, 0, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The checks below search the log for text, so a line left by an earlier case would make a
    // later one pass or fail wrongly.
    log.Clear();
    waits.clear();
    DBHelper::GetGameData()->unlocked_level = c.unlocked;
    auto* config = GameConfigManager::getInstance();
    ASSERT_TRUE(config);
    // The setting that should apply gets the case's value and the other gets -7, which matches no
    // stage. Reading the wrong one would then lose the expected offer: a 4-stage level has
    // STEP_SHOW_INTER at -7 and STEP_SHOW_INTER_MORE at 0.
    config->STEP_SHOW_INTER = c.stages <= 3 ? c.stepSetting : -7;
    config->STEP_SHOW_INTER_MORE = c.stages > 3 ? c.stepSetting : -7;
    Level(c.stages);
    level->StartLevel();
    waits[c.endedStage]->OnEndInterativeTask();
    // No ad is ready in the test, so this message is the trace that an offer was attempted.
    EXPECT_EQ(log.Contains("Interstitial not ready!"), c.expectOffer);
    if (c.unlocked >= 2) {
      EXPECT_TRUE(log.Contains("Step complete: 0 - stepShowInter: " + std::to_string(c.stepSetting)));
    }
    EXPECT_TRUE(waits[1]->ACTIVE) << "the level goes on in every case";
    engine::Object::DestroyImmediate(level->gameObject());
  }
}

TEST_F(RunnerTest, CompletionWithAndWithoutTheEndingDelay) {
  struct Case {
    // The win is delayed only when animEnding and VFX are both on. Either one alone completes the
    // level in the same call that ends the last stage.
    bool animEnding, vfx, delayed;
  } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "animEnding " << c.animEnding << " vfx " << c.vfx);
    waits.clear();
    log.Clear();
    auto* scene = Scene();
    SceneGame::instance = scene;
    scene->m_MainGameUI = Obj("MainUI", scene->gameObject());
    GameSetting::getInstance()->VFX = c.vfx;
    auto* runner = Level(1);
    runner->animEnding = c.animEnding;
    runner->m_DelayTime = 1;
    level->StartLevel();
    waits[0]->OnEndInterativeTask();
    EXPECT_EQ(scene->isDoneLevel, !c.delayed);
    // The delay is set to 1 s, so 0.9 s falls just short of it and the further 0.2 s passes it.
    // The undelayed cases must hold their result throughout.
    Seconds(0.9);
    EXPECT_EQ(scene->isDoneLevel, !c.delayed);
    Seconds(0.2);
    EXPECT_TRUE(scene->isDoneLevel);
    EXPECT_EQ(scene->m_MainGameUI->activeSelf(), c.delayed) << "the delayed win leaves the main interface";
    EXPECT_EQ(Events("level_complete").size(), 1u);
    engine::Object::DestroyImmediate(scene->gameObject());
    engine::Object::DestroyImmediate(level->gameObject());
  }
}

TEST_F(RunnerTest, TheVictorySoundComesOneSecondAfterTheScore) {
  auto victory = TestClip("victory");
  SoundConfig::getInstance()->sfx_popup_victory = victory;
  auto* scene = Scene();
  scene->m_UIComplete = WinScreen(scene->gameObject());
  ASSERT_TRUE(scene->m_UIComplete);
  // Starts at a value other than the expected 3, so the later check proves that the win wrote the
  // score.
  scene->m_UIComplete->m_TotalScore = 1;
  Level(1);
  level->StartLevel();
  ASSERT_TRUE(SoundConfig::getInstance()->currentMusic) << "the scene plays the level music";
  waits[0]->OnEndInterativeTask();
  EXPECT_FALSE(SoundConfig::getInstance()->currentMusic) << "all music stopped";
  EXPECT_EQ(scene->m_UIComplete->m_TotalScore, 3) << "the score reached the win screen";
  EXPECT_TRUE(scene->m_UIComplete->m_ListOptionalItemName.empty()) << "three stars list no extras";
  EXPECT_FALSE(scene->m_UIComplete->m_OnClaimAdsReward);
  Seconds(0.95);
  EXPECT_EQ(OneShotsOf(victory), 0);
  Seconds(0.1);
  EXPECT_EQ(OneShotsOf(victory), 1);
}

TEST_F(RunnerTest, EndReportsOfOtherStagesOrAfterTheWinAreIgnored) {
  auto task = TestClip("task"), victory = TestClip("victory");
  SoundConfig::getInstance()->sfx_complete_task = task;
  SoundConfig::getInstance()->sfx_popup_victory = victory;
  auto* scene = Scene();
  auto* runner = Level(2);
  level->StartLevel();
  auto* stage1 = runner->m_ListTweenSequence[1].get();
  // Stage 0 is still running, so this report must neither advance the index nor count as a
  // finished step.
  runner->OnEndSequence(stage1);  // not the running stage
  EXPECT_EQ(runner->m_CurIndex, 0);
  waits[0]->OnEndInterativeTask();
  waits[1]->OnEndInterativeTask();
  EXPECT_TRUE(scene->isDoneLevel);
  runner->OnEndSequence(stage1);  // a second end of the last stage
  // After the win the index equals the number of stages, 2, one past the last valid stage. A
  // repeated report must not push it further.
  EXPECT_EQ(runner->m_CurIndex, 2);
  EXPECT_EQ(Events("step_end").size(), 2u);
  EXPECT_EQ(OneShotsOf(task), 2) << "one complete-task cue per stage";
  // Waits past the one-second delay of the victory sound, so a second cue caused by the repeated
  // report would have played by now.
  Seconds(1.1);
  EXPECT_EQ(OneShotsOf(victory), 1) << "one victory";
}

TEST_F(RunnerTest, ClaimedRewardCasesStartTheirLists) {
  auto* runner = Level(1);
  auto* r2 = Add<ProbeAction>(runner->gameObject(), "Reward2");
  auto* r3 = Add<ProbeAction>(runner->gameObject(), "Reward3");
  runner->m_ListTweenClaimAdsReward2 = {r2};
  runner->m_ListTweenClaimAdsReward3 = {r3};
  level->StartLevel();
  struct Case {
    int id;
    // Play counts add up over the rows because the level is not rebuilt. The last row therefore
    // expects 1 for the second list's action from the claim before it, and the row order matters.
    int plays2, plays3;
  } cases[] = {{1, 0, 0}, {4, 0, 0}, {2, 1, 0}, {3, 1, 1}};
  for (auto& c : cases) {
    level->ClaimAdsReward(c.id);
    Frames(3);
    EXPECT_EQ(r2->plays, c.plays2) << c.id;
    EXPECT_EQ(r3->plays, c.plays3) << c.id;
  }
  EXPECT_FALSE(r2->isMainStep) << "reward actions are not counted";
}

TEST_F(RunnerTest, TheTemplateDecidesWhoStartsTheLevel) {
  const char* kTemplate = R"({"name": "L", "components": [{"type": "LevelModel", "namecode": "lv_x", "TEST_MODE": %s}],
    "children": [{"name": "Runner", "components": [{"type": "SequenceManager"}], "children": [
      {"name": "Stage", "components": [{"type": "TweenSequence"}], "children": [
        {"name": "Step", "components": [{"type": "TweenStep"}], "children": [
          {"name": "Wait", "components": [{"type": "ProbeStep"}]}]}]}]}]})";
  for (bool selfStart : {true, false}) {
    SCOPED_TRACE(selfStart);
    char text[1024];
    // The flag is written in as bare JSON true or false. The buffer must hold the whole filled
    // template, since snprintf cuts off longer text and the JSON would no longer parse.
    std::snprintf(text, sizeof text, kTemplate, selfStart ? "true" : "false");
    auto prefab = engine::Prefab::FromJson(text, "test/level.json");
    ASSERT_TRUE(prefab);
    GameObject* root = prefab->Instantiate();
    ASSERT_TRUE(root);
    auto* model = root->GetComponent<LevelModel>();
    auto* wait = root->GetComponentInChildren<ProbeStep>(true);
    // Gives a self-starting level time to start on its own. In the other pass the same frames show
    // that nothing starts until StartLevel is called.
    Frames(2);
    EXPECT_EQ(wait->ACTIVE, selfStart);
    if (!selfStart) {
      model->StartLevel();
      EXPECT_TRUE(wait->ACTIVE);
    }
    // Holds in both passes, so a level that started itself has also cleared its flag by now.
    EXPECT_FALSE(model->TEST_MODE);
    EXPECT_EQ(model->sequenceManager->level_namecode, "lv_x");
    engine::Object::DestroyImmediate(root);
  }
}

TEST_F(RunnerTest, ALevelWithoutARunnerNeverStarts) {
  auto* root = Obj("Empty");
  auto* model = root->AddComponent<LevelModel>();
  Frames(2);
  EXPECT_FALSE(model->sequenceManager);
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(RunnerTest, TheRunnerCanHideTheProgressBarWhenItWakes) {
  auto* scene = Scene();
  auto* root = Obj("L");
  // The root is kept inactive while it is put together, so the runner does not wake before
  // m_HideProgressBar is set. Activating the root then runs its Awake with the flag in place.
  root->SetActive(false);
  root->AddComponent<LevelModel>();
  auto* runner = Add<SequenceManager>(root, "Runner");
  runner->m_HideProgressBar = true;
  root->SetActive(true);
  EXPECT_FALSE(scene->m_ProgressBar->activeSelf());
}

class WinTest : public RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    DBService::getInstance();
    scene = Scene();
    scene->m_BtnHolder = Obj("Buttons", scene->gameObject());
    // The button holder and the confetti panel start hidden, so finding them active later shows
    // that the win turned them on.
    scene->m_BtnHolder->SetActive(false);
    scene->btnNextLevel = engine::GameObject::CreateUI("Next", scene->m_BtnHolder->transform())->AddComponent<engine::Button>();
    scene->btnReplay = engine::GameObject::CreateUI("Replay", scene->m_BtnHolder->transform())->AddComponent<engine::Button>();
    scene->m_PanelConfetti = Obj("Confetti", scene->gameObject());
    scene->m_PanelConfetti->SetActive(false);
    scene->imgScreenShot = engine::GameObject::CreateUI("Shot")->AddComponent<engine::Image>();
    scene->m_UIComplete = WinScreen(scene->gameObject());
    // Winning level 5 should unlock level 6 and store the stars under 5, which is what the save
    // test looks for.
    scene->current_level = 5;
    Level(1);
    scene->current_level_obj = level;
  }
  SceneGame* scene = nullptr;
};

TEST_F(WinTest, TheWinSavesTheUnlockAndTheStarsAndIgnoresASecondReport) {
  level->StartLevel();
  waits[0]->OnEndInterativeTask();
  auto data = DBHelper::GetGameData();
  // Compares with at least 6 because a higher unlock already in the saved data is also acceptable.
  EXPECT_GE(data->unlocked_level, 6);
  EXPECT_EQ(GameDataManager::GetLevelStar(5), 3);
  EXPECT_TRUE(GameDataManager::LEVEL_COMPLETED);
  // The level is already marked done, so this call must return without sending a second
  // level_complete event.
  scene->OnCompleteLevel();
  EXPECT_EQ(Events("level_complete").size(), 1u);
  auto ev = Events("level_complete");
  EXPECT_EQ(ev[0].params["level_placement"], "lv_test");
  EXPECT_EQ(ev[0].params["star_level"], "3");
  scene->OnCompleteLevelWithDelay();  // no already-done check on this path
  EXPECT_EQ(Events("level_complete").size(), 2u);
}

TEST_F(WinTest, TheWinScreenComesAfterTheCaptureWithTheButtonsAndConfetti) {
  GameSetting::getInstance()->VFX = true;
  level->StartLevel();
  waits[0]->OnEndInterativeTask();
  Seconds(1.1);
  EXPECT_FALSE(scene->m_BtnHolder->activeSelf()) << "the capture waits WAIT_CAPTURE_SCREEN_TIME";
  // Brings the time since the win to 1.35 s. The capture falls between this point and the check at
  // 1.1 s, and the buttons stay hidden until it so that they are not in the picture.
  Seconds(0.25);
  EXPECT_TRUE(scene->m_BtnHolder->activeSelf());
  EXPECT_TRUE(scene->btnNextLevel->gameObject()->activeSelf());
  EXPECT_FALSE(scene->btnReplay->gameObject()->activeSelf());
  ASSERT_TRUE(scene->bufferTexture);
  EXPECT_EQ(scene->bufferTexture->width(), 540);
  ASSERT_TRUE(scene->imgScreenShot->sprite);
  // The sprite must show the very texture the capture filled, not a copy or an older one.
  EXPECT_EQ(scene->imgScreenShot->sprite->texture, scene->bufferTexture);
  EXPECT_TRUE(scene->imgScreenShot->preserveAspect);
  EXPECT_TRUE(scene->m_UIComplete->gameObject()->activeSelf()) << "the win screen shows";
  EXPECT_TRUE(scene->m_PanelConfetti->activeSelf());
  Seconds(4.1);
  EXPECT_FALSE(scene->m_PanelConfetti->activeSelf());
}

}  // namespace
