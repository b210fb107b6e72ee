/*
 * Ends the idle hint when this action is played, by deactivating the hint's whole object.
 */
#include "mechanics/HandTutNoSequenceOffline.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "mechanics/HandTutNoSequenceNeeded.h"

namespace game {

void HandTutNoSequenceOffline::PlayAction() {
  if (!m_HandTutNoSequence) return;
  // Deactivating the hint does not unblock the step controller, so the release is a separate call,
  // made first.
  if (continueTweenTut) m_HandTutNoSequence->ContinueTweenTut();
  m_HandTutNoSequence->gameObject()->SetActive(false);
}

void HandTutNoSequenceOffline::Reflect(engine::TypeBuilder<HandTutNoSequenceOffline>& t) {
  t.Field("m_HandTutNoSequence", &HandTutNoSequenceOffline::m_HandTutNoSequence)
      .Field("continueTweenTut", &HandTutNoSequenceOffline::continueTweenTut);
}

ENGINE_REGISTER(HandTutNoSequenceOffline)

}  // namespace game
