/*
 * Sets the enabled state of each listed collider to m_Active, skipping null entries. A closed gate
 * leaves the colliders as they were.
 */
#include "sequence/SetEnableCollider.h"

#include "engine/core/Serialize.h"

namespace game {

void SetEnableCollider::PlayAction() {
  if (GateClosed()) return;
  for (auto& c : m_ListCollider)
    if (c) c->SetEnabled(m_Active);
}

void SetEnableCollider::Reflect(engine::TypeBuilder<SetEnableCollider>& t) {
  t.Field("m_ListCollider", &SetEnableCollider::m_ListCollider)
      .Field("m_Active", &SetEnableCollider::m_Active)
      .Field("m_HideOnEnd", &SetEnableCollider::m_HideOnEnd);
}

ENGINE_REGISTER(SetEnableCollider)

}  // namespace game
