/*
 * Tracks the canvas orders of showing popups in a list that is sorted again after each show or
 * hide, so its back is the highest order and the next one removed.
 */
#include "ui/popup/PopupManager.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "engine/ui/Canvas.h"

namespace game {

PopupManager* PopupManager::getInstance() {
  // The new component is not assigned here: the inherited Awake stores it in instance, which the
  // return reads.
  if (!instance) engine::GameObject::Create("PopupManager")->AddComponent<PopupManager>();
  return instance.get();
}

void PopupManager::OnShowPopup(engine::GameObject* popup) {
  if (auto* canvas = popup ? popup->GetComponent<engine::Canvas>() : nullptr)
    m_StackPopupOrder.push_back(canvas->sortingOrder);
  GetLastSortingOrder();
}

void PopupManager::OnHidePopup(engine::GameObject*) {
  if (!m_StackPopupOrder.empty()) m_StackPopupOrder.pop_back();
  GetLastSortingOrder();
}

int PopupManager::GetLastSortingOrder() {
  // With 300 and 500 listed, showing 450 gives 300, 450, 500; a hide then leaves 450 as the last
  // order.
  std::sort(m_StackPopupOrder.begin(), m_StackPopupOrder.end());
  m_LastSortingOrder = m_StackPopupOrder.empty() ? 0 : m_StackPopupOrder.back();
  return m_LastSortingOrder;
}

void PopupManager::ResetPopupCount() {
  m_LastSortingOrder = 0;
  m_StackPopupOrder.clear();
}

int PopupManager::CountPopupFullShowing() const {
  int n = 0;
  for (auto* r : {&m_FullScreenPopup1, &m_FullScreenPopup2, &m_FullScreenPopup3, &m_FullScreenPopup4})
    if (*r && (*r)->activeInHierarchy()) ++n;
  return n;
}

ENGINE_REGISTER(PopupManager)

}  // namespace game
