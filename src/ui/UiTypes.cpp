#include "ui/UiTypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/localization/LocalizationTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"
#include "foundation/FoundationTypes.h"
#include "ui/common/InterfaceHooksSetup.h"
#include "ui/common/PopupUpdateVersion.h"
#include "ui/popup/MyPopup.h"
#include "ui/popup/PopupManager.h"
#include "ui/common/SplashLoader.h"
#include "ui/common/PopupNoInternet.h"
#include "ui/common/ScreenLoading.h"
#include "ui/common/CoinMoveFxImage.h"
#include "ui/common/PopupScreenTransition.h"
#include "ui/home/BookCurlSelectLevel.h"
#include "ui/home/BookCurlSelectLevelPage.h"
#include "ui/home/BookView.h"
#include "ui/home/DotPage.h"
#include "ui/home/HomeLevelItem.h"
#include "ui/home/HomePageLevelItem.h"
#include "ui/home/MyAutoFlip.h"
#include "ui/home/MyBookPro.h"
#include "ui/home/MyPageFlipper.h"
#include "ui/home/PopupSelectLevel.h"
#include "ui/home/UiShading.h"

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
  SplashLoader::StaticType();
  LogoAnim::StaticType();
  PopupNoInternet::StaticType();
  ScreenLoading::StaticType();
  CoinMoveFxImage::StaticType();
  PopupScreenTransition::StaticType();
  UIGreyscale::StaticType();
  UIGradient::StaticType();
  BookView::StaticType();
  MyBookPro::StaticType();
  MyPageFlipper::StaticType();
  MyAutoFlip::StaticType();
  BookCurlSelectLevel::StaticType();
  BookCurlSelectLevelPage::StaticType();
  HomeLevelItem::StaticType();
  HomePageLevelItem::StaticType();
  DotPage::StaticType();
  PopupSelectLevel::StaticType();
  ConnectInterfaceHooks();
}

}  // namespace game
