/*
 * Passes a press on to the step through a copy of the callback, which stays valid if m_OnClick is
 * reassigned meanwhile; unwired options ignore presses.
 */
#include "sequence/ChooseOptionItem.h"

#include "engine/core/Serialize.h"

namespace game {

void ChooseOptionItem::OnMouseDown() {
  if (!m_OnClick) return;
  auto report = m_OnClick;
  report(this, namecode);
}

void ChooseOptionItem::Reflect(engine::TypeBuilder<ChooseOptionItem>& t) {
  t.Field("hasAds", &ChooseOptionItem::hasAds).Field("namecode", &ChooseOptionItem::namecode);
}

ENGINE_REGISTER(ChooseOptionItem)

}  // namespace game
