#pragma once
// Watches whether the device can reach a network. While it cannot, a check
// shows the loading popup during a few quick re-checks (2 s apart, real
// time) and then the no-internet popup. Created on demand (the no-internet
// popup's continue button); from then on it checks every 30 s of real time
// and whenever the app gains focus.
#include "engine/core/Routine.h"
#include "foundation/application/SingletonObject.h"

namespace game {

class MyInternetManager : public SingletonObject<MyInternetManager> {
  ENGINE_OBJECT(MyInternetManager, engine::Script)
 public:
  float m_ScheduleTimeCheckInternet = 30;  // seconds between automatic checks, real time
  int m_RetryCount = 3;                    // re-checks left in the running check
  float m_RetryDeltaTime = 2;              // kept for templates; the wait is a fixed 2 s
  float m_DeltaTimeCount = 0;              // real seconds since the last check started

  static MyInternetManager* getInstance() { return SingletonObject::getInstance("MyInternetManager"); }

  // Hides the no-internet popup, shows the loading popup when offline and
  // starts the check. A check still running is replaced by the new one.
  void StartFlowCheckInternet();

  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;

  static void Reflect(engine::TypeBuilder<MyInternetManager>& t);

 private:
  engine::Routine IECheckInternet();
  engine::Coroutine m_Check;
};

}  // namespace game
