/*
 * Plays single haptic pulses and a repeating weak pulse driven by the frame loop. StartVibration
 * sets the period and the running flag, Update counts game time and calls DoVibration, and
 * StopVibration clears the flag. The player's setting is checked at each pulse, so switching it
 * off silences a running repetition at once.
 */
#include "foundation/application/MyDeviceVibrationManager.h"

#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/application/GameSetting.h"
#include "foundation/utils/CallFuncDelay.h"
#include "platform/Haptics.h"

namespace game {

void MyDeviceVibrationManager::Awake() {
  // Done ahead of the base Awake, so haptics are initialised before the singleton handling runs.
  platform::Haptics::Initialize();
  SingletonObject<MyDeviceVibrationManager>::Awake();
}

void MyDeviceVibrationManager::DoVibration(bool isStrong) {
  if (!GameSetting::getInstance()->VIBRATION) return;
  if (ApplicationConfig::SHOW_LOG) engine::Debug::Log(std::string("Vibrate: ") + (isStrong ? "strong" : "weak"));
  if (isStrong)
    platform::Haptics::Vibrate();
  else
    platform::Haptics::Pop();
}

void MyDeviceVibrationManager::StartVibration(float deltaTime, float duration) {
  m_DeltaTimeVibrate = deltaTime;
  m_Vibrating = true;
  if (duration > 0) {
    // The delayed call may outlive this object, so it holds a Ref and tests it before use.
    engine::Ref<MyDeviceVibrationManager> self(this);
    CallFuncDelay::CallFunc(duration, true, [self] {
      if (self) self->StopVibration();
    });
  }
}

void MyDeviceVibrationManager::Update() {
  if (!m_Vibrating) return;
  m_TimeCount += engine::Time::deltaTime;
  if (m_TimeCount >= m_DeltaTimeVibrate) {
    // The excess is dropped, not carried over: with a 0.2 s period and 0.15 s frames, a pulse
    // comes every second frame, 0.3 s apart.
    m_TimeCount = 0;
    DoVibration(false);
  }
}

void MyDeviceVibrationManager::DestroySelf() { engine::Object::Destroy(gameObject()); }

void MyDeviceVibrationManager::Reflect(engine::TypeBuilder<MyDeviceVibrationManager>& t) {
  t.Field("m_DeltaTimeVibrate", &MyDeviceVibrationManager::m_DeltaTimeVibrate)
      .Method("StopVibration", &MyDeviceVibrationManager::StopVibration)
      .Method("DestroySelf", &MyDeviceVibrationManager::DestroySelf);
}

ENGINE_REGISTER(MyDeviceVibrationManager)

}  // namespace game
