/*
 * Sets the enabled state of each listed sprite renderer to the active field, skipping null
 * entries.
 */
#include "sequence/SetEnableSprite.h"

#include "engine/core/Serialize.h"

namespace game {

void SetEnableSprite::PlayAction() {
  for (auto& s : m_ListSprite)
    if (s) s->SetEnabled(active);
}

void SetEnableSprite::Reflect(engine::TypeBuilder<SetEnableSprite>& t) {
  t.Field("m_ListSprite", &SetEnableSprite::m_ListSprite).Field("active", &SetEnableSprite::active);
}

ENGINE_REGISTER(SetEnableSprite)

}  // namespace game
