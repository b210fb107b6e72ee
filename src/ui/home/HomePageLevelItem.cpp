/*
 * Spreads one page's level models over its fixed row of tiles and passes a tapped level on to
 * s_ShowLevelInfo. LoadPage and UpdatePage both store the list and go through Fill; only LoadPage
 * sets the page and installs tap handlers, so it has to come first.
 */
#include "ui/home/HomePageLevelItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"

namespace game {

void HomePageLevelItem::LoadPage(int page, const std::vector<std::shared_ptr<LevelTemplate>>& list) {
  m_Page = page;
  m_ListLevelModel = list;
  Fill(true);
}

void HomePageLevelItem::UpdatePage(const std::vector<std::shared_ptr<LevelTemplate>>& list) {
  m_ListLevelModel = list;
  Fill(false);
}

void HomePageLevelItem::Fill(bool setHandlers) {
  // The handlers hold this Ref and test it before each call, instead of relying on a bare this.
  engine::Ref<HomePageLevelItem> self = this;
  for (size_t i = 0; i < m_ListHomeLevel.size(); ++i) {
    HomeLevelItem* tile = m_ListHomeLevel[i].get();
    if (!tile) continue;
    if (i < m_ListLevelModel.size()) {
      // Tile 2 of page 3 shows level 2 + 3 * 6 + 1 = 21.
      tile->SetLevel(static_cast<int>(i) + m_Page * HOME_LEVEL_ITEM_COUNT_PER_PAGE + 1, m_ListLevelModel[i]);
      tile->SetActive(true);
      if (setHandlers)
        tile->onClickLevel = [self](int level, std::shared_ptr<LevelTemplate> model) {
          if (self) self->OnClickLevel(level, std::move(model));
        };
    } else {
      // A hidden tile keeps its old level and handler; a longer list later sets the level anew.
      tile->SetActive(false);
    }
  }
}

void HomePageLevelItem::OnClickLevel(int level, std::shared_ptr<LevelTemplate> model) {
  if (s_ShowLevelInfo) {
    s_ShowLevelInfo(level, std::move(model));
    return;
  }
  engine::Debug::LogError("HomePageLevelItem: level " + std::to_string(level) +
                          " was chosen, but no level info card is connected to open it");
}

void HomePageLevelItem::Reflect(engine::TypeBuilder<HomePageLevelItem>& t) {
  t.Field("m_Page", &HomePageLevelItem::m_Page)
      .Field("m_ListHomeLevel", &HomePageLevelItem::m_ListHomeLevel)
      .Field("m_LevelItem_Pref", &HomePageLevelItem::m_LevelItem_Pref);
}

ENGINE_REGISTER(HomePageLevelItem)

}  // namespace game
