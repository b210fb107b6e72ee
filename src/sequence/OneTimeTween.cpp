/*
 * Starts a list of actions on a single run, with m_IsSkipFirstTime and m_IsUsed carrying the state
 * from one run to the next.
 */
#include "sequence/OneTimeTween.h"

#include "engine/core/Serialize.h"

namespace game {

void OneTimeTween::PlayAction() {
  // The skipped run leaves m_IsUsed false, so the second run is the one that starts the list.
  if (m_IsSkipFirstTime) {
    m_IsSkipFirstTime = false;
    return;
  }
  if (m_IsUsed) return;
  StartActions(m_TweenModel);
  m_IsUsed = true;
  if (Available) {
    auto report = Available;
    report(false);
  }
}

void OneTimeTween::Reflect(engine::TypeBuilder<OneTimeTween>& t) {
  t.Field("m_TweenModel", &OneTimeTween::m_TweenModel)
      .Field("m_IsSkipFirstTime", &OneTimeTween::m_IsSkipFirstTime)
      .Field("m_IsUsed", &OneTimeTween::m_IsUsed);
}

ENGINE_REGISTER(OneTimeTween)

}  // namespace game
