#pragma once
// The content of one book page: six level tiles showing the page's levels.
// A tapped unlocked tile opens the level's info card through s_ShowLevelInfo.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Script.h"
#include "engine/core/Template.h"
#include "ui/home/HomeLevelItem.h"

namespace game {

class HomePageLevelItem : public engine::Script {
  ENGINE_OBJECT(HomePageLevelItem, engine::Script)
 public:
  static constexpr int HOME_LEVEL_ITEM_COUNT_PER_PAGE = 6;
  // Opens the level info card of the home screen for a level and its
  // catalogue entry (the card sets its level and model, loads them and
  // shows). The layer's registration connects it to PopupInfoLevel; while
  // it is empty a tap on an unlocked tile is logged as an error and opens
  // nothing.
  static inline std::function<void(int level, std::shared_ptr<LevelTemplate> model)> s_ShowLevelInfo;

  int m_Page = 0;
  std::vector<std::shared_ptr<LevelTemplate>> m_ListLevelModel;
  std::vector<engine::Ref<HomeLevelItem>> m_ListHomeLevel;  // the page's tiles, in order
  std::shared_ptr<engine::Prefab> m_LevelItem_Pref;         // the tile template

  // Tile i shows level i + page * 6 + 1 with entry i of `list`; tiles
  // beyond the list are hidden. Taps go to OnClickLevel.
  void LoadPage(int page, const std::vector<std::shared_ptr<LevelTemplate>>& list);
  // The same for the stored page, keeping the tiles' tap handlers.
  void UpdatePage(const std::vector<std::shared_ptr<LevelTemplate>>& list);
  void OnClickLevel(int level, std::shared_ptr<LevelTemplate> model);

  static void Reflect(engine::TypeBuilder<HomePageLevelItem>& t);

 private:
  void Fill(bool setHandlers);
};

}  // namespace game
