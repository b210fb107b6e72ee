/*
 * Applies the chosen mode to the card when the action plays; without a card it does nothing.
 */
#include "mechanics/SetScratchCardMode.h"

#include "engine/core/Serialize.h"
#include "mechanics/ScratchModeNames.h"

namespace game {

void SetScratchCardMode::PlayAction() {
  if (!m_CardManager) return;
  // Written before the reset, so the reset already sees the new mode.
  m_CardManager->m_Mode = m_ScratchMode;
  m_CardManager->ResetScratchInput();
}

void SetScratchCardMode::Reflect(engine::TypeBuilder<SetScratchCardMode>& t) {
  t.Field("m_CardManager", &SetScratchCardMode::m_CardManager).Field("m_ScratchMode", &SetScratchCardMode::m_ScratchMode);
}

ENGINE_REGISTER(SetScratchCardMode)

}  // namespace game
