#pragma once
// The levels of one book page, and the pages of the whole book: level
// number n (1-based) shows catalogue entry n - 1, wrapping round a
// catalogue shorter than the book.
#include <memory>
#include <vector>

#include "foundation/application/GameDataManager.h"

namespace game {

struct HomePageLevelItemModel {
  int page_index = 0;  // 0-based
  std::vector<std::shared_ptr<LevelTemplate>> m_ListLevelModel;

  // One model per page of `perPage` levels for level numbers 1..maxLevel
  // (the last page may hold fewer). An empty catalogue gives no pages.
  static std::vector<std::shared_ptr<HomePageLevelItemModel>> BuildPages(
      const std::vector<std::shared_ptr<LevelTemplate>>& catalogue, int maxLevel, int perPage);
};

}  // namespace game
