// The home level book's pages and tiles: which catalogue entry each level
// number shows, the pages and dots for a catalogue size, each tile's state
// from the player's progress, the page that opens first, and what a tap on
// a tile does.
#include <nlohmann/json.hpp>

#include "engine/localization/LocalizationManager.h"
#include "engine/render/Sprite.h"
#include "foundation/application/NotificationCenter.h"
#include "platform/EventLog.h"
#include "ui/home/LevelBookFixture.h"
#include "ui/home/UiShading.h"

using namespace game;

namespace {

// The catalogue entries stay empty because they are compared by pointer: a match means the page
// holds that very entry, not one that looks alike. One running level number goes through the pages
// in order, so a gap, a repeat or a swap between pages shifts the later comparisons.
TEST(HomePageModelsTest, LevelNumbersMapOntoTheCatalogueInOrderAndWrap) {
  struct Case {
    int catalogue, maxLevel;
    std::vector<size_t> pageSizes;
  };
  // With 6 levels a page, 96 levels fill 96 / 6 = 16 pages whatever the catalogue's size, and 10
  // levels leave a second page of 4.
  const std::vector<Case> cases = {
      {96, 96, std::vector<size_t>(16, 6)},
      {10, 96, std::vector<size_t>(16, 6)},
      {1, 96, std::vector<size_t>(16, 6)},
      {3, 10, {6, 4}},  // a last page of fewer levels
      {0, 96, {}},      // no catalogue: no pages
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("catalogue " + std::to_string(c.catalogue) + ", levels " + std::to_string(c.maxLevel));
    std::vector<std::shared_ptr<LevelTemplate>> catalogue;
    for (int i = 0; i < c.catalogue; ++i) catalogue.push_back(std::make_shared<LevelTemplate>());
    auto pages = HomePageLevelItemModel::BuildPages(catalogue, c.maxLevel, 6);
    // Asserted rather than expected, since the loop below indexes the expected sizes by page.
    ASSERT_EQ(pages.size(), c.pageSizes.size());
    int level = 1;
    for (size_t p = 0; p < pages.size(); ++p) {
      EXPECT_EQ(pages[p]->page_index, static_cast<int>(p));
      ASSERT_EQ(pages[p]->m_ListLevelModel.size(), c.pageSizes[p]);
      for (auto& entry : pages[p]->m_ListLevelModel) {
        // Levels count from 1 and entries from 0: with 10 entries, level 11 shows entry (11 - 1) %
        // 10 = 0. An empty catalogue yields no pages, so the division by its size is not reached.
        EXPECT_EQ(entry, catalogue[(level - 1) % c.catalogue]) << "level " << level;
        ++level;
      }
    }
  }
}

TEST(HomePageModelsTest, PageOfALevel) {
  // Six levels share a page, as (level - 1) / 6: level 6 is still on page 0, level 7 starts page
  // 1, and 96 gives 95 / 6 = 15. Level 0, a player without progress, also counts as page 0.
  const std::vector<std::pair<int, int>> cases = {{0, 0}, {1, 0}, {6, 0}, {7, 1}, {12, 1}, {13, 2}, {96, 15}};
  for (auto [level, page] : cases) EXPECT_EQ(PopupSelectLevel::PageOfLevel(level), page) << "level " << level;
}

TEST_F(LevelBookTest, PagesAndDotsForTheCatalogue) {
  struct Case {
    int catalogue;
    size_t papers;
    bool dotStrip;
  };
  // Catalogues of 3 and 96 entries give the same 16 papers, because the number of levels decides
  // the pages; only an empty catalogue changes the count.
  for (const Case& c : std::vector<Case>{{3, 16, true}, {96, 16, true}, {0, 0, false}}) {
    SCOPED_TRACE("catalogue " + std::to_string(c.catalogue));
    SetCatalogue(Catalogue(c.catalogue));
    auto* popup = Open();
    ASSERT_TRUE(popup);
    EXPECT_EQ(Book()->papers.size(), c.papers);
    EXPECT_EQ(PopupSelectLevel::m_ListHomePageModel.size(), c.papers);
    size_t dots = 0;
    // A slot may be null or switched off, so only live, active dots are counted.
    for (auto& d : popup->m_ListDotPage) dots += d && d->gameObject()->activeSelf();
    EXPECT_EQ(dots, c.papers);
    EXPECT_EQ(popup->m_TabSelect->activeSelf(), c.dotStrip);
    if (c.papers) {
      // A paper has two sides, named in sequence: paper 3 has Page6 (2 * 3) in front and Page7
      // behind.
      EXPECT_EQ(Book()->papers[3].Front->name(), "Page6");
      EXPECT_EQ(Book()->papers[3].Back->name(), "Page7");
      EXPECT_EQ(Book()->EndFlippingPaper, static_cast<int>(c.papers) - 1);
    } else {
      EXPECT_FALSE(Book()->m_LeftBtn->activeSelf());
      EXPECT_FALSE(Book()->m_RightBtn->activeSelf());
    }
    // The page models are static and outlive the popup, so they are cleared by hand along with it;
    // otherwise the next catalogue size would meet the pages of the last one.
    popup->RemovePopup();
    world->Step();
    PopupSelectLevel::m_ListHomePageModel.clear();
  }
}

// What one tile shows for the player's progress.
struct TileState {
  // The expected rows fill these fields by position, so their order must match both the literals
  // in the test and StateOf. A true grey2 or grey3 means that star was not earned.
  bool unlocked, locked, grey, starHolder, grey2, grey3, current;
};

// activeSelf reads an object's own switch and ignores its parents, so the grey stars count only
// while the holder is on. Whatever state they keep on a tile without stars then cannot affect the
// comparison.
TileState StateOf(HomeLevelItem* t) {
  return {t->IS_UNLOCKED,
          t->panelLocked->activeSelf(),
          t->m_FoodGreyscale->enabled(),
          t->m_StarHolder->activeSelf(),
          t->m_StarHolder->activeSelf() && t->m_GreyStar2->activeSelf(),
          t->m_StarHolder->activeSelf() && t->m_GreyStar3->activeSelf(),
          t->m_CurrentMark->activeSelf()};
}

TEST_F(LevelBookTest, TileStatesFollowTheProgressRow) {
  struct Row {
    int unlocked;
    std::map<int, int> stars;
    // level -> expected state
    std::vector<std::pair<int, TileState>> tiles;
  };
  const TileState lockedTile{false, true, true, false, false, false, false};
  const TileState current{true, false, false, false, false, false, true};
  // Levels below the unlocked one count as completed. Three stars leave no grey star, two grey the
  // third, and one, zero or no stored entry grey both the second and the third. Stars stored for
  // the current level are not shown: level 1 in the second row and level 14 in the last have
  // three, yet their holder stays off.
  const std::vector<Row> rows = {
      // A fresh row (0 or 1): level 1 is the current level, all others locked,
      // no stars.
      {0, {}, {{1, current}, {2, lockedTile}, {6, lockedTile}}},
      {1, {{1, 3}}, {{1, current}, {2, lockedTile}}},
      // Completed levels show the holder; the first star is always lit.
      {5,
       {{1, 3}, {2, 2}, {3, 0}},
       {{1, {true, false, false, true, false, false, false}},
        {2, {true, false, false, true, false, true, false}},
        {3, {true, false, false, true, true, true, false}},
        {4, {true, false, false, true, true, true, false}},  // skipped: no stars stored
        {5, current},
        {6, lockedTile}}},
      {14, {{13, 1}, {14, 3}}, {{13, {true, false, false, true, true, true, false}}, {14, current}, {15, lockedTile}}},
  };
  SetCatalogue(Catalogue(3));
  // One popup serves all the rows, so a tile must also drop what an earlier row made it show.
  auto* popup = Open();
  for (const Row& row : rows) {
    SCOPED_TRACE("unlocked level " + std::to_string(row.unlocked));
    SetProgress(row.unlocked, row.stars);
    popup->Show();  // a later show re-reads the progress
    world->Step();
    for (auto& [level, want] : row.tiles) {
      SCOPED_TRACE("level " + std::to_string(level));
      int paper = PopupSelectLevel::PageOfLevel(level);
      // Paper and slot both come from the level: level 14 is on paper 13 / 6 = 2, in slot 13 % 6 =
      // 1, and shows entry 13 % 3 = 1.
      HomeLevelItem* tile = Tiles(paper).at((level - 1) % 6);
      EXPECT_EQ(tile->m_Level, level);
      EXPECT_EQ(tile->txtLevel->text, std::to_string(level));
      // Level n shows catalogue entry n - 1, wrapped, named from its code.
      EXPECT_EQ(tile->level_namecode, "lv_" + std::to_string((level - 1) % 3));
      // The label shows the bare code here; NamesAreTranslatedAndFollowALanguageChange covers
      // codes that have a table entry.
      EXPECT_EQ(tile->m_LevelName->text, "lv_" + std::to_string((level - 1) % 3));
      TileState got = StateOf(tile);
      EXPECT_EQ(got.unlocked, want.unlocked);
      EXPECT_EQ(got.locked, want.locked);
      EXPECT_EQ(got.grey, want.grey);
      EXPECT_EQ(got.starHolder, want.starHolder);
      EXPECT_EQ(got.grey2, want.grey2);
      EXPECT_EQ(got.grey3, want.grey3);
      EXPECT_EQ(got.current, want.current);
    }
  }
}

TEST_F(LevelBookTest, ALastPageOfFewerLevelsHidesItsSpareTiles) {
  // Set before Open, which builds the book from it. Ten levels put 7 to 10 on the second paper, so
  // tiles 0 to 3 are on and 4 and 5 are off.
  ApplicationConfig::MAX_LEVEL = 10;
  SetCatalogue(Catalogue(3));
  Open();
  ASSERT_EQ(Book()->papers.size(), 2u);
  auto tiles = Tiles(1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(tiles[i]->gameActive->activeSelf(), i < 4) << "tile " << i;
  EXPECT_EQ(tiles[3]->m_Level, 10);
}

TEST_F(LevelBookTest, TheCurrentLevelsPageOpensFirst) {
  struct Case {
    int unlocked, paper;
    bool left, right;
  };
  SetCatalogue(Catalogue(3));
  auto* popup = Open();
  // Level 20 opens paper 19 / 6 = 3. Level 150 lies past the last page and is held to paper 15,
  // just as 96 is. The arrow that would lead off either end of the book is hidden.
  for (const Case& c :
       std::vector<Case>{{1, 0, false, true}, {20, 3, true, true}, {96, 15, true, false}, {150, 15, true, false}}) {
    SCOPED_TRACE("unlocked level " + std::to_string(c.unlocked));
    SetProgress(c.unlocked, {});
    // The opening page is chosen on a show, so each case closes the popup and shows it again.
    popup->Hide();
    popup->Show();
    world->Step();
    EXPECT_EQ(Book()->currentPaper, c.paper);
    EXPECT_TRUE(Book()->papers[c.paper].Front->activeSelf());
    EXPECT_EQ(popup->m_CurrentPage, c.paper);
    for (size_t d = 0; d < popup->m_ListDotPage.size(); ++d)
      EXPECT_EQ(popup->m_ListDotPage[d]->m_DotActive->activeSelf(), static_cast<int>(d) == c.paper) << "dot " << d;
    EXPECT_EQ(Book()->m_LeftBtn->activeSelf(), c.left);
    EXPECT_EQ(Book()->m_RightBtn->activeSelf(), c.right);
  }
}

TEST_F(LevelBookTest, ALaterShowKeepsThePagesAndRereadsProgress) {
  SetCatalogue(Catalogue(3));
  auto* popup = Open();
  // The page and the tile are remembered from the first show; finding the same address afterwards
  // proves that the page was kept and not rebuilt alike.
  engine::GameObject* page0 = Book()->papers[0].Front.get();
  HomeLevelItem* tile2 = Tiles(0)[1];
  // Level 2 starts locked, so its unlocked state below can come only from reading the progress
  // again.
  EXPECT_FALSE(tile2->IS_UNLOCKED);
  SetCatalogue(Catalogue(5));  // a changed catalogue does not rebuild the book
  SetProgress(3, {{1, 2}, {2, 3}});
  popup->Hide();
  popup->Show();
  world->Step();
  EXPECT_EQ(Book()->papers[0].Front.get(), page0);
  EXPECT_EQ(Book()->papers.size(), 16u);
  EXPECT_TRUE(tile2->IS_UNLOCKED);
  EXPECT_TRUE(tile2->m_StarHolder->activeSelf());
  EXPECT_FALSE(tile2->m_GreyStar3->activeSelf());
  // Level 4 is entry 3 % 3 = 0 of the old catalogue; the new one of five would give 3 % 5 = 3.
  EXPECT_EQ(Tiles(0)[3]->level_namecode, "lv_0");  // still the 3-level wrap
}

TEST_F(LevelBookTest, TappingATileOpensTheCardOrSaysItIsLocked) {
  SetCatalogue(Catalogue(3));
  SetProgress(2, {{1, 3}});
  Open();
  std::vector<std::pair<int, std::string>> opened;
  std::vector<std::pair<std::string, float>> toasts;
  // The static hooks stand in for the info card and the toast, and record their arguments. A
  // missing model is recorded as an empty name.
  HomePageLevelItem::s_ShowLevelInfo = [&](int level, std::shared_ptr<LevelTemplate> model) {
    opened.emplace_back(level, model ? model->namecode : "");
  };
  HomeLevelItem::s_ShowToast = [&](const std::string& m, float s) { toasts.emplace_back(m, s); };
  auto tiles = Tiles(0);
  // Level 2 equals the unlocked level, so the current level itself can be opened, with entry 1 as
  // its model.
  Tap(CentreOf(tiles[1]->gameActive.get()));  // level 2: unlocked
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], std::make_pair(2, std::string("lv_1")));
  EXPECT_TRUE(toasts.empty());
  Tap(CentreOf(tiles[4]->gameActive.get()));  // level 5: locked
  // The count stays at one: a locked tile shows the toast instead of the card, not as well as it.
  EXPECT_EQ(opened.size(), 1u);
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].first, "Complete previous levels to unlock!!");
  EXPECT_EQ(toasts[0].second, 2.f);

  // Both taps are reported, with the unlock state.
  std::vector<std::string> clicks;
  // Each poll reads the whole log again, so the list is emptied first or the same lines would be
  // counted twice.
  RunUntil(
      [&] {
        clicks.clear();
        for (auto& line : platform::EventLog::ReadLines())
          if (line.find("\"click_level\"") != std::string::npos) clicks.push_back(line);
        return clicks.size() >= 2;
      },
      3);
  // The wait also ends on more than two lines or at its time limit, so the exact count is checked
  // here.
  ASSERT_EQ(clicks.size(), 2u);
  auto first = nlohmann::json::parse(clicks[0])["params"], second = nlohmann::json::parse(clicks[1])["params"];
  // The whole params object is compared, so an extra key fails, and so does a true in place of the
  // number 1.
  EXPECT_EQ(first, nlohmann::json({{"level", 2}, {"is_unlock", 1}}));
  EXPECT_EQ(second, nlohmann::json({{"level", 5}, {"is_unlock", 0}}));
}

TEST_F(LevelBookTest, AChosenLevelWithoutACardConnectedSaysSo) {
  HomePageLevelItem::s_ShowLevelInfo = nullptr;
  SetCatalogue(Catalogue(3));
  Open();
  // Level 1 is open to a new player, so the tap gets as far as the missing card.
  Tap(CentreOf(Tiles(0)[0]->gameActive.get()));
  EXPECT_TRUE(log.Contains("no level info card is connected"));
}

TEST_F(LevelBookTest, TileIconAndNameFromTheLevelOrItsNameCode) {
  // The asset must exist before the Load below. Its icon differs from the name code on purpose:
  // lv_ramen on the tile shows that the level's own icon wins over one found from lv_own.
  WriteAsset("Levels/Own.json",
             R"({"name": "Own", "components": [{"type": "LevelModel", "namecode": "lv_own",
                 "m_LevelIcon": "Images/Level/lv_ramen", "m_LevelName": "Own Name"}]})");
  auto own = std::make_shared<LevelTemplate>();
  own->namecode = "lv_own";
  own->prefab = engine::Resources::Load<engine::Prefab>("Levels/Own");
  ASSERT_TRUE(own->prefab);
  // No prefab is set here, so the icon can come only from the name code.
  auto plain = std::make_shared<LevelTemplate>();
  plain->namecode = "lv_skincare";
  SetCatalogue({own, plain});
  Open();
  auto tiles = Tiles(0);
  ASSERT_TRUE(tiles[0]->imgIcon->sprite);
  EXPECT_EQ(tiles[0]->imgIcon->sprite->path, "Images/Level/lv_ramen");
  ASSERT_TRUE(tiles[1]->imgIcon->sprite);
  EXPECT_EQ(tiles[1]->imgIcon->sprite->path,
            "Images/Level/lv_skincare");  // by name code
  EXPECT_EQ(tiles[1]->m_LevelName->text,
            "Fill the Glass");  // the name code's entry in the shipped English table
}

TEST_F(LevelBookTest, NamesAreTranslatedAndFollowALanguageChange) {
  WriteAsset("Localization/Languages.json",
             R"({"default": "en", "languages": [{"code": "en", "name": "English"}, {"code": "vi", "name": "Viet"}]})");
  WriteAsset("Localization/en.json", R"({"LevelInfo": {"lv_0": "Ice Cream", "lv_1": "Ramen"}})");
  WriteAsset("Localization/vi.json", R"({"LevelInfo": {"lv_0": "Kem", "lv_1": "Mi"}})");
  // Reset follows the writes and precedes the language choice, so that the new tables are the ones
  // in use.
  engine::LocalizationManager::Reset();
  engine::LocalizationManager::SetCurrentLanguage("en");
  SetCatalogue(Catalogue(2));
  Open();
  EXPECT_EQ(Tiles(0)[0]->m_LevelName->text, "Ice Cream");
  EXPECT_EQ(Tiles(0)[1]->m_LevelName->text, "Ramen");
  engine::LocalizationManager::SetCurrentLanguage("vi");
  // No step is made between this post and the checks, so the visible labels must change while the
  // notice is delivered.
  NotificationCenter::DefaultCenter()->PostNotification(nullptr, "OnLocalizeChange");
  EXPECT_EQ(Tiles(0)[0]->m_LevelName->text, "Kem");
  EXPECT_EQ(Tiles(0)[2]->m_LevelName->text,
            "Kem");  // level 3 wraps to the first entry
  // A page hidden meanwhile is translated when it shows.
  Book()->SetCurrentPaper(1);
  world->Step();
  // The second tile of page 1 is level 8, which is entry 7 % 2 = 1.
  EXPECT_EQ(Tiles(1)[1]->m_LevelName->text, "Mi");
}

TEST_F(LevelBookTest, TilesAreLargeEnoughToTap) {
  SetCatalogue(Catalogue(3));
  Open();
  for (auto* tile : Tiles(0)) {
    auto* rt = tile->gameActive->rectTransform();
    // Both corners are converted to screen coordinates, so the canvas's scaling counts in the size
    // and the limits below.
    engine::Vector2 a = ScreenOf(rt, rt->rect().min()), b = ScreenOf(rt, rt->rect().max());
    EXPECT_GE(b.x - a.x, 80);
    EXPECT_GE(b.y - a.y, 80);
    // Inside the screen.
    EXPECT_GE(a.x, 0);
    EXPECT_LE(b.x, 540);
    EXPECT_GE(a.y, 0);
    EXPECT_LE(b.y, 960);
  }
}

}  // namespace
