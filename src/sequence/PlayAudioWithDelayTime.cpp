/*
 * Repeats a clip from a clock that advances in FixedUpdate. OnEnable arms it, m_CurTime and
 * playTimes together decide when the next play is due, and m_PlaySound is the switch that a
 * missing clip, the time limit or Disablee turns off until the next enabling.
 */
#include "sequence/PlayAudioWithDelayTime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

// Replaces whatever values a template gave these two fields.
void PlayAudioWithDelayTime::OnEnable() {
  playTimes = 0;
  m_PlaySound = true;
}

void PlayAudioWithDelayTime::FixedUpdate() {
  if (!m_PlaySound) return;
  m_CurTime += engine::Time::fixedDeltaTime;
  if (!m_Audio) {
    // Nothing to play: it stops as if disabled, once, with a line naming it.
    SimpleLog::LogError("PlayAudioWithDelayTime on '" + GetName() + "': field m_Audio is not set");
    m_PlaySound = false;
    return;
  }
  float period = m_TimePerPlayTime + m_Audio->length();
  // Due times are multiples of the period, so step rounding does not add up from play to play. A 2
  // second clip with a 1 second pause is due at 0, 3 and 6 seconds.
  if (m_CurTime >= period * static_cast<float>(playTimes)) {
    SoundManager* sound = SoundManager::getInstance();
    m_Source = sound ? sound->PlaySound(m_Audio, false, 1, false, 0) : nullptr;
    playTimes += 1;
  }
  // Checked after the play, so a clip can still start in the final step. Unlike Disablee, this
  // path sends no stop to the last source.
  if (m_UseTime && m_CurTime >= m_Time) {
    m_PlaySound = false;
    gameObject()->SetActive(false);
  }
}

void PlayAudioWithDelayTime::Disablee() {
  m_PlaySound = false;
  if (m_Source)
    if (SoundManager* sound = SoundManager::instance.get()) sound->StopSound(m_Source.get());
  gameObject()->SetActive(false);
}

void PlayAudioWithDelayTime::Reflect(engine::TypeBuilder<PlayAudioWithDelayTime>& t) {
  t.Field("m_Audio", &PlayAudioWithDelayTime::m_Audio)
      .Field("m_TimePerPlayTime", &PlayAudioWithDelayTime::m_TimePerPlayTime)
      .Field("m_UseTime", &PlayAudioWithDelayTime::m_UseTime)
      .Field("m_Time", &PlayAudioWithDelayTime::m_Time)
      .Field("m_PlaySound", &PlayAudioWithDelayTime::m_PlaySound)
      .Field("m_CurTime", &PlayAudioWithDelayTime::m_CurTime)
      .Field("playTimes", &PlayAudioWithDelayTime::playTimes)
      .Method("Disablee", &PlayAudioWithDelayTime::Disablee);
}

ENGINE_REGISTER(PlayAudioWithDelayTime)

}  // namespace game
