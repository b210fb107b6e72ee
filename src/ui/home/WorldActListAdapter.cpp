/*
 * Builds a horizontal strip of level pages from Data and brings a slowing scroll to rest on a
 * page. Start waits, then RetrieveDataAndUpdate makes the models and SetItems has Rebuild replace
 * the page objects. From then on Update watches the scroll view's speed and, through Snap and
 * ScrollToItem, hands the movement over to a tween. isSnapped and m_Scroll are the state these
 * steps share, so that a running snap isn't started again on each frame.
 */
#include "ui/home/WorldActListAdapter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Serialize.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "foundation/utils/GameUtils.h"
#include "ui/home/LevelUI.h"

namespace game {

// The root is stored even when "Level" is missing, so Rebuild can still place such a page and
// destroy it later; only its content stays null.
bool WorldActListItemViewsHolder::CollectViews(engine::GameObject* r) {
  root = r;
  engine::Transform* level = r ? r->transform()->Find("Level") : nullptr;
  content = level ? level->gameObject() : nullptr;
  return content;
}

void WorldActListAdapter::Start() {
  Data.clear();
  isSnapped = false;
  StartCoroutine(BuildLater());
}

engine::Routine WorldActListAdapter::BuildLater() {
  co_await engine::Seconds{kBuildDelay};
  RetrieveDataAndUpdate();
}

void WorldActListAdapter::RetrieveDataAndUpdate() {
  int pages = GameUtils::GetAmountListPage();
  std::vector<std::shared_ptr<WorldActListItemModel>> items;
  for (int i = 0; i < pages; ++i) items.push_back(std::make_shared<WorldActListItemModel>(WorldActListItemModel{i}));
  SetItems(items);
  if (m_ScrollRect && m_ScrollRect->content) {
    // Stopped before x goes back to 0, or leftover velocity would carry the view off page 0 again.
    m_ScrollRect->StopMovement();
    m_ScrollRect->content->SetAnchoredPosition({0, m_ScrollRect->content->anchoredPosition().y});
  }
}

// Measures the scroll view's own rectangle when no viewport is set. With nothing to measure the
// width is 0, which NearestItem answers with -1.
float WorldActListAdapter::ItemWidth() const {
  if (!m_ScrollRect) return 0;
  engine::RectTransform* view = m_ScrollRect->viewport ? m_ScrollRect->viewport.get() : m_ScrollRect->rectTransform();
  return view ? view->rect().width : 0;
}

// SetItems, AddItemsAt and RemoveItemsFrom all end here. No page is reused: the old ones are
// destroyed and new ones made for the whole of Data, so holders read before the call are out of
// date after it.
void WorldActListAdapter::Rebuild() {
  for (auto& h : m_Holders)
    if (h.root) engine::Object::Destroy(h.root.get());
  m_Holders.clear();
  if (!m_ScrollRect || !m_ScrollRect->content) {
    engine::Debug::LogError("WorldActListAdapter on " + gameObject()->name() + ": no scroll view with a content");
    return;
  }
  engine::RectTransform* content = m_ScrollRect->content.get();
  float w = ItemWidth();
  int levels = static_cast<int>(GameUtils::GetListTotalLevel().size());
  engine::Ref<WorldActListAdapter> self(this);
  for (size_t i = 0; i < Data.size(); ++i) {
    // A skipped model still keeps its slot: position and itemIndex come from i, and the content's
    // width counts the whole of Data.
    if (!Data[i] || !m_PagePrefab) continue;
    // Made under an inactive holder so that the level buttons wake with
    // their numbers.
    if (!m_Staging) {
      m_Staging = engine::GameObject::Create("WorldActListStaging", transform());
      m_Staging->SetActive(false);
    }
    engine::GameObject* page = m_PagePrefab->Instantiate(m_Staging->transform());
    if (!page) continue;
    WorldActListItemViewsHolder holder;
    holder.itemIndex = static_cast<int>(i);
    if (!holder.CollectViews(page))
      engine::Debug::LogError("WorldActListAdapter: the page template has no child \"Level\"");
    if (auto* rt = page->rectTransform()) {
      // Anchor and pivot sit at the left middle, so x is the page's left edge: with w = 800, page
      // 2 is placed at 1600.
      rt->anchorMin = rt->anchorMax = {0, 0.5f};
      rt->pivot = {0, 0.5f};
      rt->SetSizeDelta({w, rt->sizeDelta().y});
      rt->SetAnchoredPosition({w * static_cast<float>(i), 0});
    }
    // An index_ of 2 gives first = 25, so twelve buttons get 25 to 36 in the order the search
    // returns them. isUnlock only says that the number lies within the level list: with 30 levels,
    // 25 to 30 are set and 31 to 36 are not.
    int first = Data[i]->index_ * kLevelsPerPage + 1;
    int k = 0;
    for (auto* button : page->GetComponentsInChildren<LevelUI>(true)) {
      button->level = first + k++;
      button->isUnlock = button->level <= levels;
    }
    if (holder.content && WorldActListItemViewsHolder::s_BindPageScroll)
      WorldActListItemViewsHolder::s_BindPageScroll(holder.content.get(), [self](int item) {
        if (self) self->ScrollToItem(item);
      });
    page->transform()->SetParent(content, false);
    m_Holders.push_back(holder);
  }
  content->SetSizeDelta({w * static_cast<float>(Data.size()), content->sizeDelta().y});
}

void WorldActListAdapter::SetItems(const std::vector<std::shared_ptr<WorldActListItemModel>>& items) {
  Data = items;
  Rebuild();
}

// An index outside the list is clamped: -1 inserts at the front, and 99 in a list of 5 appends.
void WorldActListAdapter::AddItemsAt(int index, const std::vector<std::shared_ptr<WorldActListItemModel>>& items) {
  index = std::clamp(index, 0, static_cast<int>(Data.size()));
  Data.insert(Data.begin() + index, items.begin(), items.end());
  Rebuild();
}

// A bad index is ignored, not clamped, but a count running past the end is cut short: with 5
// items, index 3 and count 10 remove items 3 and 4.
void WorldActListAdapter::RemoveItemsFrom(int index, int count) {
  if (index < 0 || index >= static_cast<int>(Data.size()) || count <= 0) return;
  int end = std::min(static_cast<int>(Data.size()), index + count);
  Data.erase(Data.begin() + index, Data.begin() + end);
  Rebuild();
}

int WorldActListAdapter::NearestItem() const {
  float w = ItemWidth();
  if (m_Holders.empty() || w <= 0 || !m_ScrollRect || !m_ScrollRect->content) return -1;
  // Negated because the content moves left as later pages come in. With w = 800 and the content at
  // -1100, page 1 is 300 away and page 2 is 500 away, so 1 is returned; on a tie the page found
  // first stays.
  float x = -m_ScrollRect->content->anchoredPosition().x;
  int best = -1;
  float bestDistance = 0;
  for (auto& h : m_Holders) {
    if (!h.root) continue;
    float d = std::fabs(x - w * static_cast<float>(h.itemIndex));
    if (best < 0 || d < bestDistance) {
      best = h.itemIndex;
      bestDistance = d;
    }
  }
  return best;
}

void WorldActListAdapter::Update() {
  if (!m_ScrollRect) return;
  bool dragging = m_ScrollRect->isDragging();
  float speed = std::fabs(m_ScrollRect->velocity.x);
  // A drag let go without momentum has no speed for the test below to catch, so it is snapped
  // here. That starts m_Scroll, and the return below then keeps isSnapped from being cleared in
  // the same frame.
  if (m_WasDragging && !dragging && speed <= 0.1f) Snap();  // the end of a drag at rest
  m_WasDragging = dragging;
  if (m_Scroll.IsActive()) return;
  // Snapping waits for a speed above 0.1 and up to 200: a fling at 500 runs on, and once it has
  // slowed to 150 it is caught.
  if (speed <= 0.1f || speed > 200 || dragging) isSnapped = false;
  else Snap();
}

void WorldActListAdapter::Snap() {
  int nearest = NearestItem();
  if (nearest < 0 || isSnapped) return;
  isSnapped = true;
  ScrollToItem(nearest);
}

void WorldActListAdapter::ScrollToItem(int item_id) {
  if (item_id < 0 || !m_ScrollRect || !m_ScrollRect->content) return;
  ShowWorldInfo(m_CurrentWorldSelect, false);
  // The earlier tween and the view's own momentum both move the content, so they are ended before
  // a new tween takes over its x.
  if (m_Scroll.IsActive()) m_Scroll.Kill();
  m_ScrollRect->StopMovement();
  engine::Ref<engine::RectTransform> content = m_ScrollRect->content;
  float target = -ItemWidth() * static_cast<float>(item_id);
  engine::Ref<WorldActListAdapter> self(this);
  // The tween's callbacks hold the content by Ref and test it, so a content destroyed during the
  // scroll is simply skipped. Only x is driven; y is read back and kept.
  m_Scroll = engine::tween::Tweens::To([content] { return content ? content->anchoredPosition().x : 0.f; },
                                      [content](float x) {
                                        if (content) content->SetAnchoredPosition({x, content->anchoredPosition().y});
                                      },
                                      target, kScrollTime)
                 .SetUpdate(true)
                 .SetTarget(this)
                 .OnComplete([self, item_id, target] {
                   if (!self || !self->m_ScrollRect) return;
                   self->m_ScrollRect->StopMovement();
                   if (auto* c = self->m_ScrollRect->content.get()) c->SetAnchoredPosition({target, c->anchoredPosition().y});
                   self->ShowWorldInfo(item_id + 1, true);
                   // Cleared on arrival so that the next drag can snap again.
                   self->isSnapped = false;
                 });
}

void WorldActListAdapter::ShowWorldInfo(int world_id, bool) {
  // The pages carry no world details of their own; the selection is kept.
  m_CurrentWorldSelect = world_id;
}

void WorldActListAdapter::OnDestroy() {
  // Otherwise the tween could go on moving the content after its owner is gone.
  if (m_Scroll.IsActive()) m_Scroll.Kill();
}

void WorldActListAdapter::Reflect(engine::TypeBuilder<WorldActListAdapter>& t) {
  t.Field("m_ScrollRect", &WorldActListAdapter::m_ScrollRect)
      .Field("m_PagePrefab", &WorldActListAdapter::m_PagePrefab)
      .Field("isSnapped", &WorldActListAdapter::isSnapped)
      .Field("m_CurrentWorldSelect", &WorldActListAdapter::m_CurrentWorldSelect)
      .Method("ScrollToItem", &WorldActListAdapter::ScrollToItem)
      .Method("OnStartScrollWorld", &WorldActListAdapter::OnStartScrollWorld)
      .Method("OnEndScrollWorld", &WorldActListAdapter::OnEndScrollWorld)
      .Method("RetrieveDataAndUpdate", &WorldActListAdapter::RetrieveDataAndUpdate);
}

ENGINE_REGISTER(WorldActListAdapter)

}  // namespace game
