// The egg-catch, pastry and planting levels, instantiated from their
// templates in a headless world with a game scene, played by their replays
// (pointer input at world points, frame by frame) and by wrong moves, and
// scored and completed by the runner. Each level is also rendered at its
// start and after the win (into GAME_LEVEL_SCREENS when that is set, else
// the data folder).
#include "cooking/ClickAds.h"
#include "cooking/DigDirtRamen.h"
#include "cooking/EggCatchTweenSequence.h"
#include "cooking/RollObjectItem.h"
#include "cooking/ShowStepEmojiController.h"
#include "engine/core/FileIO.h"
#include "engine/core/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Text.h"
#include "sequence/AnimFoodFloating.h"
#include "support/LevelPlayTest.h"
#include "foundation/application/ApplicationConfig.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

class EggSheetLevelsTest : public LevelPlayTest {
 protected:
  EggSheetLevelsTest() { playLimit = 40; }
  // Plays a replay from now on, as if the level had started 2.4 s ago (its
  // first move comes at 2.5 s).
  void PlayFromNow(const std::string& file) {
    RestartReplayClock(2.4);
    Play(file);
  }
  void Tap(Vector3 at) {
    Press(at);
    Frame();
    Release(at);
    Frame();
  }
  template <typename T>
  T* Get(const std::string& path) const {
    engine::Transform* t = Find(path);
    return t ? t->GetComponent<T>() : nullptr;
  }
};

TEST_F(EggSheetLevelsTest, ThePackListsTheLevelsAtTheirNumbers) {
  std::string text;
  ASSERT_TRUE(engine::ReadFile(std::string(GAME_ASSETS_DIR) + "/Data/LevelsPack.json", text));
  // The position in the list is the level's number.
  std::vector<std::string> entries;
  for (size_t at = text.find("\"Levels/"); at != std::string::npos; at = text.find("\"Levels/", at + 1))
    entries.push_back(text.substr(at + 1, text.find('"', at + 1) - at - 1));
  for (int n = 25; n <= 27; ++n) {
    SCOPED_TRACE(n);
    ASSERT_GE(entries.size(), static_cast<size_t>(n));
    EXPECT_EQ(entries[static_cast<size_t>(n - 1)], "Levels/Level" + std::to_string(n));
    ASSERT_TRUE(Load(n)) << "the template loads";
    EXPECT_FALSE(level->namecode.empty());
    EXPECT_FALSE(level->m_LevelName.empty());
    EXPECT_TRUE(level->m_LevelIcon);
    engine::Object::DestroyImmediate(level->gameObject());
  }
  EXPECT_EQ(UnexpectedErrors(), 0);
}

TEST_F(EggSheetLevelsTest, Level25CatchSixEggsAndTheOmeletteFloats) {
  ASSERT_TRUE(Load(25));
  auto* stage = Get<EggCatchTweenSequence>("Level25/Runner/Stage1");
  auto* score = Get<engine::Text>("Level25/GameCanvas/Score");
  ASSERT_TRUE(stage && score);
  // The replay plays from the level's first frame, so its seed is drawn
  // from as in the game, whatever ran in this process before.
  bool shotStart = false, shotCatching = false;
  Play("level25.replay", -1, [&](double t) {
    if (!shotStart && t > 0.8) {
      Screenshot("level25_start");
      EXPECT_EQ(score->text, "0/6");
      EXPECT_FALSE(stage->isGameActive) << "the countdown runs";
      shotStart = true;
    }
    if (!shotCatching && t > 4) {
      Screenshot("level25_catching");
      shotCatching = true;
    }
  });
  EXPECT_EQ(stage->eggsCollected, 6);
  EXPECT_EQ(score->text, "6/6");
  EXPECT_FALSE(Find("Level25/GameCanvas")->gameObject()->activeSelf()) << "the game's overlay goes with the stage";
  Seconds(0.8);
  Screenshot("level25_won");
  ExpectWon(25);
  auto* food = Get<AnimFoodFloating>("Level25/Scene/Omelette");
  ASSERT_TRUE(food);
  EXPECT_TRUE(food->gameObject()->activeSelf()) << "the food appears at the end";
  EXPECT_TRUE(food->IsFloating());
  EXPECT_EQ(stage->FallingEggs(), 0);
}

TEST_F(EggSheetLevelsTest, Level25MissedEggsLeaveTheStageRunning) {
  engine::Random::InitState(3);
  ASSERT_TRUE(Load(25));
  auto* stage = Get<EggCatchTweenSequence>("Level25/Runner/Stage1");
  Move({-3.5f, -2.9f, 0});  // the basket waits at the far left
  // The first egg to hit the ground breaks where it lands.
  engine::Transform* eggs = Find("Level25/Scene/Eggs");
  ASSERT_TRUE(eggs);
  bool broke = false;
  for (int f = 0; f < 14 * 60; ++f) {
    Frame();
    for (int i = 0; !broke && i < eggs->childCount(); ++i)
      if (engine::Transform* miss = eggs->GetChild(i)->Find("Miss"); miss && miss->gameObject()->activeSelf()) {
        Frames(12);
        Screenshot("level25_broken");
        broke = true;
      }
  }
  EXPECT_TRUE(broke);
  EXPECT_TRUE(stage->isGameActive);
  EXPECT_LT(stage->eggsCollected, 6);
  EXPECT_FALSE(Runner()->IsLevelComplete());
  EXPECT_EQ(UnexpectedErrors(), 0);
}

TEST_F(EggSheetLevelsTest, Level26RollTheDough) {
  ASSERT_TRUE(Load(26));
  Seconds(0.8);
  Screenshot("level26_start");
  auto* roll = Get<RollObjectItem>("Level26/Scene/Roll");
  Play("level26.replay");
  Seconds(0.8);
  Screenshot("level26_won");
  ExpectWon(26);
  ASSERT_TRUE(roll);
  EXPECT_FALSE(roll->isRolling);
  auto* mask = Get<engine::SpriteMask>("Level26/Scene/Mask");
  EXPECT_GT(mask->transform()->lossyScale().y, 0.95f) << "the whole sheet is rolled";
  auto* sugar = Get<ClickAds>("Level26/Scene/Sugar");
  EXPECT_FALSE(sugar->IsDone()) << "the extra was left alone and costs no star";
}

TEST_F(EggSheetLevelsTest, Level26WithoutAVideoTheSugarWaitsAndTheLevelGoesOn) {
  ASSERT_TRUE(Load(26));
  auto* sugar = Get<ClickAds>("Level26/Scene/Sugar");
  auto* dust = Get<engine::SpriteRenderer>("Level26/Scene/Dough/Dust");
  ASSERT_TRUE(sugar && dust);
  Seconds(1.5);
  ASSERT_TRUE(sugar->ACTIVE) << "offered once the rolling starts";
  Tap({2.8f, 2.9f, 0});  // no video to be had in this world: refused
  Seconds(1.2);
  EXPECT_FALSE(sugar->IsDone());
  EXPECT_TRUE(sugar->ACTIVE) << "the option waits for another try";
  EXPECT_FALSE(sugar->IsVideoPending());
  EXPECT_FLOAT_EQ(dust->color.a, 0);
  PlayFromNow("level26.replay");
  Seconds(0.8);
  ExpectWon(26);
}

TEST_F(EggSheetLevelsTest, Level26AWatchedVideoDustsTheDoughWithSugar) {
  ApplicationConfig::SKIP_ADS = true;  // every video counts as watched at once
  ASSERT_TRUE(Load(26));
  auto* sugar = Get<ClickAds>("Level26/Scene/Sugar");
  auto* dust = Get<engine::SpriteRenderer>("Level26/Scene/Dough/Dust");
  ASSERT_TRUE(sugar && dust);
  Seconds(1.5);
  Tap({2.8f, 2.9f, 0});
  Tap({2.8f, 2.9f, 0});
  Seconds(1.2);
  EXPECT_TRUE(sugar->IsDone());
  EXPECT_GT(dust->color.a, 0.99f) << "the sugar dusts the dough";
  EXPECT_FALSE(sugar->gameObject()->activeSelf()) << "the option goes once taken";
  PlayFromNow("level26.replay");
  Seconds(0.8);
  Screenshot("level26_sugar_won");
  ExpectWon(26);
}

TEST_F(EggSheetLevelsTest, Level27PlantASeedTheEarlySeedsMakeTheFaceCry) {
  ASSERT_TRUE(Load(27));
  Seconds(0.8);
  Screenshot("level27_start");
  auto* emoji = Get<ShowStepEmojiController>("Level27/Scene/Emoji");
  ASSERT_TRUE(emoji);
  bool cried = false, criedAfterFirst = false, shotDig = false;
  auto* dig = Get<engine::SkeletonAnimation>("Level27/Scene/DigAnim");
  ASSERT_TRUE(dig);
  Play("level27.replay", -1, [&](double t) {
    if (emoji->IsCrying()) (t < 4.4 ? cried : criedAfterFirst) = true;
    if (t > 3.4 && t < 3.5 && emoji->IsCrying()) Screenshot("level27_wrong");
    auto* digging = dig->AnimationState() ? dig->AnimationState()->GetCurrent(0) : nullptr;
    if (!shotDig && dig->gameObject()->activeInHierarchy() && digging && digging->TrackTime > 0.55f) {
      Screenshot("level27_digging");  // the clods fly as the shovel bites
      shotDig = true;
    }
  });
  EXPECT_TRUE(cried) << "the seeds dropped while the dig stage runs";
  EXPECT_TRUE(shotDig) << "the dig played";
  EXPECT_FALSE(criedAfterFirst) << "the right moves show nothing";
  EXPECT_FALSE(Find("Level27/Scene/Dirt")->gameObject()->activeSelf()) << "dug away";
  Seconds(0.8);
  Screenshot("level27_won");
  ExpectWon(27);
}

}  // namespace
