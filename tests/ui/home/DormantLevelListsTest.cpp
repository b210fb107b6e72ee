// The earlier world list: its pages of 12 numbered level buttons built half a
// second after it starts, the smooth scroll to a page, the snap to the
// nearest page when a drag is released between pages, the level page's
// scroll action, and the list operations.
#include "engine/render/Sprite.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "foundation/application/ApplicationConfig.h"
#include "ui/PopupFixture.h"
#include "ui/home/LevelUI.h"
#include "ui/home/WorldActListAdapter.h"

using namespace game;

namespace {

// A world page: the packaged level button twelve times under "Level".
std::string PageJson() {
  std::string buttons;
  for (int k = 0; k < 12; ++k) {
    if (k) buttons += ",";
    // Each raw string stops at the `)"` after the b, so the number lands inside the name: k = 0
    // gives "b1" and k = 11 gives "b12".
    buttons += R"({"template": "Prefabs/UI/Level/level", "overrides": {"name": "b)" + std::to_string(k + 1) + R"("}})";
  }
  // The page is as wide as the list's 540 view, so one page fills it. Three columns take 3 x 110 +
  // 2 x 30 = 390 across, and twelve buttons make four rows, 4 x 110 + 3 x 30 = 530 high, which
  // fits in 640.
  return R"({"name": "Page", "rect": {"sizeDelta": [540, 640]}, "children": [
    {"name": "Level", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "GridLayoutGroup", "cellSize": [110, 110], "spacing": [30, 30],
                     "childAlignment": "MiddleCenter", "constraint": "FixedColumnCount", "constraintCount": 3}],
     "children": [)" +
         buttons + "]}]}";
}

// Builds a horizontal list by hand under its own canvas and records what the list's pages bind, so
// the tests can call the bound scroll action themselves.
class DormantLevelListsTest : public uitest::PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    savedBind = WorldActListItemViewsHolder::s_BindPageScroll;
    // The hook is static and this lambda captures the fixture, so it must not outlive the test;
    // TearDown puts the saved one back. Every bind overwrites pageAction, so the action of the
    // last page bound is the one kept.
    WorldActListItemViewsHolder::s_BindPageScroll = [this](engine::GameObject* level, std::function<void(int)> a) {
      boundLevels.push_back(level->name());
      pageAction = std::move(a);
      return true;
    };
    auto* canvas = engine::GameObject::CreateUI("WorldCanvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    auto* view = engine::GameObject::CreateUI("WorldList", canvas->transform());
    view->rectTransform()->SetSizeDelta({540, 640});
    view->AddComponent<engine::Image>()->color = engine::Color{0.95f, 0.9f, 0.8f, 1};
    view->AddComponent<engine::RectMask2D>();
    scroll = view->AddComponent<engine::ScrollRect>();
    scroll->vertical = false;
    auto* content = engine::GameObject::CreateUI("Content", view->transform());
    // Anchors and pivot sit on the left edge, so the content's x is 0 at the first page and falls
    // by one page width for each page further on.
    auto* crt = content->rectTransform();
    crt->anchorMin = {0, 0};
    crt->anchorMax = {0, 1};
    crt->pivot = {0, 0.5f};
    crt->SetSizeDelta({540, 0});
    scroll->content = crt;
    adapter = view->AddComponent<WorldActListAdapter>();
    adapter->m_ScrollRect = scroll;
    adapter->m_PagePrefab = engine::Prefab::FromJson(PageJson(), "test page");
    engine::UI().UpdateCanvases();
  }
  void TearDown() override {
    WorldActListItemViewsHolder::s_BindPageScroll = savedBind;
    PopupTest::TearDown();
  }
  // Zero or negative at rest: page 3 of 540-wide pages lies at -1620.
  float ContentX() const { return scroll->content->anchoredPosition().x; }
  // The level numbers of one page's buttons, inactive ones included. The page must already be
  // built, as the index is not checked.
  std::vector<int> Levels(int page) const {
    std::vector<int> out;
    for (auto* b : adapter->holders()[page].root->GetComponentsInChildren<LevelUI>(true)) out.push_back(b->level);
    return out;
  }
  // A horizontal drag across the list by `dx` pixels over `frames` frames
  // (the list follows from the second step on, past the drag threshold: it
  // moves dx x (frames - 1) / frames).
  void Drag(float dx, int frames = 6) {
    engine::Vector2 start{400, 480};
    engine::InputInjector::Press(start);
    // The press gets a frame of its own, so the list sees it before the first move.
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
      engine::InputInjector::Move({start.x + dx * i / frames, start.y});
      Frames(1);
    }
    // Released where the last move ended, so the release itself adds no distance.
    engine::InputInjector::Release({start.x + dx, start.y});
    Frames(1);
  }

  decltype(WorldActListItemViewsHolder::s_BindPageScroll) savedBind;
  std::vector<std::string> boundLevels;
  std::function<void(int)> pageAction;
  engine::ScrollRect* scroll = nullptr;
  WorldActListAdapter* adapter = nullptr;
};

TEST_F(DormantLevelListsTest, PagesOfTwelveNumberedLevelsAreBuiltHalfASecondAfterTheStart) {
  Seconds(0.4f);
  EXPECT_TRUE(adapter->holders().empty()) << "nothing before 0.5 s";
  Seconds(0.2f);
  ASSERT_EQ(adapter->holders().size(), 8u) << "96 levels make 8 pages";
  ASSERT_EQ(adapter->Data.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(adapter->Data[i]->index_, i);
    // Numbering runs on across pages and starts at 1: page 0 holds 1 to 12, page 7 holds 85 to 96.
    std::vector<int> want(12);
    for (int k = 0; k < 12; ++k) want[k] = i * 12 + k + 1;
    EXPECT_EQ(Levels(i), want) << "page " << i;
    EXPECT_TRUE(adapter->holders()[i].content) << "each page has its level page";
  }
  EXPECT_EQ(boundLevels.size(), 8u);
  EXPECT_FLOAT_EQ(ContentX(), 0);
  // The buttons show their numbers; level 1 has an icon of its own.
  auto buttons = adapter->holders()[0].root->GetComponentsInChildren<LevelUI>(true);
  EXPECT_EQ(buttons[0]->txtLv->text, "1");
  EXPECT_EQ(buttons[11]->txtLv->text, "12");
  EXPECT_EQ(buttons[0]->imgLevel->sprite->path, "Images/Level/icon_level_1");
  EXPECT_EQ(buttons[1]->imgLevel->sprite->path, "Images/UI/btn_orange") << "no icon: the template's picture stays";

  // 100 levels do not divide by 12, so the count rounds up: eight full pages reach 96 and a ninth
  // starts at 97. A direct call rebuilds at once, without the half-second wait.
  ApplicationConfig::MAX_LEVEL = 100;
  adapter->RetrieveDataAndUpdate();
  EXPECT_EQ(adapter->holders().size(), 9u);
  EXPECT_EQ(Levels(8).front(), 97);
}

TEST_F(DormantLevelListsTest, ScrollingToAPageTakesHalfASecondAndSelectsTheNextWorld) {
  Seconds(0.6f);
  float w = adapter->ItemWidth();
  ASSERT_FLOAT_EQ(w, 540);
  engine::Time::timeScale = 0;  // real time: a paused game scrolls too
  adapter->ScrollToItem(3);
  // Half way through the scroll the content must be strictly between the two pages, which rules
  // out a jump.
  Seconds(0.25f);
  EXPECT_LT(ContentX(), 0);
  EXPECT_GT(ContentX(), -3 * w);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(ContentX(), -3 * w);
  // The selected world counts from 1 while items count from 0, so item 3 is world 4.
  EXPECT_EQ(adapter->m_CurrentWorldSelect, 4);
  EXPECT_FALSE(adapter->isSnapped);
  adapter->ScrollToItem(-1);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(ContentX(), -3 * w) << "a negative item is ignored";
  // The level page's own scroll action reaches the list.
  ASSERT_TRUE(pageAction);
  pageAction(5);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(ContentX(), -5 * w);
}

TEST_F(DormantLevelListsTest, AReleaseBetweenPagesSnapsToTheNearest) {
  // With 540-wide pages and 5/6 of a drag taking effect, -120 moves 100 (0.19 page, back to 0),
  // -400 moves 333 (0.62, on to 1), and 250 back from page 2 moves 208 (0.39, stays on 2). Page -1
  // means the exact landing page is left open.
  struct Case {
    const char* name;
    bool inertia;
    std::vector<float> drags;
    int page;
  } cases[] = {
      {"a short drag goes back", false, {-120}, 0},
      {"past half way", false, {-400}, 1},
      {"two drags", false, {-400, -400}, 2},
      {"a short drag back", false, {-400, -400, 250}, 2},
      {"a long drag back", false, {-400, -400, 400}, 1},
      {"with inertia", true, {-400}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scroll->inertia = c.inertia;
    // The cases share one list, so each first returns to page 0 and waits for it to settle.
    adapter->ScrollToItem(0);
    Seconds(1.2f);
    for (float dx : c.drags) {
      Drag(dx);
      // Long enough for the snap to end, so the next drag starts from a resting page.
      Seconds(1.5f);
    }
    float w = adapter->ItemWidth();
    float pages = -ContentX() / w;
    EXPECT_NEAR(pages, std::round(pages), 1e-3) << "it rests on a page";
    if (c.page >= 0) EXPECT_FLOAT_EQ(ContentX(), -c.page * w);
    else EXPECT_GE(std::round(pages), 1) << "the fling carries it on";
  }
}

TEST_F(DormantLevelListsTest, ItemsCanBeAddedRemovedAndReplaced) {
  Seconds(0.6f);
  auto model = [](int i) { return std::make_shared<WorldActListItemModel>(WorldActListItemModel{i}); };
  // The first level comes from the model's index: 9 x 12 + 1 = 109.
  adapter->AddItemsAt(8, {model(8), model(9)});
  EXPECT_EQ(adapter->holders().size(), 10u);
  EXPECT_EQ(Levels(9).front(), 109);
  // Ten pages less the first three leave seven, and the survivors keep their own index, so the
  // front one is still 3.
  adapter->RemoveItemsFrom(0, 3);
  ASSERT_EQ(adapter->Data.size(), 7u);
  EXPECT_EQ(adapter->Data.front()->index_, 3);
  adapter->RemoveItemsFrom(50, 1);  // outside: nothing
  EXPECT_EQ(adapter->Data.size(), 7u);
  adapter->SetItems({model(0)});
  EXPECT_EQ(adapter->holders().size(), 1u);
  // The content shrinks with the list: one page, one width.
  EXPECT_FLOAT_EQ(scroll->content->sizeDelta().x, 540);
}

TEST_F(DormantLevelListsTest, AWorldPageAsDrawn) {
  Seconds(0.6f);
  adapter->ScrollToItem(1);
  // Outlasts the half-second scroll, so the picture shows page 1, levels 13 to 24, at rest.
  Seconds(0.6f);
  ExpectScreen("world_list_page");
}

}  // namespace
