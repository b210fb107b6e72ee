#pragma once
// A run-wide clock that could offset the device time by a server time
// difference. No time is fetched in this build (USE_SERVER_TIME is off in
// every environment), so "now" is the device's wall clock.
#include <chrono>
#include <functional>
#include <utility>

#include "foundation/application/SingletonObject.h"

namespace game {

class MyTimeManager : public SingletonObject<MyTimeManager> {
  ENGINE_OBJECT(MyTimeManager, engine::Script)
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  TimePoint m_TimeOpenGame;
  TimePoint m_ServerTime;
  std::chrono::system_clock::duration m_DeltaTime{0};  // never set: zero
  bool m_IsSyncTimeWithServer = false;

  MyTimeManager();
  static MyTimeManager* getInstance() { return SingletonObject::getInstance("MyTimeManager"); }

  void LogTimeOpenGame();
  std::chrono::system_clock::duration GetTimeFromOpenGame() const;
  // (true, now); with server time: (synchronised, now + offset), starting a
  // reload when not synchronised.
  std::pair<bool, TimePoint> GetTimeNow();
  void LoadServerTime(std::function<void(bool, TimePoint)> onComplete);
  void ReloadServerTime();
  void SetToday();

  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace game
