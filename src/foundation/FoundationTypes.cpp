#include "foundation/FoundationTypes.h"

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
#include "tracking/ButtonRewardedVideo.h"

namespace game {
void RegisterBuildConfigsLoader();
void RegisterLevelsPackLoader();

void RegisterFoundationTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterCoreTypes();
  engine::RegisterNetTypes();
  engine::RegisterCameraTypes();
  engine::RegisterRenderTypes();
  engine::RegisterUiTypes();
  engine::RegisterTweenTypes();
  engine::RegisterSkeletonTypes();
  platform::RegisterPlatformTypes();
  sdk::RegisterSdkTypes();
  RegisterBuildConfigsLoader();
  RegisterLevelsPackLoader();
  ApplicationManager::StaticType();
  GameConfigManager::StaticType();
  GameDataManager::StaticType();
  GameSetting::StaticType();
  NotificationCenter::StaticType();
  DBService::StaticType();
  CallFuncDelay::StaticType();
  tracking::ButtonRewardedVideo::StaticType();
}

}  // namespace game
