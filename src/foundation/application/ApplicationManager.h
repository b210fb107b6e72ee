#pragma once
// The application-lifetime manager: frame rate, environment set-up, remote
// device thresholds, low-memory handling, resume and quit.
#include <functional>

#include "engine/core/Delegate.h"
#include "foundation/application/SingletonObject.h"

namespace game {

class ApplicationManager : public SingletonObject<ApplicationManager> {
  ENGINE_OBJECT(ApplicationManager, engine::Script)
 public:
  static inline int low_mem_device = 4096;
  static inline float low_battery = 0.1f;

  // The time scale a paused game remembers; set by the game scene while it
  // exists (the game scene controller lives in a layer above this one).
  static inline std::function<bool(float& timeScale)> s_GameSceneTimeScale;

  static ApplicationManager* getInstance() { return SingletonObject::getInstance("ApplicationManager"); }
  static void SetupENV();
  static bool CheckIsLowMem();
  static bool CheckIsLowBattery();
  static bool CheckIsLowDevice();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnApplicationResume();

 private:
  engine::DelegateHandle m_LowMemory, m_MemoryUsage;
};

}  // namespace game
