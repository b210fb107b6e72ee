#include "ui/UiTypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/localization/LocalizationTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"
#include "foundation/FoundationTypes.h"
#include "foundation/application/GameConfigManager.h"
#include "ui/common/PopupUpdateVersion.h"
#include "ui/popup/MyPopup.h"
#include "ui/popup/PopupManager.h"

namespace game {
// Also connects the interface to the foundation's hooks.
void RegisterUiTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterCoreTypes();
  engine::RegisterUiTypes();
  engine::RegisterTweenTypes();
  engine::RegisterLocalizationTypes();
  game::RegisterFoundationTypes();
  PopupUpdateVersion::StaticType();
  MyPopup::StaticType();
  PopupManager::StaticType();
  // A fresh remote configuration may name a newer version: offer the update.
  GameConfigManager::afterRemoteConfigLoaded = [] { PopupUpdateVersion::CheckShow(nullptr, nullptr); };
}

}  // namespace game
