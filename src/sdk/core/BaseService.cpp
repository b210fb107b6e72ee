/*
 * Holds the start-up steps shared by the kernel's services, the lookup that sends an attribution
 * event through a registered service able to take it, and the wipe of saved data.
 */
#include "sdk/core/BaseService.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Serialize.h"
#include "sdk/core/AttributionService.h"
#include "sdk/core/Kernel.h"
#include "sdk/core/UIDebugLog.h"

namespace sdk {

void BaseService::ForceInit() {
  if (forceInitialized) SetInitialized(true);
}

void BaseService::CheckRegister() {
  // Here the flag is set only once Register has returned, so a Register that throws runs again on
  // the next call.
  if (_register) return;
  Register();
  _register = true;
}

engine::Routine BaseService::WaitForOnKernelLoaded() {
  while (!Kernel::_ready) co_await engine::NextFrame{};
  OnKernelLoaded();
}

void BaseService::Reflect(engine::TypeBuilder<BaseService>& t) { t.Field("forceInitialized", &BaseService::forceInitialized); }

void PelvoHelper::DeleteAllData() {
  engine::PlayerPrefs::DeleteAll();
  if (FileHandlerDeleteAll) FileHandlerDeleteAll();
}

AttributionService* AttributionService::Find() {
  // Tests the service object and not its registry key, so a subclass registered under its own type
  // is still found.
  for (auto& [key, svc] : Kernel::Services())
    if (auto* a = dynamic_cast<AttributionService*>(svc.get())) return a;
  return nullptr;
}

void AttributionService::Send(const std::string& eventName, const AttributionValues& values) {
  if (auto* a = Find()) {
    a->SendEvent(eventName, values);
    return;
  }
  UIDebugLog::Log("no attribution service: " + eventName + " not sent");
}

ENGINE_REGISTER(BaseService)
ENGINE_REGISTER(OnServiceLoadingScript)
ENGINE_REGISTER(OnServiceLoadedScript)
ENGINE_REGISTER(GDPRScript)
ENGINE_REGISTER(AttributionService)

}  // namespace sdk
