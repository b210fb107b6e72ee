/*
 * Sets up the run when the manager wakes, then takes device thresholds from remote configuration
 * and listens for the engine's memory events until it is destroyed. The static checks compare live
 * device readings with those thresholds. Regaining focus and leaving pause lead to the same resume
 * step, and quitting saves the player's data.
 */
#include "foundation/application/ApplicationManager.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/application/GameDataManager.h"
#include "foundation/utils/SimpleLog.h"
#include "platform/Android.h"
#include "sdk/core/RemoteConfigHelper.h"
#include "tracking/AndroidMemoryChecker.h"
#include "tracking/KravelAdsManager.h"
#include "tracking/KravelFirebase_RemoteConfig.h"

namespace game {

using tracking::KravelFirebase_RemoteConfig;

void ApplicationManager::Awake() {
  if (!KeepFirst()) return;
  engine::Application::targetFrameRate = 60;
  SetupENV();
}

void ApplicationManager::Start() {
  // The present value goes in as the fallback, so the code default stands when there is no remote
  // one. Until Start has run, the checks below use the defaults 4096 and 0.1.
  low_mem_device = sdk::ClampToInt(KravelFirebase_RemoteConfig::GetConfigInt("low_mem_device", low_mem_device));
  low_battery = static_cast<float>(KravelFirebase_RemoteConfig::GetConfigDouble("low_battery", low_battery));
  m_LowMemory = engine::Application::lowMemory.Add([] {
    if (ApplicationConfig::SHOW_LOG) SimpleLog::Log("System info: On Low Memory");
    engine::Resources::UnloadUnusedAssets();
  });
  // Multiplying instead of dividing keeps the test in whole numbers: with a limit of 1000, 900
  // used is Critical, 750 is High and 749 is Low. A limit of zero or less gives Low.
  m_MemoryUsage = engine::Application::memoryUsageChanged.Add([](long long used, long long limit) {
    // The usage level as the engine names it.
    const char* level = limit > 0 && used * 10 >= limit * 9 ? "Critical" : (limit > 0 && used * 4 >= limit * 3 ? "High" : "Low");
    engine::Debug::Log(std::string("ApplicationMemoryUsageChange: ") + level);
  });
}

void ApplicationManager::OnDestroy() {
  // The handlers are removed by the handles kept in Start; a handle that was never set is skipped.
  if (m_LowMemory) engine::Application::lowMemory.Remove(m_LowMemory);
  if (m_MemoryUsage) engine::Application::memoryUsageChanged.Remove(m_MemoryUsage);
}

void ApplicationManager::SetupENV() {
  if (ApplicationConfig::m_GameEnv == GameEnv::Test) tracking::KravelAdsManager::SetupTestENV();
}

bool ApplicationManager::CheckIsLowMem() {
  return tracking::AndroidMemoryChecker::IsDeviceWeak(
      sdk::ClampToInt(KravelFirebase_RemoteConfig::GetConfigInt("low_mem_warning", 250)));
}

bool ApplicationManager::CheckIsLowBattery() {
  float level = platform::Device::BatteryLevel();
  if (ApplicationConfig::SHOW_LOG) SimpleLog::Log(fmt::format("System info: battery level {0}%", level * 100));
  // A reading of zero or less does not count as low. With the default threshold, 0.08 and 0.1 are
  // low and 0.11 is not.
  return level > 0 && level <= low_battery;
}

bool ApplicationManager::CheckIsLowDevice() {
  long long mb = platform::Device::TotalMemoryMB();
  if (ApplicationConfig::SHOW_LOG) SimpleLog::Log("System info: total mem: " + std::to_string(mb) + " Mb");
  return mb < low_mem_device;
}

void ApplicationManager::OnApplicationResume() {
  float scale = 1;
  // The clock changes only if the game scene has set its hook and the hook returns true; otherwise
  // the time scale stays as it is.
  if (s_GameSceneTimeScale && s_GameSceneTimeScale(scale)) engine::Time::timeScale = scale;
}

void ApplicationManager::OnApplicationFocus(bool focused) {
  if (focused) OnApplicationResume();
}

void ApplicationManager::OnApplicationPause(bool paused) {
  if (!paused) OnApplicationResume();
}

void ApplicationManager::OnApplicationQuit() {
  if (auto* gdm = GameDataManager::getInstance()) gdm->ForceSaveGameData();
}

ENGINE_REGISTER(ApplicationManager)

}  // namespace game
