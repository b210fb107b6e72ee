/*
 * Copies m_Active into the ACTIVE flag of the single tap item and then of each item in the list;
 * empty references are skipped, and an item named in both places just gets the same value twice.
 */
#include "sequence/SetActiveClickObjectItem.h"

#include "engine/core/Serialize.h"

namespace game {

void SetActiveClickObjectItem::PlayAction() {
  if (m_ClickObjectItem) m_ClickObjectItem->ACTIVE = m_Active;
  for (auto& item : m_ClickObjectItems)
    if (item) item->ACTIVE = m_Active;
}

void SetActiveClickObjectItem::Reflect(engine::TypeBuilder<SetActiveClickObjectItem>& t) {
  t.Field("m_ClickObjectItem", &SetActiveClickObjectItem::m_ClickObjectItem)
      .Field("m_ClickObjectItems", &SetActiveClickObjectItem::m_ClickObjectItems)
      .Field("m_Active", &SetActiveClickObjectItem::m_Active);
}

ENGINE_REGISTER(SetActiveClickObjectItem)

}  // namespace game
