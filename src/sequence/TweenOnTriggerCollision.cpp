/*
 * Links a physics trigger to two groups of actions. Start collects both groups once, and the enter
 * and exit callbacks pass theirs to StartActions when the collider is the chosen one and that
 * side's flag still allows it.
 */
#include "sequence/TweenOnTriggerCollision.h"

#include "engine/core/Serialize.h"

namespace game {

void TweenOnTriggerCollision::Start() {
  // An action whose object is inactive now stays out of the list even if activated later; a
  // missing holder gives an empty list.
  m_ListTweenEnter = HolderActionRefs(m_TweenEnterHolder.get());
  m_ListTweenExit = HolderActionRefs(m_TweenExitHolder.get());
}

void TweenOnTriggerCollision::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!m_CanTriggerEnter || !m_TargetCollider || other != m_TargetCollider.get()) return;
  StartActions(m_ListTweenEnter);
  // With m_OneTimeEnter off the flag stays true, and the target's next entry starts the list
  // again.
  if (m_OneTimeEnter) m_CanTriggerEnter = false;
}

void TweenOnTriggerCollision::OnTriggerExit2D(engine::Collider2D* other) {
  if (!m_CanTriggerExit || !m_TargetCollider || other != m_TargetCollider.get()) return;
  StartActions(m_ListTweenExit);
  if (m_OneTimeExit) m_CanTriggerExit = false;
}

void TweenOnTriggerCollision::Reflect(engine::TypeBuilder<TweenOnTriggerCollision>& t) {
  t.Field("m_TargetCollider", &TweenOnTriggerCollision::m_TargetCollider)
      .Field("m_OneTimeEnter", &TweenOnTriggerCollision::m_OneTimeEnter)
      .Field("m_CanTriggerEnter", &TweenOnTriggerCollision::m_CanTriggerEnter)
      .Field("m_OneTimeExit", &TweenOnTriggerCollision::m_OneTimeExit)
      .Field("m_CanTriggerExit", &TweenOnTriggerCollision::m_CanTriggerExit)
      .Field("m_TweenEnterHolder", &TweenOnTriggerCollision::m_TweenEnterHolder)
      .Field("m_TweenExitHolder", &TweenOnTriggerCollision::m_TweenExitHolder);
}

ENGINE_REGISTER(TweenOnTriggerCollision)

}  // namespace game
