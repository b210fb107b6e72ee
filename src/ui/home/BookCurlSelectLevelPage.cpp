/*
 * Keeps one page's level model and passes its levels to the page content, either as a full load or
 * as a progress refresh.
 */
#include "ui/home/BookCurlSelectLevelPage.h"

#include "engine/core/Serialize.h"

namespace game {

void BookCurlSelectLevelPage::LoadModel(std::shared_ptr<HomePageLevelItemModel> model) {
  m_Model = std::move(model);
  if (m_Model && homePageLevelItem) homePageLevelItem->LoadPage(m_Model->page_index, m_Model->m_ListLevelModel);
}

void BookCurlSelectLevelPage::UpdatePage(std::shared_ptr<HomePageLevelItemModel> model) {
  // A null model keeps the one already held, and the tiles are refreshed from that.
  if (model) m_Model = std::move(model);
  if (m_Model && homePageLevelItem) homePageLevelItem->UpdatePage(m_Model->m_ListLevelModel);
}

void BookCurlSelectLevelPage::Reflect(engine::TypeBuilder<BookCurlSelectLevelPage>& t) {
  t.Field("homePageLevelItem", &BookCurlSelectLevelPage::homePageLevelItem);
}

ENGINE_REGISTER(BookCurlSelectLevelPage)

}  // namespace game
