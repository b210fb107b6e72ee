/*
 * Registers names for the mask interaction values, then writes the chosen value to one sprite, if
 * it is set.
 */
#include "sequence/SetMaskInteraction.h"

#include "engine/core/Serialize.h"

namespace engine {
// The same table as the renderer's: templates name the values.
ENGINE_ENUM(SpriteMaskInteraction, {SpriteMaskInteraction::None, "None"},
            {SpriteMaskInteraction::VisibleInsideMask, "VisibleInsideMask"},
            {SpriteMaskInteraction::VisibleOutsideMask, "VisibleOutsideMask"})
}  // namespace engine

namespace game {

void SetMaskInteraction::PlayAction() {
  if (m_Sprite) m_Sprite->maskInteraction = m_TargetInteraction;
}

void SetMaskInteraction::Reflect(engine::TypeBuilder<SetMaskInteraction>& t) {
  // This field is of the enum type, so the names in the ENGINE_ENUM table have to match those used
  // in templates.
  t.Field("m_Sprite", &SetMaskInteraction::m_Sprite)
      .Field("m_TargetInteraction", &SetMaskInteraction::m_TargetInteraction);
}

ENGINE_REGISTER(SetMaskInteraction)

}  // namespace game
