/*
 * Reparents a list of objects, and does nothing without a parent.
 */
#include "sequence/SetChildGameObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Transform.h"

namespace game {

void SetChildGameObject::PlayAction() {
  if (!m_ParentGameObject) return;
  // The true keeps the world pose: under an unrotated, unscaled parent at (1, 0, 0), a child at
  // world (3, 0, 0) gets local (2, 0, 0).
  for (auto& go : m_ListChildGameObject)
    if (go) go->transform()->SetParent(m_ParentGameObject->transform(), true);
}

void SetChildGameObject::Reflect(engine::TypeBuilder<SetChildGameObject>& t) {
  t.Field("m_ParentGameObject", &SetChildGameObject::m_ParentGameObject)
      .Field("m_ListChildGameObject", &SetChildGameObject::m_ListChildGameObject);
}

ENGINE_REGISTER(SetChildGameObject)

}  // namespace game
