/*
 * Collects the tween actions found on the object and its children, then plays them once: IS_ACTIVE
 * is set before they start, so a repeated call returns at once.
 */
#include "mechanics/DragColliderTarget.h"

#include "engine/core/Serialize.h"

namespace game {

void DragColliderTarget::Awake() {
  auto all = GetComponentsInChildren<TweenEventModel>(true);
  m_ListTweenOnActive.assign(all.begin(), all.end());
}

void DragColliderTarget::DoActiveTween() {
  if (IS_ACTIVE) return;
  IS_ACTIVE = true;
  StartActions(m_ListTweenOnActive);
}

void DragColliderTarget::Reflect(engine::TypeBuilder<DragColliderTarget>& t) {
  t.Field("IS_ACTIVE", &DragColliderTarget::IS_ACTIVE).Method("DoActiveTween", &DragColliderTarget::DoActiveTween);
}

ENGINE_REGISTER(DragColliderTarget)

}  // namespace game
