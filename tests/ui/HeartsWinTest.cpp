// The heart row, the life-up and time-up popups, and the win screen with its
// claim-a-star rewarded video.
#include "PopupFixture.h"
#include "engine/core/Template.h"
#include "engine/skeleton/AnimationState.h"
#include "ui/ingame/UIGameWin.h"
#include "ui/ingame/UILife.h"
#include "ui/ingame/UILifeup.h"
#include "ui/ingame/UITimesup.h"
#include "engine/skeleton/SkeletonGraphic.h"

using namespace game;

namespace uitest {
namespace {

// Opens the heart row, the two in-level popups and the win screen from their prefabs, taps their
// buttons and checks what the player would see. Win() builds a win screen for a given list of
// missing ingredients, which sets its stars. Claims then run through the base fixture: a tap
// records a rewarded request, the test answers it with pendingReward, and the star granted lands
// in claimed. The pause and the input blocker are shared with the game scene, so claim tests check
// both before and after the answer.
class HeartsWinTest : public PopupTest {
 protected:
  template <typename T>
  T* Make(const std::string& path) {
    engine::GameObject* go = engine::Instantiate(engine::Resources::Load<engine::Prefab>(path));
    return go ? go->GetComponent<T>() : nullptr;
  }
  // Counts each heart's own active flag; a bool adds 0 or 1.
  int Shown(UILife* life) {
    int n = 0;
    for (auto& h : life->m_Listheart) n += h->activeSelf();
    return n;
  }
  // Reads animation track 0 and gives an empty text when nothing plays there, which is how the
  // tests express a star that was not earned.
  static std::string Playing(engine::SkeletonGraphic* s) {
    auto* e = s->AnimationState()->GetCurrent(0);
    return e ? e->AnimationName() : "";
  }
  // Each missing ingredient costs one of three stars: {"Milk"} gives a score of 2. With an empty
  // list SetScore is not called, and the screen shows what ResetData left, which ScoreLayout
  // expects to be three stars.
  UIGameWin* Win(std::vector<std::string> missing) {
    auto* win = Make<UIGameWin>("Prefabs/UI/Ingame/UIGameWin");
    win->ResetAdBtnState();
    win->ResetData();
    if (!missing.empty()) {
      for (auto& m : missing) {
        // Sprite and name are added together so that both lists stay the same length and an index
        // means the same ingredient in each.
        win->m_ListOptionalItemSprite.push_back(engine::Resources::Load<engine::Sprite>("Images/UI/heart"));
        win->m_ListOptionalItemName.push_back(m);
      }
      win->m_TotalScore = 3 - static_cast<int>(missing.size());
      // Writes to the fixture's own list, so claims made after Win() has returned are still
      // recorded.
      win->m_OnClaimAdsReward = [this](int star) { claimed.push_back(star); };
      win->SetScore();
    }
    Frames(1);
    return win;
  }
  bool On(const engine::Ref<engine::GameObject>& go) { return go->activeSelf(); }
  std::vector<int> claimed;
};

TEST_F(HeartsWinTest, HeartRowShowsAtMostFive) {
  auto* life = Make<UILife>("Prefabs/UI/Ingame/UILife");
  // One heart more than the row may ever show.
  auto* extra = engine::Instantiate(*engine::Resources::Load<engine::Prefab>("Prefabs/UI/Ingame/UILife"));
  life->m_Listheart.push_back(extra->transform()->Find("Row/Heart1")->gameObject());
  // The stored count is held between 0 and 5: 7 becomes 5 and -1 becomes 0. The steps go down and
  // up again, so hearts must be switched back on as well as off.
  struct Case {
    int set, stored, shown;
  } cases[] = {{7, 5, 5}, {3, 3, 3}, {-1, 0, 0}, {5, 5, 5}, {6, 5, 5}};
  for (auto& c : cases) {
    life->SetHeart(c.set);
    EXPECT_EQ(life->m_CurrentHeart, c.stored) << c.set;
    EXPECT_EQ(Shown(life), c.shown) << c.set;
  }
  life->SetHeart(2);
  life->Remove1Heart();
  EXPECT_EQ(Shown(life), 1);
  life->ResetLife();
  EXPECT_EQ(life->m_CurrentHeart, 5);
}

TEST_F(HeartsWinTest, LifeUpAndTimeUpButtonsByTap) {
  struct Case {
    const char* path;
    const char* adButton;
  } cases[] = {{"Prefabs/UI/Ingame/UILifeup", "Popup/BtnContinueWithAds"},
               {"Prefabs/UI/Ingame/UITimesup", "Popup/BtnAddTime"}};
  engine::Time::timeScale = 0;  // the game scene pauses before it opens them
  for (auto& c : cases) {
    auto* go = engine::Instantiate(*engine::Resources::Load<engine::Prefab>(c.path));
    auto* popup = go->GetComponent<MyPopup>();
    int ads = 0, closes = 0;
    mrec.clear();
    // GetComponent gives null for the type a prefab does not have, so one loop serves both popups.
    // The counters are captured by reference and live until the end of the round.
    if (auto* l = go->GetComponent<UILifeup>()) l->Show([&] { ++ads; }, [&] { ++closes; });
    if (auto* t = go->GetComponent<UITimesup>()) t->Show([&] { ++ads; }, [&] { ++closes; });
    // Exactly one banner request, to show it; giving up must later add one to hide it.
    EXPECT_EQ(mrec, std::vector<bool>{true}) << c.path;
    Seconds(0.5f);
    Tap(Find(popup, c.adButton));
    Tap(Find(popup, c.adButton));
    EXPECT_EQ(ads, 2) << c.path;  // the caller closes it on success
    EXPECT_TRUE(popup->IsShowing()) << c.path;
    Tap(Find(popup, "Popup/BtnGiveUp"));
    EXPECT_EQ(closes, 1) << c.path;
    EXPECT_EQ(mrec.back(), false) << c.path;
    Seconds(0.5f);
    EXPECT_FALSE(popup->popupBG->gameObject()->activeSelf()) << c.path;
  }
}

TEST_F(HeartsWinTest, TimeUpPanelSitsAboveTheBanner) {
  auto* t = Make<UITimesup>("Prefabs/UI/Ingame/UITimesup");
  // Neither callback is needed here, as the test looks only at the layout.
  t->Show(nullptr, nullptr);
  // Checked straight after Show, so the panel must already be in its banner position before the
  // opening has run.
  EXPECT_EQ(t->m_RectTransformMainPopup->localPosition(), t->m_RectTransformPopup_PosShowMRECBanner->localPosition());
  Seconds(0.5f);
  EXPECT_GE(ScreenRect(t->popup->gameObject()).y, 500);  // the banner covers the lower 500 px
  EXPECT_EQ(t->btnAddTime->gameObject()->name(), "BtnAddTime");
}

TEST_F(HeartsWinTest, ScoreLayout) {
  // Slots fill from the right: with one ingredient missing it takes slot 3 and slot 2 counts as
  // earned; with two, the first takes slot 2 and the second slot 3. In the lists, index 0 is slot
  // 2 and index 1 is slot 3.
  struct Case {
    std::vector<std::string> missing;
    bool unq2, unq3;
    StarStatus status;
    std::string name2, name3;  // shown names of slots 2 and 3
    std::string mascot2, mascot3, star2, star3;
  } cases[] = {
      {{}, false, false, StarStatus::ThreeStar, "", "", "happy", "happy", "complete", "complete"},
      {{"Milk"}, false, true, StarStatus::TwoStar, "", "Milk", "happy", "", "complete", ""},
      {{"Milk", "Kiwi"}, true, true, StarStatus::OneStar, "Milk", "Kiwi", "", "", "", ""},
  };
  for (auto& c : cases) {
    auto* w = Win(c.missing);
    EXPECT_EQ(On(w->m_UnQualified2), c.unq2) << c.missing.size();
    EXPECT_EQ(On(w->m_UnQualified3), c.unq3) << c.missing.size();
    EXPECT_EQ(w->status, c.status) << c.missing.size();
    EXPECT_EQ(w->m_ListTxtItemName[0]->text, c.name2) << c.missing.size();
    EXPECT_EQ(w->m_ListTxtItemName[1]->text, c.name3) << c.missing.size();
    EXPECT_EQ(Playing(w->m_AnimWin2.get()), c.mascot2) << c.missing.size();
    EXPECT_EQ(Playing(w->m_AnimWin3.get()), c.mascot3) << c.missing.size();
    EXPECT_EQ(Playing(w->m_Star2.get()), c.star2) << c.missing.size();
    EXPECT_EQ(Playing(w->m_Star3.get()), c.star3) << c.missing.size();
    EXPECT_FALSE(On(w->m_Hint2) || On(w->m_Hint3) || On(w->m_ShadowHint));
    // Removed at once, so the next case does not build its screen on top of this one.
    engine::Object::DestroyImmediate(w->gameObject());
  }
}

TEST_F(HeartsWinTest, ClaimingAStarByRewardedVideo) {
  // Made before the tap, because the claim blocks this scene's input and the test watches that
  // flag.
  auto* scene = MakeGameScene();
  auto* w = Win({"Milk", "Kiwi"});
  Tap(w->m_ListButtonWatchAds[1].get());  // star 3 first
  ASSERT_EQ(rewarded.size(), 1u);
  EXPECT_EQ(rewarded[0].itemId, "missingIngre");
  EXPECT_EQ(rewarded[0].itemType, "watch_ads_claim_star");
  EXPECT_EQ(rewarded[0].placement, "ui_game_win");
  // The request is still unanswered, so the game must stand still and take no input until
  // pendingReward is called.
  EXPECT_EQ(engine::Time::timeScale, 0);
  EXPECT_TRUE(scene->blocked);
  pendingReward(true);
  // The callback receives the star's number, 3, and not the button's index, 1.
  EXPECT_EQ(claimed, std::vector<int>{3});
  // Two missing ingredients started the score at 1; each granted star adds one, up to 3 at the
  // end.
  EXPECT_EQ(w->m_TotalScore, 2);
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_FALSE(scene->blocked);
  EXPECT_FALSE(On(w->m_UnQualified3));
  EXPECT_FALSE(w->m_ListButtonWatchAds[1]->gameObject()->activeSelf());
  EXPECT_EQ(Playing(w->m_AnimWin3.get()), "happy");
  EXPECT_EQ(Playing(w->m_Star3.get()), "complete");
  // Star 2 is still to claim.
  EXPECT_TRUE(On(w->m_UnQualified2));
  EXPECT_TRUE(w->m_ListButtonWatchAds[0]->gameObject()->activeInHierarchy());
  Tap(w->m_ListButtonWatchAds[0].get());
  pendingReward(true);
  EXPECT_EQ(claimed, (std::vector<int>{3, 2}));
  EXPECT_EQ(w->m_TotalScore, 3);
}

TEST_F(HeartsWinTest, RefusedVideoLeavesTheScreenRunning) {
  auto* scene = MakeGameScene();
  auto* w = Win({"Milk"});
  Tap(w->m_ListButtonWatchAds[1].get());
  pendingReward(false);
  EXPECT_TRUE(claimed.empty());
  // Still 3 - 1 = 2: a refusal changes neither the score nor the slot, yet it has to undo the
  // pause and the blocker.
  EXPECT_EQ(w->m_TotalScore, 2);
  EXPECT_TRUE(On(w->m_UnQualified3));
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_FALSE(scene->blocked);
  // No answer at all: the blocker still goes after a second of real time.
  Tap(w->m_ListButtonWatchAds[1].get());
  EXPECT_TRUE(scene->blocked);
  Seconds(1.1f);
  EXPECT_FALSE(scene->blocked);
}

TEST_F(HeartsWinTest, ClaimAnsweredAtOnceReportsTheReward) {
  answerRewardAtOnce = true;
  auto* w = Win({"Milk"});
  // With the answer given during the call, the return value can report it: true for a granted
  // reward, and false below once the fixture refuses.
  EXPECT_TRUE(w->ShowAdsOption(w->m_ListButtonWatchAds[1].get(), "missingIngre"));
  rewardAnswer = false;
  EXPECT_FALSE(w->ShowAdsOption(w->m_ListButtonWatchAds[0].get(), "missingIngre"));
}

TEST_F(HeartsWinTest, ExaminerTogglesTheHints) {
  auto* one = Win({"Milk", "Kiwi"});
  auto* ex0 = one->m_ListExaminer[0].get();
  Tap(ex0);
  // With two ingredients missing either examiner acts on both hints, so the first opens them and
  // the second closes them.
  EXPECT_TRUE(On(one->m_Hint2) && On(one->m_Hint3) && On(one->m_ShadowHint));  // one star: both together
  Tap(one->m_ListExaminer[1].get());
  EXPECT_FALSE(On(one->m_Hint2) || On(one->m_Hint3) || On(one->m_ShadowHint));
  engine::Object::DestroyImmediate(one->gameObject());

  auto* two = Win({"Milk"});
  auto* ex1 = two->m_ListExaminer[1].get();
  Tap(ex1);
  // With two stars slot 2 is already earned, so its hint stays hidden and the examiner toggles
  // only the hint of slot 3.
  EXPECT_FALSE(On(two->m_Hint2));
  EXPECT_TRUE(On(two->m_Hint3) && On(two->m_ShadowHint));
  Tap(ex1);
  EXPECT_FALSE(On(two->m_Hint3) || On(two->m_ShadowHint));
}

}  // namespace
}  // namespace uitest
