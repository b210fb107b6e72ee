/*
 * Gathers the type registration of the whole game foundation behind one call.
 * RegisterFoundationTypes() first runs the engine's registrations, then those of the platform and
 * SDK layers, then two loaders, and last calls StaticType() on the foundation and tracking types.
 * The work is done on the first call and later calls return at once.
 */
#include "foundation/FoundationTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/camera/CameraTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/net/NetTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/skeleton/SkeletonTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"
#include "foundation/application/ApplicationManager.h"
#include "foundation/application/GameConfigManager.h"
#include "foundation/application/GameDataManager.h"
#include "foundation/application/GameSetting.h"
#include "foundation/application/NotificationCenter.h"
#include "foundation/data/DBService.h"
#include "foundation/utils/CallFuncDelay.h"
#include "platform/PlatformTypes.h"
#include "sdk/core/SdkTypes.h"
#include "foundation/application/LocalNotificationMgr.h"
#include "foundation/application/MainThreadExecutor.h"
#include "foundation/application/MyTimeManager.h"
#include "foundation/application/MyInternetManager.h"
#include "foundation/application/MySceneManager.h"
#include "foundation/utils/EquipmentPreview.h"
#include "foundation/utils/ButtonFeedback.h"
#include "foundation/utils/SceneEffects.h"
#include "foundation/utils/ScreenFitting.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundConfig.h"
#include "foundation/application/MyDeviceVibrationManager.h"
#include "foundation/utils/RemoteImage.h"
#include "foundation/utils/TrashMan.h"
#include "foundation/utils/Pooling.h"
#include "tracking/ButtonRewardedVideo.h"
#include "tracking/MyAppsFlyer.h"
#include "tracking/MyTestAd.h"

namespace game {
// Both loaders are declared locally, so their definitions must stay in namespace game with these
// signatures, or linking fails.
void RegisterBuildConfigsLoader();
void RegisterLevelsPackLoader();

void RegisterFoundationTypes() {
  static bool done = false;
  if (done) return;
  // Set first, so a nested call made during registration finds the work marked as done and does
  // not start it again.
  done = true;
  engine::RegisterCoreTypes();
  engine::RegisterNetTypes();
  engine::RegisterCameraTypes();
  engine::RegisterRenderTypes();
  // This also runs the core, render, input and camera registrations. Input has no line of its own
  // here and arrives through this call, while the other three are called twice and so have to
  // tolerate repetition.
  engine::RegisterUiTypes();
  engine::RegisterTweenTypes();
  engine::RegisterSkeletonTypes();
  engine::RegisterAudioTypes();  // the sound manager's pooled sources and its clips
  platform::RegisterPlatformTypes();
  sdk::RegisterSdkTypes();
  RegisterBuildConfigsLoader();
  RegisterLevelsPackLoader();
  // A type added to the foundation needs a line here to be covered by this call. Several names
  // below, such as HeroEquipmentManager and MyButton, have no include of the same name above, so
  // look for them in the grouped headers.
  ApplicationManager::StaticType();
  GameConfigManager::StaticType();
  GameDataManager::StaticType();
  GameSetting::StaticType();
  NotificationCenter::StaticType();
  DBService::StaticType();
  CallFuncDelay::StaticType();
  LocalNotificationMgr::StaticType();
  MainThreadExecutor::StaticType();
  MyTimeManager::StaticType();
  MyInternetManager::StaticType();
  MySceneManager::StaticType();
  HeroEquipmentManager::StaticType();
  PreviewSkeletonAnim::StaticType();
  MyButton::StaticType();
  Utils::TweenButton::StaticType();
  Utils::TweenRotateButton::StaticType();
  MovingTextureOffset::StaticType();
  GrayscaleSprite::StaticType();
  MySafeAreaDetector::StaticType();
  MyUnSafeAreaDetector::StaticType();
  MyCanvasScaler::StaticType();
  MyAspectRatioScaler::StaticType();
  AssetBundleManager::StaticType();
  SoundManager::StaticType();
  SoundConfig::StaticType();
  MyDeviceVibrationManager::StaticType();
  RemoteImage::StaticType();
  RemoteSprite::StaticType();
  TrashMan::StaticType();
  GamePrefabManager::StaticType();
  Pooling::StaticType();
  // The tracking types live in their own namespace but are registered here too, so this function
  // depends on the tracking headers. Each test ad format is a separate type and needs its own
  // line.
  tracking::ButtonRewardedVideo::StaticType();
  tracking::MyAppsFlyer::StaticType();
  tracking::MyTestAd_AppOpen::StaticType();
  tracking::MyTestAd_Interstitial::StaticType();
  tracking::MyTestAd_RewardedVideo::StaticType();
  tracking::MyTestAd_BannerTop::StaticType();
  tracking::MyTestAd_BannerBottom::StaticType();
  tracking::MyTestAd_MRECBannerTop::StaticType();
  tracking::MyTestAd_MRECBannerBottom::StaticType();
}

}  // namespace game
