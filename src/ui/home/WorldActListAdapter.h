#pragma once
// An earlier form of the level selection that no screen uses: a horizontal
// list of world pages of 12 levels in a scroll view. Released between pages
// it snaps to the nearest one with a 0.5 s smooth scroll in real time.
// Pages are laid side by side, each as wide as the view; page i shows when
// the content's x is -i x the view's width.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/core/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScrollRect.h"

namespace game {

struct WorldActListItemModel {
  int index_ = 0;
};

// One page of the list; its content (the level page) is the child "Level".
class WorldActListItemViewsHolder {
 public:
  engine::Ref<engine::GameObject> root;
  engine::Ref<engine::GameObject> content;  // the child "Level"
  int itemIndex = -1;

  // Takes the page's content from `root`; false when it has no "Level".
  bool CollectViews(engine::GameObject* root);

  // Gives the level page on `level` the action its scroll buttons call;
  // false when the object carries no level page. The layer that owns the
  // level page sets it.
  static inline std::function<bool(engine::GameObject* level, std::function<void(int)> action)> s_BindPageScroll;
};

class WorldActListAdapter : public engine::Script {
  ENGINE_OBJECT(WorldActListAdapter, engine::Script)
 public:
  static constexpr float kBuildDelay = 0.5f;   // scaled seconds after the start
  static constexpr float kScrollTime = 0.5f;   // real seconds of a smooth scroll
  static constexpr int kLevelsPerPage = 12;

  engine::Ref<engine::ScrollRect> m_ScrollRect;
  std::shared_ptr<engine::Prefab> m_PagePrefab;  // one world page
  std::vector<std::shared_ptr<WorldActListItemModel>> Data;
  bool isSnapped = false;
  int m_CurrentWorldSelect = 0;

  // Builds the pages: one model per page of the level list, each page's
  // level buttons numbered on from the previous page; then shows page 0.
  void RetrieveDataAndUpdate();
  // Smooth-scrolls to page `item_id` (ignored below 0); when it is there,
  // selects world item_id + 1.
  void ScrollToItem(int item_id);
  void ShowWorldInfo(int world_id, bool isShow);
  void OnStartScrollWorld() { ShowWorldInfo(m_CurrentWorldSelect, false); }
  void OnEndScrollWorld(int world_id) { ShowWorldInfo(world_id, true); }
  void AddItemsAt(int index, const std::vector<std::shared_ptr<WorldActListItemModel>>& items);
  void RemoveItemsFrom(int index, int count);
  void SetItems(const std::vector<std::shared_ptr<WorldActListItemModel>>& items);

  // The page nearest to the view, -1 with no pages.
  int NearestItem() const;
  const std::vector<WorldActListItemViewsHolder>& holders() const { return m_Holders; }
  float ItemWidth() const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<WorldActListAdapter>& t);

 private:
  engine::Routine BuildLater();
  void Rebuild();
  void Snap();
  std::vector<WorldActListItemViewsHolder> m_Holders;
  engine::tween::Tween m_Scroll;
  bool m_WasDragging = false;
  engine::Ref<engine::GameObject> m_Staging;
};

}  // namespace game
