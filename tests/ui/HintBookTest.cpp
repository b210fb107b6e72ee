// The hint book: grouping by stage and step, the page it opens on, browsing
// by taps, unlocking by rewarded video, pausing, and levels without hints.
#include "PopupFixture.h"
#include "foundation/application/GameDataManager.h"
#include "ui/common/PopupMessage.h"
#include "ui/ingame/PopupHint.h"

using namespace game;

namespace uitest {
namespace {

using Key = PopupHint::Key;

class HintBookTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    scene = MakeGameScene();
  }
  PopupHint* Open(const std::string& level, int sequence, int step) {
    PopupHint::getInstance()->Show(level, sequence, step);
    Seconds(0.5f);
    return PopupHint::instance.get();
  }
  static std::shared_ptr<engine::Sprite> Named(const std::string& name) {
    auto s = engine::Sprite::Create(std::make_shared<engine::Texture2D>(2, 2));
    s->path = "Images/Level/Hints/x/" + name;
    return s;
  }
  // The (stage, step) of each page and the image names of each page.
  static std::vector<std::pair<Key, std::vector<std::string>>> Groups(const std::vector<std::string>& names,
                                                                     const std::string& code) {
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    for (auto& n : names) sprites.push_back(Named(n));
    std::vector<std::pair<Key, std::vector<std::string>>> out;
    for (auto& [key, list] : PopupHint::GroupByKey(sprites, code)) {
      std::vector<std::string> got;
      for (auto& s : list) got.push_back(s->path.substr(s->path.rfind('/') + 1));
      out.push_back({key, got});
    }
    return out;
  }
  bool Locked(PopupHint* p) { return p->m_LbNoti->activeSelf() && !p->m_LbHint->activeSelf(); }
  bool ShowsImage(PopupHint* p, const std::string& name) {
    return p->m_LbHint->activeSelf() && p->m_ImgHint->sprite && p->m_ImgHint->sprite->path.ends_with("/" + name);
  }
  FakeGameScene* scene = nullptr;
};

TEST_F(HintBookTest, ImagesGroupByTheirExactStageAndStep) {
  using G = std::vector<std::pair<Key, std::vector<std::string>>>;
  struct Case {
    const char* name;
    std::string code;
    std::vector<std::string> images;
    G want;
  } cases[] = {
      {"step 10 is not step 1", "cake", {"cake_1_10", "cake_1_1", "cake_1_2"},
       G{{{1, 1}, {"cake_1_1"}}, {{1, 2}, {"cake_1_2"}}, {{1, 10}, {"cake_1_10"}}}},
      {"several images keep their order", "cake", {"cake_0_1_b", "cake_0_1", "cake_2_0"},
       G{{{0, 1}, {"cake_0_1_b", "cake_0_1"}}, {{2, 0}, {"cake_2_0"}}}},
      {"name code with an underscore", "lv_ramen", {"lv_ramen_0_2", "lv_ramen_1_0"},
       G{{{0, 2}, {"lv_ramen_0_2"}}, {{1, 0}, {"lv_ramen_1_0"}}}},
      {"parts that are no numbers count 0", "cake", {"cake_x_3", "cake_1_y", "cake_2"},
       G{{{0, 3}, {"cake_x_3"}}, {{1, 0}, {"cake_1_y"}}, {{2, 0}, {"cake_2"}}}},
      {"pages follow stage, then step", "cake", {"cake_2_0", "cake_1_9", "cake_2_1"},
       G{{{1, 9}, {"cake_1_9"}}, {{2, 0}, {"cake_2_0"}}, {{2, 1}, {"cake_2_1"}}}},
  };
  for (auto& c : cases) EXPECT_EQ(Groups(c.images, c.code), c.want) << c.name;
}

TEST_F(HintBookTest, OpensOnTheLastPageNotAfterThePosition) {
  // lv_ramen has pages (0, 0), (0, 2), (1, 0).
  struct Case {
    int sequence, step, page;
  } cases[] = {{-1, 5, 0}, {0, 0, 0}, {0, 1, 0}, {0, 2, 1}, {0, 9, 1}, {1, 0, 2}, {3, 3, 2}};
  for (auto& c : cases) {
    auto* p = Open("lv_ramen", c.sequence, c.step);
    EXPECT_EQ(p->m_CurrentHintPage, c.page) << c.sequence << "," << c.step;
    p->Hide();
  }
  EXPECT_EQ(PopupHint::instance->PageCount(), 3);
}

TEST_F(HintBookTest, OpeningPausesAndClosingResumes) {
  auto* p = Open("lv_icecream", 0, 0);
  EXPECT_EQ(engine::Time::timeScale, 0);
  EXPECT_EQ(scene->currentTimeScale, 0);
  EXPECT_TRUE(scene->blocked);
  Tap(Find(p, "Popup/BtnClose"));
  EXPECT_EQ(scene->resumes, 1);
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(HintBookTest, BrowsingByTaps) {
  // lv_icecream: (0, 0) one image, (0, 1) two images, (1, 0) one image.
  auto* p = Open("lv_icecream", 0, 0);
  // Each change of image pops the picture in (0.3 s); the player taps after it.
  auto Tap = [this](engine::GameObject* b) {
    PopupTest::Tap(b);
    Seconds(0.4f);
  };
  auto* right = Find(p, "Popup/BtnRight");
  auto* left = Find(p, "Popup/BtnLeft");
  EXPECT_TRUE(Locked(p));
  Tap(right);  // a locked page moves straight on
  EXPECT_EQ(p->m_CurrentHintPage, 1);
  EXPECT_TRUE(Locked(p));
  answerRewardAtOnce = true;
  Tap(Find(p, "Popup/Show/Noti/BtnAd"));
  EXPECT_TRUE(ShowsImage(p, "lv_icecream_0_1"));
  Tap(right);  // an unlocked page shows its next image first
  EXPECT_EQ(p->m_CurrentHintPage, 1);
  EXPECT_TRUE(ShowsImage(p, "lv_icecream_0_1_b"));
  Tap(right);
  EXPECT_EQ(p->m_CurrentHintPage, 2);
  Tap(right);  // the last page: nothing
  EXPECT_EQ(p->m_CurrentHintPage, 2);
  Tap(left);  // back to the previous page's last image
  EXPECT_EQ(p->m_CurrentHintPage, 1);
  EXPECT_TRUE(ShowsImage(p, "lv_icecream_0_1_b"));
  Tap(left);
  EXPECT_TRUE(ShowsImage(p, "lv_icecream_0_1"));
  Tap(left);
  EXPECT_EQ(p->m_CurrentHintPage, 0);
  Tap(left);
  EXPECT_EQ(p->m_CurrentHintPage, 0);
}

TEST_F(HintBookTest, RewardedVideoUnlocksThePage) {
  auto* p = Open("lv_icecream", 0, 1);
  auto* ad = Find(p, "Popup/Show/Noti/BtnAd");
  Tap(ad);
  Tap(ad);  // a second tap while the video plays is ignored
  ASSERT_EQ(rewarded.size(), 1u);
  EXPECT_EQ(rewarded[0].itemId, "show_hint");
  EXPECT_EQ(rewarded[0].itemType, "hint");
  EXPECT_EQ(rewarded[0].placement, "hint_lv_icecream_1");
  pendingReward(false);  // refused: still locked, and the button works again
  EXPECT_TRUE(Locked(p));
  EXPECT_EQ(GameDataManager::HINT_WATCHED, 0);
  Tap(ad);
  ASSERT_EQ(rewarded.size(), 2u);
  pendingReward(true);
  EXPECT_TRUE(ShowsImage(p, "lv_icecream_0_1"));
  EXPECT_EQ(GameDataManager::HINT_WATCHED, 1);
  // Reopened in the same level, the page stays unlocked; every display counts.
  p->Hide();
  Open("lv_icecream", 0, 1);
  EXPECT_TRUE(ShowsImage(p, "lv_icecream_0_1"));
  EXPECT_EQ(GameDataManager::HINT_WATCHED, 2);
  // A new level locks every page again.
  p->Hide();
  PopupHint::ResetHint();
  Open("lv_icecream", 0, 1);
  EXPECT_TRUE(Locked(p));
}

TEST_F(HintBookTest, LevelWithoutHintsShowsNoneOfTheLastLevel) {
  auto* p = Open("lv_icecream", 0, 0);
  p->Hide();
  for (int attempt = 0; attempt < 2; ++attempt) {
    Open("lv_nohints", 0, 0);
    EXPECT_FALSE(p->gameObject()->activeSelf()) << attempt;
    EXPECT_EQ(engine::Time::timeScale, 1) << attempt;  // resumed at once
    EXPECT_EQ(p->PageCount(), 0) << attempt;
    for (auto& page : p->m_ListHintItem) EXPECT_FALSE(page->gameObject()->activeSelf()) << attempt;
    auto* box = PopupMessage::instance.get();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->IsShowing()) << attempt;
    EXPECT_EQ(box->m_LbMsg->text, "Hint is not available");
    EXPECT_EQ(box->m_LbTitle->text, "NOTICE");
    Tap(box->m_BtnMiddle.get());
    Seconds(0.5f);
    EXPECT_FALSE(box->IsShowing());
  }
  // The next level with hints builds its own pages.
  Open("lv_skincare", 1, 1);
  EXPECT_EQ(p->PageCount(), 3);
  EXPECT_EQ(p->m_CurrentHintPage, 2);
}

}  // namespace
}  // namespace uitest
