#pragma once
// The home screen's level selection: the levels as the pages of a book
// (six tiles a page, ApplicationConfig::MAX_LEVEL level numbers), with page
// dots and arrows. Built on the first show; later shows re-read every
// tile's progress. Each show opens the page of the level to play next. One
// instance, kept across scene changes.
#include <memory>
#include <vector>

#include "engine/core/Template.h"
#include "engine/ui/Selectable.h"
#include "ui/home/BookCurlSelectLevel.h"
#include "ui/home/DotPage.h"
#include "ui/home/HomePageLevelItem.h"
#include "ui/home/HomePageLevelItemModel.h"
#include "ui/popup/SingletonPopup.h"
#include "engine/ui/Button.h"

namespace game {

class PopupSelectLevel : public SingletonPopup<PopupSelectLevel> {
  ENGINE_OBJECT(PopupSelectLevel, engine::Script)
 public:
  static constexpr const char* PATH = "Prefabs/UI/Popup/PopupSelectLevel";
  // The page models of the book, built on the first show.
  static inline std::vector<std::shared_ptr<HomePageLevelItemModel>> m_ListHomePageModel;

  bool isInit = false;
  int m_CurrentPage = -1;
  engine::Ref<BookCurlSelectLevel> m_BookSelectLevel;
  std::shared_ptr<engine::Prefab> m_DotPage_Pref;
  engine::Ref<engine::Transform> dotPageHolder;
  std::vector<engine::Ref<DotPage>> m_ListDotPage;
  engine::Ref<DotPage> m_SelectedDotPage;
  engine::Ref<engine::GameObject> m_TabSelect;  // the dot strip
  engine::Ref<engine::Button> btnLeft, btnRight;

  // The popup; made from its template when there is none (null, with one
  // error line, when it cannot be made).
  static PopupSelectLevel* getInstance();

  void Show() override;
  // Builds the page models, then the book.
  void InitPopup();
  void InitPageLevelData();
  // Shows `pageCount` dots (made from m_DotPage_Pref as needed), none lit.
  void InitPage(int pageCount);
  // Every tile re-reads the player's progress.
  void UpdateLevelItems();
  void SetCurrentPage(int page);
  void ActiveDotPage(int page);
  // Opens the book, without a turn, at the page of the player's unlocked level.
  void OpenCurrentLevelPage();
  // The 0-based page of a level number.
  static int PageOfLevel(int level);

  static void Reflect(engine::TypeBuilder<PopupSelectLevel>& t);
};

}  // namespace game
