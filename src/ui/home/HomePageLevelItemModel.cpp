/*
 * Deals the level numbers out to pages in order, opening a new page each time the current one is
 * full.
 */
#include "ui/home/HomePageLevelItemModel.h"

namespace game {

std::vector<std::shared_ptr<HomePageLevelItemModel>> HomePageLevelItemModel::BuildPages(
    const std::vector<std::shared_ptr<LevelTemplate>>& catalogue, int maxLevel, int perPage) {
  std::vector<std::shared_ptr<HomePageLevelItemModel>> pages;
  if (catalogue.empty() || maxLevel <= 0 || perPage <= 0) return pages;
  for (int i = 0; i < maxLevel; ++i) {
    int page = i / perPage;
    if (page >= static_cast<int>(pages.size())) {
      pages.push_back(std::make_shared<HomePageLevelItemModel>());
      pages.back()->page_index = page;
    }
    // With 10 entries, maxLevel 14 and perPage 6, i = 12 opens page 2 and takes entry 12 % 10 = 2.
    pages.back()->m_ListLevelModel.push_back(catalogue[static_cast<size_t>(i) % catalogue.size()]);
  }
  return pages;
}

}  // namespace game
