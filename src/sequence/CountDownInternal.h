#pragma once
// What the three countdown displays share: the count in physics steps, the
// drawn ratio and the clock sound stopped at the end.
#include <string>

#include "engine/core/Time.h"
#include "foundation/sound/SoundManager.h"
#include "sequence/PlayAudio.h"

namespace game::countdown {

// Advances a running count by one physics step; true in the step that
// reaches `total` (the count then stops). A total of 0 or less ends at the
// first step.
inline bool Advance(bool& start, float& curTime, float total) {
  if (!start) return false;
  curTime += engine::Time::fixedDeltaTime;
  if (curTime < total) return false;
  start = false;
  return true;
}

// curTime / total in 0..1; a total of 0 or less reads as done.
inline float Ratio(float curTime, float total) {
  if (total <= 0) return 1;
  float r = curTime / total;
  return r < 0 ? 0 : (r > 1 ? 1 : r);
}

// Stops the loop of the first clip of the clock-sound action, when it is a
// sound action.
inline void StopClock(TweenEventModel* soundClock) {
  auto* audio = dynamic_cast<PlayAudio*>(soundClock);
  if (!audio || audio->m_Clips.empty() || !audio->m_Clips.front()) return;
  if (SoundManager* sound = SoundManager::instance.get()) sound->StopSoundLoop(audio->m_Clips.front());
}

}  // namespace game::countdown
