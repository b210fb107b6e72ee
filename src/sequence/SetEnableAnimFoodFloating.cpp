/*
 * Switches the listed floating animations on or off, skipping null entries.
 */
#include "sequence/SetEnableAnimFoodFloating.h"

#include "engine/core/Serialize.h"

namespace game {

void SetEnableAnimFoodFloating::PlayAction() {
  for (auto& f : animFoodFloating) {
    if (!f) continue;
    // The component's enabled state is set first, so a start is called on a component that is
    // already enabled.
    f->SetEnabled(m_Enable);
    if (m_Enable)
      f->StartFloatingAnimation();
    else
      f->StopFloatingAnimation();
  }
}

void SetEnableAnimFoodFloating::Reflect(engine::TypeBuilder<SetEnableAnimFoodFloating>& t) {
  t.Field("animFoodFloating", &SetEnableAnimFoodFloating::animFoodFloating)
      .Field("m_Enable", &SetEnableAnimFoodFloating::m_Enable);
}

ENGINE_REGISTER(SetEnableAnimFoodFloating)

}  // namespace game
