/*
 * Answers the current time from the device clock or, with USE_SERVER_TIME on, from that clock plus
 * m_DeltaTime while m_IsSyncTimeWithServer holds. Losing focus or pausing drops that flag; coming
 * back calls ReloadServerTime, which does nothing while the switch is off. The time since opening
 * is separate: it counts from a mark set at construction and moved by LogTimeOpenGame.
 */
#include "foundation/application/MyTimeManager.h"

#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "foundation/application/ApplicationConfig.h"

namespace game {

MyTimeManager::MyTimeManager() : m_TimeOpenGame(engine::Time::Now()) {}

void MyTimeManager::LogTimeOpenGame() { m_TimeOpenGame = engine::Time::Now(); }

std::chrono::system_clock::duration MyTimeManager::GetTimeFromOpenGame() const {
  // Both readings are wall-clock times, so changing the device clock while playing shifts the
  // result.
  return engine::Time::Now() - m_TimeOpenGame;
}

std::pair<bool, MyTimeManager::TimePoint> MyTimeManager::GetTimeNow() {
  TimePoint now = engine::Time::Now();
  if (!ApplicationConfig::USE_SERVER_TIME) return {true, now};
  if (m_IsSyncTimeWithServer) return {true, now + m_DeltaTime};
  ReloadServerTime();
  return {false, now};
}

void MyTimeManager::LoadServerTime(std::function<void(bool, TimePoint)> onComplete) {
  if (!ApplicationConfig::USE_SERVER_TIME) {
    m_IsSyncTimeWithServer = true;
    if (onComplete) onComplete(true, GetTimeNow().second);
    return;
  }
  // No server answers in this build: only an already synchronised clock
  // can report.
  if (m_IsSyncTimeWithServer && onComplete) onComplete(true, GetTimeNow().second);
}

void MyTimeManager::ReloadServerTime() {
  if (!ApplicationConfig::USE_SERVER_TIME) return;
  m_IsSyncTimeWithServer = false;
  LoadServerTime(nullptr);
}

void MyTimeManager::SetToday() {
  // The callback tests this reference first, so a call that comes after the manager is gone writes
  // nothing.
  engine::Ref<MyTimeManager> self = this;
  LoadServerTime([self](bool ok, TimePoint t) {
    if (self) self->m_ServerTime = ok ? t : engine::Time::Now();
  });
}

void MyTimeManager::OnApplicationFocus(bool focused) {
  if (focused) ReloadServerTime();
  else m_IsSyncTimeWithServer = false;
}

void MyTimeManager::OnApplicationPause(bool paused) {
  engine::Debug::Log("Out Of App");
  // Pause is the opposite of focus: paused true is handled as focus lost.
  OnApplicationFocus(!paused);
}

ENGINE_REGISTER(MyTimeManager)

}  // namespace game
