/*
 * Resets the chosen parts of each listed object's local transform, skipping null entries.
 */
#include "sequence/SetDefaultObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Transform.h"

namespace game {

void SetDefaultObject::PlayAction() {
  for (auto& go : m_ListGameObject) {
    if (!go) continue;
    engine::Transform* t = go->transform();
    // The values are relative to the parent, not the world: with a parent at world (2, 0, 0), the
    // object lands at (2, 0, 0).
    if (applyPosition) t->SetLocalPosition({0, 0, 0});
    if (applyRotation) t->SetLocalEulerAngles({0, 0, 0});
    if (applyScale) t->SetLocalScale({1, 1, 1});
  }
}

void SetDefaultObject::Reflect(engine::TypeBuilder<SetDefaultObject>& t) {
  t.Field("m_ListGameObject", &SetDefaultObject::m_ListGameObject)
      .Field("applyPosition", &SetDefaultObject::applyPosition)
      .Field("applyRotation", &SetDefaultObject::applyRotation)
      .Field("applyScale", &SetDefaultObject::applyScale);
}

ENGINE_REGISTER(SetDefaultObject)

}  // namespace game
