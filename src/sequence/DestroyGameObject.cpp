/*
 * Asks the engine to destroy each listed object when the action plays, skipping empty entries; the
 * list itself is not cleared.
 */
#include "sequence/DestroyGameObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"

namespace game {

void DestroyGameObject::PlayAction() {
  for (auto& go : m_ListGameObject)
    if (go) engine::Object::Destroy(go.get());
}

void DestroyGameObject::Reflect(engine::TypeBuilder<DestroyGameObject>& t) {
  t.Field("m_ListGameObject", &DestroyGameObject::m_ListGameObject).Field("m_Active", &DestroyGameObject::m_Active);
}

ENGINE_REGISTER(DestroyGameObject)

}  // namespace game
