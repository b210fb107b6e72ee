/*
 * Keeps the heart count and shows it by switching on the first hearts of the row.
 */
#include "ui/ingame/UILife.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"

namespace game {

void UILife::SetHeart(int count) {
  // Removing a heart at 0 asks for -1 and stays at 0. With a count of 3, objects 0 to 2 are on and
  // the rest off.
  m_CurrentHeart = std::clamp(count, 0, 5);
  for (size_t i = 0; i < m_Listheart.size(); ++i)
    if (m_Listheart[i]) m_Listheart[i]->SetActive(static_cast<int>(i) < m_CurrentHeart);
}

void UILife::ResetLife() {
  m_CurrentHeart = MAX_HEART;
  SetHeart(MAX_HEART);
}

void UILife::Reflect(engine::TypeBuilder<UILife>& t) {
  t.Field("MAX_HEART", &UILife::MAX_HEART)
      .Field("m_Listheart", &UILife::m_Listheart)
      .Method("SetHeart", &UILife::SetHeart)
      .Method("ResetLife", &UILife::ResetLife)
      .Method("Remove1Heart", &UILife::Remove1Heart);
}

ENGINE_REGISTER(UILife)

}  // namespace game
