/*
 * Switches one object and a list of objects to m_Active, then optionally applies a second change
 * when the action ends.
 */
#include "sequence/SetActiveGameObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"

namespace game {

void SetActiveGameObject::PlayAction() {
  if (GateClosed()) return;
  if (m_GameObj) m_GameObj->SetActive(m_Active);
  // The loop runs over a copy, so a change to m_ListGameObject while SetActive runs can't
  // invalidate the iteration.
  auto list = m_ListGameObject;
  for (auto& go : list)
    if (go) go->SetActive(m_Active);
}

void SetActiveGameObject::OnEndAction() {
  if (m_HideOnEnd) {
    if (m_GameObj) m_GameObj->SetActive(false);
    auto list = m_ListGameObject;
    for (auto& go : list)
      if (go) go->SetActive(m_Active);
  }
  // The base end handling runs last, after the objects have changed.
  TweenEventModel::OnEndAction();
}

void SetActiveGameObject::Reflect(engine::TypeBuilder<SetActiveGameObject>& t) {
  t.Field("m_GameObj", &SetActiveGameObject::m_GameObj)
      .Field("m_ListGameObject", &SetActiveGameObject::m_ListGameObject)
      .Field("m_Active", &SetActiveGameObject::m_Active)
      .Field("m_HideOnEnd", &SetActiveGameObject::m_HideOnEnd);
}

ENGINE_REGISTER(SetActiveGameObject)

}  // namespace game
