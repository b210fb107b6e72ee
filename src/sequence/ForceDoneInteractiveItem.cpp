/*
 * Ends the linked interactive step by calling its own end method directly, and does nothing when
 * no step is set.
 */
#include "sequence/ForceDoneInteractiveItem.h"

#include "engine/core/Serialize.h"

namespace game {

void ForceDoneInteractiveItem::PlayAction() {
  if (m_Item) m_Item->OnEndInterativeTask();
}

void ForceDoneInteractiveItem::Reflect(engine::TypeBuilder<ForceDoneInteractiveItem>& t) {
  t.Field("m_Item", &ForceDoneInteractiveItem::m_Item);
}

ENGINE_REGISTER(ForceDoneInteractiveItem)

}  // namespace game
