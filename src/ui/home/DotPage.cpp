/*
 * Switches one page dot's highlight object on or off, touching it only when its state would really
 * change.
 */
#include "ui/home/DotPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"

namespace game {

void DotPage::SetHighlight(bool on) {
  if (m_DotActive && m_DotActive->activeSelf() != on) m_DotActive->SetActive(on);
}

void DotPage::Reflect(engine::TypeBuilder<DotPage>& t) { t.Field("m_DotActive", &DotPage::m_DotActive); }

ENGINE_REGISTER(DotPage)

}  // namespace game
