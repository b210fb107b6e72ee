/*
 * Runs the connectivity check as a coroutine started by a per-frame timer, by regained focus or by
 * a direct call. All of them go through StartFlowCheckInternet, which resets the timer and the
 * re-check count first, so a check caused by focus also pushes back the next timed one. Popups are
 * reached through InterfaceHooks, whose entries may be empty.
 */
#include "foundation/application/MyInternetManager.h"

#include <string>

#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "foundation/application/InterfaceHooks.h"
#include "foundation/utils/MyUtils.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

namespace {
void Call(const std::function<void()>& hook) {
  if (hook) hook();
}
}  // namespace

void MyInternetManager::StartFlowCheckInternet() {
  m_DeltaTimeCount = 0;
  m_RetryCount = 3;
  auto& hooks = InterfaceHooks::Get();
  Call(hooks.HideNoInternet);
  if (!MyUtils::CheckInternet() && hooks.ShowLoading) hooks.ShowLoading("Loading");
  // Two checks sharing the re-check count would cut each other short.
  if (m_Check.IsRunning()) StopCoroutine(m_Check);
  m_Check = StartCoroutine(IECheckInternet());
}

engine::Routine MyInternetManager::IECheckInternet() {
  auto& hooks = InterfaceHooks::Get();
  // With a count of 3 an offline device waits at 3, 2 and 1, so the verdict comes after about 6 s.
  // A device already online skips the loop without waiting.
  while (!MyUtils::CheckInternet() && m_RetryCount > 0) {
    SimpleLog::Log("Check internet: " + std::to_string(m_RetryCount));
    --m_RetryCount;
    co_await engine::RealSeconds{2};
  }
  Call(hooks.HideLoading);
  // The loop ends on success or on a spent count, so the state is asked again here.
  if (MyUtils::CheckInternet()) Call(hooks.HideNoInternet);
  else Call(hooks.ShowNoInternet);
}

void MyInternetManager::Start() { m_DeltaTimeCount = 0; }

void MyInternetManager::Update() {
  m_DeltaTimeCount += engine::Time::unscaledDeltaTime;
  if (m_DeltaTimeCount >= m_ScheduleTimeCheckInternet) StartFlowCheckInternet();
}

void MyInternetManager::OnApplicationFocus(bool focused) {
  if (focused) StartFlowCheckInternet();
}

void MyInternetManager::Reflect(engine::TypeBuilder<MyInternetManager>& t) {
  t.Field("m_ScheduleTimeCheckInternet", &MyInternetManager::m_ScheduleTimeCheckInternet)
      .Field("m_RetryCount", &MyInternetManager::m_RetryCount)
      .Field("m_RetryDeltaTime", &MyInternetManager::m_RetryDeltaTime)
      .Method("StartFlowCheckInternet", &MyInternetManager::StartFlowCheckInternet);
}

ENGINE_REGISTER(MyInternetManager)

}  // namespace game
