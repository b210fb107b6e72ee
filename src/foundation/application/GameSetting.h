#pragma once
// The player's settings, in memory on the kept instance and stored one key
// per setting ("setting_" + name, an int; a missing key reads as 1).
#include <string>

#include "engine/core/Script.h"

namespace game {

class GameSetting : public engine::Script {
  ENGINE_OBJECT(GameSetting, engine::Script)
 public:
  static inline engine::Ref<GameSetting> instance;
  static GameSetting* getInstance();

  bool ANIM_UI = true;
  bool SHAKE_CAM = false;
  bool SOUND = true;
  bool MUSIC = true;
  bool SHOW_TEXT_DAM = false;
  bool SHOW_IMPACT_EFFECT = false;
  bool VIBRATION = true;
  int JOYSTICK_TYPE = 1;
  int FPS_MODE = 1;
  bool NOTIFICATION = true;
  bool AUTO_SLEEP = true;
  bool VFX = true;

  static std::string Key(const std::string& settingName) { return "setting_" + settingName; }

  void Awake() override;
  void LoadSetting();
  void SaveSetting_AnimUI(bool v);
  void SaveSetting_ShakeCam(bool v);
  void SaveSetting_Sound(bool v);
  void SaveSetting_Music(bool v);
  void SaveSetting_Vibration(bool v);
  void SaveSetting_VFX(bool v);
  void SaveSetting_FPS(int v);
  void SaveSettings_JoystickType(int v);
  void SaveSetting_Notification(bool v);
  void SaveSetting_AutoSleep(bool v);

  static void Reflect(engine::TypeBuilder<GameSetting>& t);
};

}  // namespace game
