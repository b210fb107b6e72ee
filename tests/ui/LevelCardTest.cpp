// The level info cards: texts, stars from the player's row, Play and close.
#include "PopupFixture.h"
#include "foundation/application/NotificationCenter.h"
#include "ui/level/PopupInfoLevel.h"

using namespace game;

namespace uitest {
namespace {

class LevelCardTest : public PopupTest {
 protected:
  // Replaces both the unlocked level and the whole star map, so nothing of an earlier case
  // remains. It has to run before LoadInfoLv, which reads the saved row. A failed ASSERT leaves
  // just this helper, not the calling test.
  void SetProgress(int unlocked, std::map<int, int> stars) {
    auto data = DBHelper::GetGameData();
    ASSERT_TRUE(data);
    data->unlocked_level = unlocked;
    data->data->level_play_star = std::move(stars);
    DBHelper::SaveGameData(data);
  }
  // True stands for a star not earned, in order from the first to the third: two stars give
  // {false, false, true}.
  std::vector<bool> Grey(PopupInfoLevel* c) {
    return {c->m_Star->IsGrey(), c->m_Star2->IsGrey(), c->m_Star3->IsGrey()};
  }
};

TEST_F(LevelCardTest, StarsFromThePlayersRow) {
  // A level at or above the unlocked one is all grey, whatever its row says. Below it, at least
  // one star is lit: level 2 of 3 with 0 stars gives {false, true, true}, the same as with 1.
  struct Case {
    int level, unlocked;
    std::map<int, int> stars;
    std::vector<bool> grey;
  } cases[] = {
      {3, 3, {{3, 3}}, {true, true, true}},      // the unlocked level is not done yet
      {2, 3, {{2, 3}}, {false, false, false}},
      {2, 3, {{2, 2}}, {false, false, true}},
      {2, 3, {{2, 1}}, {false, true, true}},
      {2, 3, {{2, 0}}, {false, true, true}},
      {2, 3, {}, {false, true, true}},             // skipped: below the unlocked level, never won
      {5, 3, {{5, 3}}, {true, true, true}},
  };
  // One card serves all the cases, so loading must set each star both ways; a star greyed by the
  // first case has to light up in the second.
  auto* card = PopupInfoLevel::getInstance();
  for (auto& c : cases) {
    SetProgress(c.unlocked, c.stars);
    card->LoadInfoLv(c.level, MakeLevel("lv_icecream"));
    EXPECT_EQ(Grey(card), c.grey) << c.level << " of " << c.unlocked;
  }
}

TEST_F(LevelCardTest, TextsPictureAndLanguageChange) {
  auto* card = PopupInfoLevel::getInstance();
  auto* level = MakeLevel("lv_icecream");
  card->LoadInfoLv(1, level);
  card->Show();
  EXPECT_EQ(card->m_TxtLvName->text, "Breakfast");
  EXPECT_EQ(card->m_TxtLvDesc->text, "Put the egg in the pan, then the fried egg on the plate.");
  EXPECT_EQ(card->m_ImgLv->sprite, level->m_LevelIcon);
  engine::LocalizationManager::SetCurrentLanguageCode("fr-FR");
  NotificationCenter::DefaultCenter()->PostNotification(nullptr, "OnLocalizeChange");
  EXPECT_EQ(card->m_TxtLvName->text, "Petit-déjeuner");
  // A level without translations shows its keys.
  card->LoadInfoLv(4, MakeLevel("lv_new", false));
  EXPECT_EQ(card->m_TxtLvName->text, "lv_new");
  EXPECT_EQ(card->m_TxtLvDesc->text, "info_lv_new");
  // Hidden, the card no longer follows the language.
  engine::LocalizationManager::SetCurrentLanguageCode("en");
  card->LoadInfoLv(1, level);
  card->Hide();
  engine::LocalizationManager::SetCurrentLanguageCode("fr-FR");
  NotificationCenter::DefaultCenter()->PostNotification(nullptr, "OnLocalizeChange");
  EXPECT_EQ(card->m_TxtLvName->text, "Breakfast");
}

TEST_F(LevelCardTest, PlayStartsTheLevelFromTheHomeSceneOnly) {
  auto* card = PopupInfoLevel::getInstance();
  card->LoadInfoLv(2, MakeLevel("lv_ramen"));
  card->Show();
  // Half a second lets the opening animation end, so that the button is in place when its centre
  // is worked out for the tap.
  Seconds(0.5f);
  Tap(Find(card, "Popup/BtnPlay"));  // no home scene: nothing
  auto* home = MakeHomeScene();
  Tap(Find(card, "Popup/BtnPlay"));
  // One entry after two taps: the first was dropped, not kept for a home scene that came later.
  EXPECT_EQ(home->levels, std::vector<int>{2});
}

TEST_F(LevelCardTest, InGameCardReleasesTheLevelWhenItCloses) {
  MakeHomeScene();
  auto* card = PopupInfoLevelIngame::getInstance();
  auto* level = MakeLevel("lv_ramen");
  card->LoadInfoLv(2, level);
  card->Show();
  Seconds(0.5f);
  EXPECT_EQ(level->unblocks, 0);
  Tap(Find(card, "Popup/BtnClose"));
  EXPECT_FALSE(card->gameObject()->activeSelf());
  EXPECT_EQ(level->unblocks, 1);
  // Shown again without loading, the card still holds the same level, so the second close raises
  // the count from 1 to 2.
  card->Show();
  Seconds(0.5f);
  Tap(Find(card, "Popup/BtnPlay"));  // closes too, and starts nothing itself
  EXPECT_EQ(level->unblocks, 2);
}

}  // namespace
}  // namespace uitest
