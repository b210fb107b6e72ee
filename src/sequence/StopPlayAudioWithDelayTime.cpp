/*
 * Calls Disablee on the repeating sound in m_Audio, and does nothing when that reference is unset.
 */
#include "sequence/StopPlayAudioWithDelayTime.h"

#include "engine/core/Serialize.h"

namespace game {

void StopPlayAudioWithDelayTime::PlayAction() {
  if (m_Audio) m_Audio->Disablee();
}

void StopPlayAudioWithDelayTime::Reflect(engine::TypeBuilder<StopPlayAudioWithDelayTime>& t) {
  t.Field("m_Audio", &StopPlayAudioWithDelayTime::m_Audio);
}

ENGINE_REGISTER(StopPlayAudioWithDelayTime)

}  // namespace game
