#pragma once
// On the front page of each paper of the home book: the page's model and
// the page content that shows it.
#include <memory>

#include "engine/core/Script.h"
#include "ui/home/HomePageLevelItem.h"
#include "ui/home/HomePageLevelItemModel.h"

namespace game {

class BookCurlSelectLevelPage : public engine::Script {
  ENGINE_OBJECT(BookCurlSelectLevelPage, engine::Script)
 public:
  std::shared_ptr<HomePageLevelItemModel> m_Model;
  engine::Ref<HomePageLevelItem> homePageLevelItem;

  // Shows the model's page (tiles and their tap handlers).
  void LoadModel(std::shared_ptr<HomePageLevelItemModel> model);
  // Re-reads every tile's progress for the model's levels.
  void UpdatePage(std::shared_ptr<HomePageLevelItemModel> model);

  static void Reflect(engine::TypeBuilder<BookCurlSelectLevelPage>& t);
};

}  // namespace game
