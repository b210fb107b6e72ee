/*
 * Writes one time scale to a world skeleton and a UI skeleton; either may be unset, and both get
 * the same value.
 */
#include "sequence/SetTimescaleAnimation.h"

#include "engine/core/Serialize.h"

namespace game {

void SetTimescaleAnimation::PlayAction() {
  if (m_SkeletionAnimation) m_SkeletionAnimation->timeScale = m_TimeScale;
  if (m_SkeletionGraphic) m_SkeletionGraphic->timeScale = m_TimeScale;
}

// The registered names keep the members' spelling, "Skeletion".
void SetTimescaleAnimation::Reflect(engine::TypeBuilder<SetTimescaleAnimation>& t) {
  t.Field("m_SkeletionAnimation", &SetTimescaleAnimation::m_SkeletionAnimation)
      .Field("m_SkeletionGraphic", &SetTimescaleAnimation::m_SkeletionGraphic)
      .Field("m_TimeScale", &SetTimescaleAnimation::m_TimeScale);
}

ENGINE_REGISTER(SetTimescaleAnimation)

}  // namespace game
