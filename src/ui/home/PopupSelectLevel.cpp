/*
 * Shows the level book as a popup, with a row of page dots. The first Show builds the page models
 * from the level catalogue, prepares one dot per page and hands the models to the book; later
 * calls only refresh the existing pages. Either way the book then opens at the page of the
 * player's unlocked level. SetCurrentPage moves the highlight between dots, relying on
 * m_CurrentPage and m_SelectedDotPage to know what was lit before.
 */
#include "ui/home/PopupSelectLevel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/application/GameDataManager.h"
#include "foundation/data/DBHelper.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

PopupSelectLevel* PopupSelectLevel::getInstance() { return SingletonPopup::getInstance(PATH, "PopupSelectLevel"); }

void PopupSelectLevel::Show() {
  SingletonPopup::Show();
  if (!isInit) {
    InitPopup();
    isInit = true;
  } else if (m_BookSelectLevel) {
    m_BookSelectLevel->UpdateAllPages();
  }
  OpenCurrentLevelPage();
}

void PopupSelectLevel::InitPopup() {
  InitPageLevelData();
  if (m_BookSelectLevel) m_BookSelectLevel->InitBook(m_ListHomePageModel);
}

void PopupSelectLevel::InitPageLevelData() {
  auto* data = GameDataManager::getInstance();
  std::vector<std::shared_ptr<LevelTemplate>> catalogue;
  if (data) catalogue = data->LevelsModel;
  SimpleLog::Log("Level loaded count: " + std::to_string(catalogue.size()));
  // An empty catalogue is only logged: BuildPages then returns no pages, and InitPage hides the
  // dots there are.
  if (catalogue.empty())
    SimpleLog::LogError(
        "PopupSelectLevel: the level catalogue is empty; the "
        "book has no pages");
  m_ListHomePageModel = HomePageLevelItemModel::BuildPages(catalogue, ApplicationConfig::MAX_LEVEL,
                                                           HomePageLevelItem::HOME_LEVEL_ITEM_COUNT_PER_PAGE);
  InitPage(static_cast<int>(m_ListHomePageModel.size()));
}

// Existing dots are reused, missing ones created and surplus ones hidden. With 3 dots and
// pageCount 2, dots 0 and 1 are reset and dot 2 is switched off.
void PopupSelectLevel::InitPage(int pageCount) {
  for (int i = 0; i < pageCount; ++i) {
    if (i < static_cast<int>(m_ListDotPage.size()) && m_ListDotPage[i]) {
      m_ListDotPage[i]->gameObject()->SetActive(true);
      m_ListDotPage[i]->SetHighlight(false);
      continue;
    }
    engine::GameObject* go = m_DotPage_Pref ? engine::Instantiate(m_DotPage_Pref, dotPageHolder.get()) : nullptr;
    DotPage* dot = go ? go->GetComponent<DotPage>() : nullptr;
    if (!dot) {
      SimpleLog::LogError("PopupSelectLevel: the page dot template has no DotPage");
      // The useless copy is removed, and the loop ends because the same template would fail for
      // the remaining pages too.
      if (go) engine::Object::Destroy(go);
      break;
    }
    dot->SetHighlight(false);
    // An empty slot is refilled in place, so that index i in the list remains the dot of page i.
    if (i < static_cast<int>(m_ListDotPage.size()))
      m_ListDotPage[i] = dot;
    else
      m_ListDotPage.push_back(dot);
  }
  for (int i = std::max(pageCount, 0); i < static_cast<int>(m_ListDotPage.size()); ++i)
    if (m_ListDotPage[i]) m_ListDotPage[i]->gameObject()->SetActive(false);
  m_SelectedDotPage = nullptr;
  // -1 matches no page, so the next SetCurrentPage gets past its equality test even for page 0.
  m_CurrentPage = -1;
  // With a single page, or none, there is nothing to switch between.
  if (m_TabSelect) m_TabSelect->SetActive(pageCount > 1);
}

void PopupSelectLevel::UpdateLevelItems() {
  if (m_BookSelectLevel) m_BookSelectLevel->UpdateAllPages();
}

void PopupSelectLevel::SetCurrentPage(int page) {
  if (page == m_CurrentPage) return;
  m_CurrentPage = page;
  ActiveDotPage(page);
}

void PopupSelectLevel::ActiveDotPage(int page) {
  if (m_SelectedDotPage) m_SelectedDotPage->SetHighlight(false);
  m_SelectedDotPage = nullptr;
  // The old dot is already off, so a page without a dot leaves none highlighted.
  if (page < 0 || page >= static_cast<int>(m_ListDotPage.size()) || !m_ListDotPage[page]) return;
  m_ListDotPage[page]->SetHighlight(true);
  m_SelectedDotPage = m_ListDotPage[page];
}

int PopupSelectLevel::PageOfLevel(int level) {
  // Levels 1 to 6 give page 0 and level 7 gives (7 - 1) / 6 = 1; values below 1 count as level 1.
  return (std::max(level, 1) - 1) / HomePageLevelItem::HOME_LEVEL_ITEM_COUNT_PER_PAGE;
}

void PopupSelectLevel::OpenCurrentLevelPage() {
  if (!m_BookSelectLevel || m_BookSelectLevel->papers.empty()) return;
  auto g = DBHelper::GetGameData();
  // An unlocked level beyond MAX_LEVEL is capped, so the page of the last level opens; the inner
  // max keeps the cap at 1 or more. Without game data level 1 is used.
  int level = std::min(g ? g->GetUnlockedLevel() : 1, std::max(ApplicationConfig::MAX_LEVEL, 1));
  // The 0-based page index serves directly as the paper index.
  m_BookSelectLevel->SetCurrentPaper(PageOfLevel(level));
}

void PopupSelectLevel::Reflect(engine::TypeBuilder<PopupSelectLevel>& t) {
  t.Field("m_BookSelectLevel", &PopupSelectLevel::m_BookSelectLevel)
      .Field("m_DotPage_Pref", &PopupSelectLevel::m_DotPage_Pref)
      .Field("dotPageHolder", &PopupSelectLevel::dotPageHolder)
      .Field("m_TabSelect", &PopupSelectLevel::m_TabSelect)
      .Field("btnLeft", &PopupSelectLevel::btnLeft)
      .Field("btnRight", &PopupSelectLevel::btnRight)
      .Method("UpdateLevelItems", &PopupSelectLevel::UpdateLevelItems);
}

ENGINE_REGISTER(PopupSelectLevel)

}  // namespace game
