/*
 * Counts time in FixedUpdate and writes the remainder as text in Update, both through start and
 * curTime. The count is set up in Start, not on enabling, and its end deactivates the object.
 */
#include "sequence/CountDownTimeByText.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "foundation/utils/SimpleLog.h"
#include "sequence/CountDownInternal.h"

namespace game {

void CountDownTimeByText::Start() {
  start = true;
  curTime = 0;
  if (m_TweenSoundClock)
    m_TweenSoundClock->StartTween();
  else
    SimpleLog::LogError("CountDownTimeByText on '" + GetName() + "': field m_TweenSoundClock is not set");
}

void CountDownTimeByText::FixedUpdate() {
  if (!countdown::Advance(start, curTime, m_Time)) return;
  if (m_TweenSoundClock) countdown::StopClock(m_TweenSoundClock.get());
  gameObject()->SetActive(false);
}

void CountDownTimeByText::Update() {
  if (start && m_txt) m_txt->text = Format(m_Time, curTime);
}

std::string CountDownTimeByText::Format(float total, float counted) {
  // Each time is cut to whole seconds before the subtraction: total 75.5 and counted 10.2 give 75
  // - 10 = 65, shown as "1:05". The maximum with 0 keeps a count that has run past the total from
  // showing a negative time.
  int left = std::max(static_cast<int>(total) - static_cast<int>(counted), 0);
  return fmt::format("{}:{:02}", left / 60, left % 60);
}

void CountDownTimeByText::Reflect(engine::TypeBuilder<CountDownTimeByText>& t) {
  t.Field("m_txt", &CountDownTimeByText::m_txt)
      .Field("start", &CountDownTimeByText::start)
      .Field("m_Time", &CountDownTimeByText::m_Time)
      .Field("curTime", &CountDownTimeByText::curTime)
      .Field("m_TweenSoundClock", &CountDownTimeByText::m_TweenSoundClock);
}

ENGINE_REGISTER(CountDownTimeByText)

}  // namespace game
