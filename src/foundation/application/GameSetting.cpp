/*
 * Keeps the player's settings in memory for quick reading and mirrors changes to the preference
 * store. Awake lets only the first instance load, and LoadSetting then fills the fields from the
 * stored integers. Each SaveSetting call updates its field and its key together, so readers see
 * the change without a reload.
 */
#include "foundation/application/GameSetting.h"
#include "foundation/application/SingletonObject.h"

#include "engine/core/Serialize.h"
#include "engine/core/World.h"
#include "foundation/application/GamePlayerPrefs.h"

namespace game {

GameSetting* GameSetting::getInstance() {
  if (instance) return instance.get();
  // An object already in the world is adopted before a new one is made, so a second settings
  // object is not created beside it.
  if (auto* found = engine::World::Current().FindObjectOfType<GameSetting>()) {
    instance = found;
    return found;
  }
  // The new component is not assigned here: the return below relies on its Awake having set
  // `instance`.
  engine::GameObject::Create("GameSetting")->AddComponent<GameSetting>();
  return instance.get();
}

void GameSetting::Awake() {
  if (!KeepFirstInstance(instance, this)) return;
  LoadSetting();
}

namespace {
// The default of 1 means a switch that was never stored reads as on, even where the field's own
// initialiser is false.
bool On(const char* name) { return GamePlayerPrefs::GetInt(GameSetting::Key(name), 1) > 0; }
void Store(const char* name, int v) { GamePlayerPrefs::SetInt(GameSetting::Key(name), v); }
}  // namespace

void GameSetting::LoadSetting() {
  ANIM_UI = On("ANIM_UI");
  SOUND = On("SOUND");
  MUSIC = On("MUSIC");
  SHOW_TEXT_DAM = On("SHOW_TEXT_DAM");
  SHOW_IMPACT_EFFECT = On("SHOW_IMPACT_EFFECT");
  VIBRATION = On("VIBRATION");
  // Read as a plain int because On would reduce every positive type to true.
  JOYSTICK_TYPE = GamePlayerPrefs::GetInt(Key("JOYSTICK_TYPE"), 1);
  NOTIFICATION = On("NOTIFICATION");
  AUTO_SLEEP = On("AUTO_SLEEP");
  VFX = true;  // effects start on in every run
}

// In this setter and those below, the field changes first and the store second; a bool is stored
// as 1 or 0.
void GameSetting::SaveSetting_AnimUI(bool v) { ANIM_UI = v, Store("ANIM_UI", v); }
void GameSetting::SaveSetting_ShakeCam(bool v) { SHAKE_CAM = v, Store("SHAKE_CAM", v); }
void GameSetting::SaveSetting_Sound(bool v) { SOUND = v, Store("SOUND", v); }
void GameSetting::SaveSetting_Music(bool v) { MUSIC = v, Store("MUSIC", v); }
void GameSetting::SaveSetting_Vibration(bool v) { VIBRATION = v, Store("VIBRATION", v); }
void GameSetting::SaveSetting_VFX(bool v) { VFX = v, Store("VFX", v); }
void GameSetting::SaveSetting_FPS(int v) { FPS_MODE = v, Store("FPS_MODE", v); }
void GameSetting::SaveSettings_JoystickType(int v) { JOYSTICK_TYPE = v, Store("JOYSTICK_TYPE", v); }
void GameSetting::SaveSetting_Notification(bool v) { NOTIFICATION = v, Store("NOTIFICATION", v); }
void GameSetting::SaveSetting_AutoSleep(bool v) { AUTO_SLEEP = v, Store("AUTO_SLEEP", v); }

void GameSetting::Reflect(engine::TypeBuilder<GameSetting>& t) {
  // The strings are the names under which these methods are registered, so renaming a method must
  // keep its string in step with whatever refers to it.
  t.Method("SaveSetting_Sound", &GameSetting::SaveSetting_Sound)
      .Method("SaveSetting_Music", &GameSetting::SaveSetting_Music)
      .Method("SaveSetting_Vibration", &GameSetting::SaveSetting_Vibration)
      .Method("SaveSetting_VFX", &GameSetting::SaveSetting_VFX);
}

ENGINE_REGISTER(GameSetting)

}  // namespace game
