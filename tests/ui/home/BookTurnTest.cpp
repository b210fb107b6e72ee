// Turning the level book's pages: by the arrows and by a finger drag, with
// the game paused (time scale 0) throughout, since the book runs in real
// time; the automatic turns; and what a press does while a page is moving.
#include "foundation/application/GameSetting.h"
#include "platform/Haptics.h"
#include "ui/home/LevelBookFixture.h"
#include "ui/home/MyAutoFlip.h"
#include "ui/home/MyPageFlipper.h"

using namespace game;

namespace {

class BookTurnTest : public LevelBookTest {
 protected:
  void SetUp() override {
    LevelBookTest::SetUp();
    SetCatalogue(Catalogue(3));
    SetProgress(96, {});
    popup = Open();
    Book()->SetCurrentPaper(0);
    world->Step();
    engine::Time::timeScale = 0;
  }
  MyAutoFlip* Auto() { return Book()->gameObject()->GetComponent<MyAutoFlip>(); }
  // The fold: the right edge of the clipping plane, in book space.
  float Fold() {
    auto* clip = Book()->ClippingPlane.get();
    engine::Vector3 p = Book()->transform()->InverseTransformPoint(clip->TransformPoint({clip->rect().xMax(), 0, 0}));
    return p.x;
  }
  bool LiesFlat() {
    auto* b = Book();
    for (size_t i = 0; i < b->papers.size(); ++i) {
      auto* front = b->papers[i].Front.get();
      if (front->transform()->parent() != b->transform()) return false;
      if (front->activeSelf() != (static_cast<int>(i) == b->currentPaper)) return false;
    }
    return !b->ClippingPlane->gameObject()->activeSelf() && !b->NextPageClip->gameObject()->activeSelf() &&
           !b->pageDragging && !b->tweening;
  }
  PopupSelectLevel* popup = nullptr;
};

TEST_F(BookTurnTest, ArrowsTurnOnePageAtATimeWhilePaused) {
  engine::GameObject* next = Book()->m_RightBtn.get();
  engine::GameObject* prev = Book()->m_LeftBtn.get();
  EXPECT_FALSE(prev->activeSelf());
  double start = engine::Time::realtimeSinceStartup;
  Tap(CentreOf(next));
  Tap(CentreOf(next));  // while the first turn runs: ignored
  EXPECT_TRUE(Book()->m_IsAutoFlip);
  EXPECT_TRUE(Book()->ClippingPlane->gameObject()->activeSelf());
  Run(0.25);
  // Half way the fold has left the right edge; the next page shows past it.
  EXPECT_LT(Fold(), 900);
  EXPECT_GT(Fold(), 60);
  EXPECT_EQ(Book()->papers[1].Front->transform()->parent(), Book()->NextPageClip.get());
  ASSERT_TRUE(RunUntil([&] { return Book()->currentPaper == 1 && LiesFlat(); }, 2));
  EXPECT_NEAR(engine::Time::realtimeSinceStartup - start, Auto()->PageFlipTime, 0.1);
  EXPECT_FALSE(Book()->m_IsAutoFlip);
  EXPECT_FALSE(Auto()->isPageFlipping);
  Run(0.5);
  EXPECT_EQ(Book()->currentPaper, 1);  // one turn for the two taps
  EXPECT_TRUE(prev->activeSelf());
  EXPECT_EQ(popup->m_CurrentPage, 1);
  EXPECT_TRUE(popup->m_ListDotPage[1]->m_DotActive->activeSelf());
  EXPECT_FALSE(popup->m_ListDotPage[0]->m_DotActive->activeSelf());

  Tap(CentreOf(prev));
  ASSERT_TRUE(RunUntil([&] { return Book()->currentPaper == 0 && LiesFlat(); }, 2));
  EXPECT_FALSE(prev->activeSelf());
  EXPECT_TRUE(popup->m_ListDotPage[0]->m_DotActive->activeSelf());
}

TEST_F(BookTurnTest, ArrowTurnsStopAtTheFirstAndLastPaper) {
  Auto()->FlipLeftPage();
  Run(1);
  EXPECT_EQ(Book()->currentPaper, 0);
  Book()->SetCurrentPaper(15);
  world->Step();
  EXPECT_FALSE(Book()->m_RightBtn->activeSelf());
  Auto()->FlipRightPage();
  EXPECT_FALSE(Book()->pageDragging);
  Run(1);
  EXPECT_EQ(Book()->currentPaper, 15);
  EXPECT_TRUE(LiesFlat());
  // A turn the book refuses moves nothing and ends at once.
  int done = 0;
  MyPageFlipper::FlipPage(Book(), 1, FlipMode::RightToLeft, [&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(Book()->m_IsAutoFlip);
  Run(1.2);
  EXPECT_EQ(Book()->currentPaper, 15);
  EXPECT_EQ(done, 1);
}

TEST_F(BookTurnTest, ADragCanSwitchDirectionAndAHiddenBookLiesFlatWhenShown) {
  Book()->SetCurrentPaper(2);
  world->Step();
  DragTo(BookPoint(700, 0), BookPoint(500, 0));
  ASSERT_EQ(Book()->mode, FlipMode::RightToLeft);
  Book()->CheckSwitchModeOnDragging(FlipMode::LeftToRight);
  EXPECT_TRUE(Book()->pageDragging);
  EXPECT_EQ(Book()->mode, FlipMode::LeftToRight);
  EXPECT_EQ(Book()->papers[2].Front->transform()->parent(), Book()->NextPageClip.get());
  EXPECT_EQ(Book()->papers[1].Back->transform()->parent(), Book()->ClippingPlane.get());
  popup->Hide();  // the popup closes in the middle of the turn
  Release(BookPoint(500, 0));
  popup->Show();
  world->Step();
  EXPECT_TRUE(LiesFlat());
  EXPECT_EQ(Book()->currentPaper, 15);  // opened at the current level's page
}

TEST_F(BookTurnTest, ADragTurnsForwardWithTheFoldUnderTheFinger) {
  DragTo(BookPoint(760, -200), BookPoint(300, -150));
  ASSERT_TRUE(Book()->pageDragging);
  EXPECT_EQ(Book()->mode, FlipMode::RightToLeft);
  EXPECT_NEAR(Fold(), 300, 8);
  auto& p0 = Book()->papers[0];
  EXPECT_EQ(p0.Back->transform()->parent(),
            Book()->ClippingPlane.get());  // the lifted page
  EXPECT_EQ(Book()->papers[1].Front->transform()->parent(), Book()->NextPageClip.get());
  EXPECT_EQ(p0.Front->transform()->parent(), Book()->transform());
  // The finger moves on: the fold follows.
  engine::InputInjector::Move(BookPoint(500, -150));
  Run(0.5);
  EXPECT_NEAR(Fold(), 500, 8);
  engine::InputInjector::Move(BookPoint(200, -150));
  Run(0.5);
  Release(BookPoint(200, -150));
  ASSERT_TRUE(RunUntil([&] { return LiesFlat(); }, 1));
  EXPECT_EQ(Book()->currentPaper, 1);
}

TEST_F(BookTurnTest, AShortDragSendsThePageBack) {
  DragTo(BookPoint(900, 0), BookPoint(700, 0));
  ASSERT_TRUE(Book()->pageDragging);
  Release(BookPoint(700, 0));
  EXPECT_TRUE(Book()->tweening);
  ASSERT_TRUE(RunUntil([&] { return LiesFlat(); }, 1));
  EXPECT_EQ(Book()->currentPaper, 0);
  EXPECT_FALSE(Book()->RightPageShadow->gameObject()->activeSelf());
  EXPECT_FALSE(Book()->LeftPageShadow->gameObject()->activeSelf());
}

TEST_F(BookTurnTest, ADragTowardsTheRightTurnsBack) {
  Book()->SetCurrentPaper(2);
  world->Step();
  DragTo(BookPoint(150, 0), BookPoint(700, 0));
  ASSERT_TRUE(Book()->pageDragging);
  EXPECT_EQ(Book()->mode, FlipMode::LeftToRight);
  EXPECT_NEAR(Fold(), 700, 8);
  // Left of the fold the previous page lies again; right of it the page shown.
  EXPECT_EQ(Book()->papers[1].Front->transform()->parent(), Book()->transform());
  EXPECT_EQ(Book()->papers[2].Front->transform()->parent(), Book()->NextPageClip.get());
  Release(BookPoint(700, 0));
  ASSERT_TRUE(RunUntil([&] { return LiesFlat(); }, 1));
  EXPECT_EQ(Book()->currentPaper, 1);
}

TEST_F(BookTurnTest, ADragAtTheEndsOfTheBookTurnsNothing) {
  DragTo(BookPoint(150, 0), BookPoint(700, 0));  // back from the first paper
  EXPECT_FALSE(Book()->pageDragging);
  Release(BookPoint(700, 0));
  Book()->SetCurrentPaper(15);
  world->Step();
  DragTo(BookPoint(800, 0), BookPoint(100, 0));  // on from the last paper
  EXPECT_FALSE(Book()->pageDragging);
  Release(BookPoint(100, 0));
  Run(0.5);
  EXPECT_EQ(Book()->currentPaper, 15);
  EXPECT_TRUE(LiesFlat());
}

TEST_F(BookTurnTest, ADragStartedOnATileTurnsThePageAndOpensNoLevel) {
  int opened = 0;
  HomePageLevelItem::s_ShowLevelInfo = [&](int, std::shared_ptr<LevelTemplate>) { ++opened; };
  engine::Vector2 tile = CentreOf(Tiles(0)[1]->gameActive.get());
  DragTo(tile, tile + engine::Vector2{-200, 0});
  EXPECT_TRUE(Book()->pageDragging);
  Release(tile + engine::Vector2{-200, 0});
  ASSERT_TRUE(RunUntil([&] { return LiesFlat(); }, 1));
  EXPECT_EQ(opened, 0);
}

TEST_F(BookTurnTest, PressesWhileThePageMovesStartNothingButStillPulse) {
  DragTo(BookPoint(900, 0), BookPoint(800, 0));
  Release(BookPoint(800, 0));
  ASSERT_TRUE(Book()->tweening);
  size_t pulses = platform::Haptics::Recorded().size();
  engine::Vector3 f = Book()->f;
  Book()->OnMouseBeginDragPage();  // while tweening back
  Auto()->FlipRightPage();
  EXPECT_EQ(platform::Haptics::Recorded().size(), pulses + 1);
  EXPECT_FALSE(Book()->pageDragging);
  EXPECT_TRUE(Book()->tweening);
  EXPECT_EQ(Book()->f.x, f.x);
  RunUntil([&] { return LiesFlat(); }, 1);

  Book()->interactable = false;
  Book()->OnMouseBeginDragPage();
  EXPECT_FALSE(Book()->pageDragging);
  EXPECT_EQ(platform::Haptics::Recorded().size(), pulses + 2);
  Book()->interactable = true;

  GameSetting::getInstance()->VIBRATION = false;
  Book()->OnMouseRelease();
  EXPECT_EQ(platform::Haptics::Recorded().size(), pulses + 2);
}

TEST_F(BookTurnTest, APressStartsTheTurnScaledFromTheBottomRightCorner) {
  // m_DragDistMulti 2: a press at the spine starts at the book's left edge,
  // one half way across the page at the spine.
  struct Case {
    float pressX, startX;
  };
  for (const Case& c : std::vector<Case>{{0, -960}, {480, 0}, {960, 960}}) {
    SCOPED_TRACE(c.pressX);
    engine::InputInjector::Move(BookPoint(c.pressX, 0));
    world->Step();
    Book()->OnMouseBeginDragPage();
    ASSERT_TRUE(Book()->pageDragging);
    EXPECT_NEAR(Book()->f.x, c.startX, 0.5f);
    Book()->ReleasePage();
    RunUntil([&] { return LiesFlat(); }, 1);
    Book()->SetCurrentPaper(0);
  }
}

TEST_F(BookTurnTest, HidingTheBookMidTurnDropsTheTurn) {
  SetProgress(1, {});
  Auto()->FlipRightPage();
  Run(0.3);
  ASSERT_TRUE(Book()->pageDragging);
  popup->Hide();
  Run(1);
  popup->Show();
  world->Step();
  EXPECT_TRUE(LiesFlat());
  Run(1);
  EXPECT_EQ(Book()->currentPaper, 0);  // the dropped turn flips nothing later
  EXPECT_FALSE(Book()->m_IsAutoFlip);
  EXPECT_FALSE(Auto()->isPageFlipping);
  // A run towards a target stops when hidden and leaves the book usable.
  Auto()->StartFlipping(5);
  Run(0.1);
  popup->Hide();
  popup->Show();
  world->Step();
  EXPECT_TRUE(Book()->interactable);
  EXPECT_FALSE(Auto()->flippingStarted);
  Auto()->FlipRightPage();  // the arrows work again
  ASSERT_TRUE(RunUntil([&] { return Book()->currentPaper == 1 && LiesFlat(); }, 2));
}

TEST_F(BookTurnTest, AnAutomaticTurnRunsAlongTheBottomAndEndsOnce) {
  int done = 0;
  MyPageFlipper::FlipPage(Book(), 1, FlipMode::RightToLeft, [&] { ++done; });
  auto* flipper = Book()->gameObject()->GetComponent<MyPageFlipper>();
  ASSERT_TRUE(flipper);
  Run(0.5);
  EXPECT_NEAR(Book()->f.x, flipper->xc, 40);  // half way: the middle of the book
  EXPECT_EQ(flipper->pageWidth, 960);
  // The finger does not move the page meanwhile.
  engine::InputInjector::Press(BookPoint(900, 0));
  engine::InputInjector::Move(BookPoint(850, 0));
  Run(0.1);
  EXPECT_NEAR(Book()->f.x, flipper->xc - 0.2f * flipper->pageWidth, 40);
  engine::InputInjector::Release(BookPoint(850, 0));
  ASSERT_TRUE(RunUntil([&] { return done > 0; }, 1));
  EXPECT_FALSE(Book()->m_IsAutoFlip);
  EXPECT_EQ(Book()->currentPaper, 1);
  Run(0.5);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Book()->currentPaper, 1);
  EXPECT_TRUE(LiesFlat());
}

TEST_F(BookTurnTest, AutomaticTurnsTowardsATarget) {
  struct Case {
    int from, target, end;
  };
  Auto()->PageFlipTime = 0.2f;
  Auto()->TimeBetweenPages = 0.05f;
  for (const Case& c : std::vector<Case>{{0, 3, 3}, {5, 2, 2}, {4, 4, 4}, {13, 99, 15}, {1, -5, 0}}) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.target));
    Book()->SetCurrentPaper(c.from);
    Book()->interactable = true;
    Auto()->StartFlipping(c.target);
    EXPECT_FALSE(Book()->interactable);
    ASSERT_TRUE(RunUntil([&] { return !Auto()->flippingStarted; }, 6));
    EXPECT_EQ(Book()->currentPaper, c.end);
    EXPECT_TRUE(Book()->interactable);
    EXPECT_TRUE(LiesFlat());
  }
}

}  // namespace
