#pragma once
// Haptic feedback, subject to the vibration setting: one strong pulse (the
// device's standard vibration) or weak pulse (the haptics package's short
// pop), and a repeating weak pulse while the player drags or turns something.
#include "foundation/application/SingletonObject.h"

namespace game {

class MyDeviceVibrationManager : public SingletonObject<MyDeviceVibrationManager> {
  ENGINE_OBJECT(MyDeviceVibrationManager, engine::Script)
 public:
  float m_DeltaTimeVibrate = 0.2f;
  bool m_Vibrating = false;
  float m_TimeCount = 0;

  static MyDeviceVibrationManager* getInstance() {
    return SingletonObject<MyDeviceVibrationManager>::getInstance("MyDeviceVibrationManager");
  }

  void DoVibration(bool isStrong);
  // Pulses weakly every `deltaTime` seconds of game time until
  // StopVibration; when `duration` > 0, stops by itself after that many
  // seconds of real time. A repeated start only replaces the period.
  void StartVibration(float deltaTime = 0.2f, float duration = 0);
  void StopVibration() { m_Vibrating = false; }
  void DestroySelf();

  void Awake() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<MyDeviceVibrationManager>& t);
};

}  // namespace game
