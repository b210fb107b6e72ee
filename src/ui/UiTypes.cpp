/*
 * Registers the component types of the interface layer and of the layers beneath it, then connects
 * the interface hooks. Control runs straight down once per process: a flag turns later calls away,
 * the engine and foundation layers register first, this layer's types follow in groups, and the
 * hooks come last. The results of the StaticType calls are discarded; they are made for their
 * effect. A new component of this layer needs its header included above and its own line in the
 * matching group.
 */
#include "ui/UiTypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/localization/LocalizationTypes.h"
#include "engine/skeleton/SkeletonTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"
#include "foundation/FoundationTypes.h"
#include "ui/common/InterfaceHooksSetup.h"
#include "ui/common/PopupAdBreak.h"
#include "ui/common/PopupLoading.h"
#include "ui/common/PopupMessage.h"
#include "ui/common/PopupUpdateVersion.h"
#include "ui/common/Star.h"
#include "ui/common/Toast.h"
#include "ui/ingame/HintItemIcon.h"
#include "ui/ingame/HintItemModel.h"
#include "ui/ingame/PopupHint.h"
#include "ui/ingame/UIGameWin.h"
#include "ui/ingame/UILife.h"
#include "ui/ingame/UILifeup.h"
#include "ui/ingame/UITimesup.h"
#include "ui/level/LevelTemplateModel.h"
#include "ui/level/PopupInfoLevel.h"
#include "ui/popup/MyPopup.h"
#include "ui/popup/OnBackPressListener.h"
#include "ui/popup/PopupManager.h"
#include "ui/common/SplashLoader.h"
#include "ui/common/PopupNoInternet.h"
#include "ui/common/ScreenLoading.h"
#include "ui/common/CoinMoveFxImage.h"
#include "ui/common/CoinMoveFX.h"
#include "ui/common/CountFXManager.h"
#include "ui/common/PopupScreenTransition.h"
#include "ui/home/BookCurlSelectLevel.h"
#include "ui/home/BookCurlSelectLevelPage.h"
#include "ui/home/BookSelectLevel.h"
#include "ui/home/BookView.h"
#include "ui/home/LevelUI.h"
#include "ui/home/WorldActListAdapter.h"
#include "ui/home/DotPage.h"
#include "ui/home/HomeLevelItem.h"
#include "ui/home/HomePageLevelItem.h"
#include "ui/home/MyAutoFlip.h"
#include "ui/home/MyBookPro.h"
#include "ui/home/MyPageFlipper.h"
#include "ui/home/PopupSelectLevel.h"
#include "ui/home/UiShading.h"
#include "ui/popup/PopupOrder.h"
#include "ui/popup/SoundButton.h"
#include "ui/setting/ActionButton.h"
#include "ui/setting/LocalizeText.h"
#include "ui/setting/PanelSetting.h"
#include "ui/setting/PopupLanguage.h"
#include "ui/setting/PopupSetting.h"
#include "ui/setting/UIHeader.h"
#include "ui/widgets/AnimShowUI.h"
#include "ui/widgets/AppVersionLabel.h"
#include "ui/widgets/AutoLoopAnim.h"
#include "ui/widgets/DragableUI.h"
#include "ui/widgets/FillBar.h"
#include "ui/widgets/LoopIconBG.h"
#include "ui/widgets/UIGreyscale.h"
#include "ui/test/CheckIsTesterController.h"
#include "ui/test/MyMiniProfiler.h"
#include "ui/test/PopupGiftCode.h"
#include "ui/test/UITest.h"
#include "ui/test/UITestAds.h"
#include "ui/test/UITestGame.h"
#include "ui/test/UITestGameData.h"
#include "ui/test/UITestLocalNotification.h"

namespace game {
// Also connects the hooks that the layers below and this one leave to the
// interface (ConnectInterfaceHooks).
void RegisterUiTypes() {
  // Lives as long as the process, so registration cannot be repeated within one run. It is a plain
  // bool without a lock, which suits a call made at start from a single thread.
  static bool done = false;
  if (done) return;
  // Set before the work rather than after it, so that a call arriving again while registration is
  // still running returns at once instead of recursing.
  done = true;
  engine::RegisterCoreTypes();
  // The namespace matters: this is the engine's function for its own interface types. Without
  // "engine::" the name would mean the function being run, which would return immediately because
  // the flag is already set, and the engine's types would be left out.
  engine::RegisterUiTypes();
  engine::RegisterTweenTypes();
  engine::RegisterSkeletonTypes();
  engine::RegisterLocalizationTypes();
  game::RegisterFoundationTypes();
  // Popup framework.
  MyPopup::StaticType();
  // Not every type has a header of its own name in the list above. This one, LogoAnim, UIGradient
  // and PopupOrderController are examples: they arrive through a header named after something
  // else, so a missing header name does not mean that a line here is stale.
  PopupBG::StaticType();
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
  // This pair is distinct from BookSelectLevel and BookSelectLevelPage further down, despite the
  // similar names; both pairs need their lines.
  BookCurlSelectLevel::StaticType();
  BookCurlSelectLevelPage::StaticType();
  HomeLevelItem::StaticType();
  HomePageLevelItem::StaticType();
  DotPage::StaticType();
  PopupSelectLevel::StaticType();
  PopupOrderController::StaticType();
  SoundButton::StaticType();
  OnBackPressListener::StaticType();
  // System popups and small pieces.
  PopupMessage::StaticType();
  PopupLoading::StaticType();
  PopupAdBreak::StaticType();
  PopupUpdateVersion::StaticType();
  Toast::StaticType();
  Star::StaticType();
  // Widgets.
  AnimShowUI::StaticType();
  AnimShowUI_Static::StaticType();
  AutoLoopAnim::StaticType();
  LoopIconBG::StaticType();
  FillBar::StaticType();
  AppVersionLabel::StaticType();
  DragableUI::StaticType();
  // Level cards.
  PopupInfoLevel::StaticType();
  // The in-game variant is a type of its own and is registered beside the plain card, as
  // PopupSettingIngame is beside PopupSetting.
  PopupInfoLevelIngame::StaticType();
  LevelTemplateModel::StaticType();
  // In-game interface.
  PopupHint::StaticType();
  HintItemModel::StaticType();
  HintItemIcon::StaticType();
  UILife::StaticType();
  UILifeup::StaticType();
  UITimesup::StaticType();
  UIGameWin::StaticType();
  // Settings, language and header.
  PanelSetting::StaticType();
  PopupSetting::StaticType();
  PopupSettingIngame::StaticType();
  PopupLanguage::StaticType();
  ActionButton::StaticType();
  LocalizeText::StaticType();
  LocalizeTextMeshPro::StaticType();
  UIHeader::StaticType();
  // Earlier level lists.
  WorldActListAdapter::StaticType();
  LevelUI::StaticType();
  BookSelectLevel::StaticType();
  BookSelectLevelPage::StaticType();
  NewBehaviourScript::StaticType();
  UISelectLevel::StaticType();
  // Reward flights.
  CoinMoveFX::StaticType();
  CountFXManager::StaticType();
  // Hidden test mode.
  CheckIsTesterController::StaticType();
  PopupGiftCode::StaticType();
  UITestGame::StaticType();
  UITestAds::StaticType();
  UITestGameData::StaticType();
  UITestLocalNotification::StaticType();
  MyMiniProfiler::StaticType();
  UITest::StaticType();
  // Comes after the last type, so whatever the hooks reach finds the whole layer registered. Being
  // behind the flag, it also runs only once; keep it last when adding types.
  ConnectInterfaceHooks();
}

}  // namespace game
