/*
 * Brings the SDK's component types, and those of the layers under it, into being before any
 * template is loaded. One function, meant to be called once at start, runs the lower layers' own
 * registrations, then asks each type of this layer for its static type, and finally connects the
 * ad manager's hooks. The only state is a flag that turns repeated calls into no-ops.
 */
#include "sdk/core/SdkTypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/imgui/ImguiTypes.h"
#include "engine/net/NetTypes.h"
#include "engine/ui/UiTypes.h"
#include "platform/PlatformTypes.h"
#include "sdk/ads/AdDurationTracker.h"
#include "sdk/ads/AdsInstance.h"
#include "sdk/ads/AdsInstanceMaxLovin.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/ads/AdsManagerHooks.h"
#include "sdk/analytics/AppFlyerController.h"
#include "sdk/analytics/FireBaseController.h"
#include "sdk/analytics/PelvoMilestones.h"
#include "sdk/core/BaseService.h"
#include "sdk/core/DownloadLevelManager.h"
#include "sdk/core/FacebookController.h"
#include "sdk/core/ForceUpdate.h"
#include "sdk/core/InspectorAnnotations.h"
#include "sdk/core/Kernel.h"
#include "sdk/core/LoadingTransition.h"
#include "sdk/core/OnScreenConsoles.h"
#include "sdk/core/RemoteConfigController.h"
#include "sdk/core/RemoteDatabaseScript.h"
#include "sdk/core/SdkInspector.h"
#include "sdk/core/SdkTestPanels.h"
#include "sdk/core/SdkUiScripts.h"
#include "sdk/core/TextRemoteConfig.h"
#include "sdk/core/UIDebugLog.h"

namespace sdk {
void RegisterSdkTypes() {
  // The flag is set before the work starts, so a call made from inside one of the registrations
  // returns at once instead of recursing. It is a plain bool without locking, so calls must come
  // from one thread.
  static bool done = false;
  if (done) return;
  done = true;
  // The engine and platform layers go first, because this layer's types build on theirs.
  engine::RegisterCoreTypes();
  engine::RegisterNetTypes();
  platform::RegisterPlatformTypes();
  engine::RegisterImguiTypes();
  engine::RegisterUiTypes();
  // The results are dropped: each call is made for its effect of bringing the type into existence.
  // A new component type needs its own line here. Bases stand ahead of the types derived from
  // them, as KernelLoadedView does before ServicesTestPanel and TestGameManager.
  BaseService::StaticType();
  OnServiceLoadingScript::StaticType();
  OnServiceLoadedScript::StaticType();
  GDPRScript::StaticType();
  AttributionService::StaticType();
  Kernel::StaticType();
  KernelLoadedView::StaticType();
  ConsoleBase::StaticType();
  OnScreenDebugLog::StaticType();
  OnScreenDebugLogForUIDebugLog::StaticType();
  SharedRemoteConfigController::StaticType();
  RemoteConfigController::StaticType();
  BaseRemoteDatabaseScript::StaticType();
  TextRemoteConfig::StaticType();
  UIDebugLog::StaticType();
  AppFlyerController::StaticType();
  FireBaseController::StaticType();
  CustomGetTrackingScript::StaticType();
  LoadingTransition::StaticType();
  FadeScript::StaticType();
  RotateScriptSmooth::StaticType();
  RotateScriptSnap::StaticType();
  NoInternetPanel::StaticType();
  AdsInstance::StaticType();
  PlaceholderAdsInstance::StaticType();
  AdsInstanceAdmob::StaticType();
  AdsInstanceIronSource::StaticType();
  AdsInstanceMaxLovin::StaticType();
  AdsManager::StaticType();
  SyncToBanner::StaticType();
  DownloadLevelManager::StaticType();
  ForceUpdate::StaticType();
  FacebookController::StaticType();
  SdkDropdown::StaticType();
  ServicesTestPanel::StaticType();
  BuiltInButtonTestSdk::StaticType();
  SetPlayerPref::StaticType();
  TestPopup::StaticType();
  ShowTestPopupButton::StaticType();
  TestGameManager::StaticType();
  FpsDebugController::StaticType();
  IntScript::StaticType();
  BoolScript::StaticType();
  SdkActionScript::StaticType();
  IntScriptSetActive::StaticType();
  IntScriptSetInteractable::StaticType();
  IntScriptSetSprite::StaticType();
  ActionScriptScaleIn::StaticType();
  NativeRateUsHandlerScript::StaticType();
  SdkRateUs::StaticType();
  StopTime::StaticType();
  BackgroundFitter::StaticType();
  AskScriptBase::StaticType();
  AskGDPRScript::StaticType();
  JsonSampleCreator::StaticType();
  NotificationSystem::StaticType();
  PelvoSdk::RoutineRunner::StaticType();
  TestConditional::StaticType();
  // Comes after every type above, and the flag keeps it to a single run.
  ConnectAdsManagerHooks();
}

}  // namespace sdk
