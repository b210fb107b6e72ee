/*
 * Registers the cooking components with the engine by calling StaticType on each class in turn,
 * after the mechanics layer has registered its own types. The work is done by the first call
 * alone; a flag inside the function remembers it. The list is kept by hand: a new component needs
 * its header above and its line below, and nothing here checks that the two agree.
 */
#include "cooking/CookingTypes.h"

#include "cooking/AnimAppearance.h"
#include "cooking/BasketController.h"
#include "cooking/BottleController.h"
#include "cooking/ChickenController.h"
#include "cooking/ClickAds.h"
#include "cooking/CookingProgress.h"
#include "cooking/CountdownUI.h"
#include "cooking/CupCream.h"
#include "cooking/DigDirtRamen.h"
#include "cooking/DraggableItemScoopAndPour.h"
#include "cooking/EggCatchTweenSequence.h"
#include "cooking/EggController.h"
#include "cooking/EggPrefabData.h"
#include "cooking/FadeSpriteByCookingProgress.h"
#include "cooking/HoldAndMoveIn.h"
#include "cooking/KnifeChop.h"
#include "cooking/KnifeSlashFX.h"
#include "cooking/ParallelKnifeChopMulti.h"
#include "cooking/PlayAnimPour.h"
#include "cooking/PlayAnimSprinkle.h"
#include "cooking/RollCream.h"
#include "cooking/RollCreamController.h"
#include "cooking/RollCreamCutting.h"
#include "cooking/RollCreamDragItem.h"
#include "cooking/RollCreamDragItemController.h"
#include "cooking/RollCreamDraggableItem.h"
#include "cooking/RollCreamHandle.h"
#include "cooking/RollCreamKnife.h"
#include "cooking/RollCreamMixMilk.h"
#include "cooking/RollCreamRolling.h"
#include "cooking/RollObject.h"
#include "cooking/RollObjectItem.h"
#include "cooking/ShowStepEmojiController.h"
#include "cooking/SlidingPuzzleController.h"
#include "cooking/SpriteSliceByCookingProgress.h"
#include "cooking/StirObject.h"
#include "cooking/Tiles.h"
#include "cooking/WaitForEndMinigame.h"
#include "cooking/WaterSorting.h"
#include "mechanics/MechanicsTypes.h"

namespace game {

void RegisterCookingTypes() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a nested call made during the registration returns at once as
  // well.
  done = true;
  // The layer below goes first, so its types are in place before the first cooking type is
  // touched.
  game::RegisterMechanicsTypes();
  CookingProgress::StaticType();
  FadeSpriteByCookingProgress::StaticType();
  SpriteSliceByCookingProgress::StaticType();
  SpriteSliceByProgress::StaticType();
  HoldAndMoveIn::StaticType();
  StirTool::StaticType();
  StirObject::StaticType();
  KnifeChop::StaticType();
  KnifeChopObject::StaticType();
  ParallelKnifeChopMultiObject::StaticType();
  ParallelKnifeChopMulti::StaticType();
  KnifeSlashFX::StaticType();
  SlashFX::StaticType();
  // Has no include of its own above: it is implemented together with DraggableItemScoopAndPour,
  // the utensil that scoops from it.
  ScoopAndPourObject::StaticType();
  DraggableItemScoopAndPour::StaticType();
  PlayAnimPour::StaticType();
  PlayAnimSprinkle::StaticType();
  Tiles::StaticType();
  SlidingPuzzleController::StaticType();
  WaitForEndMinigame::StaticType();
  BottleController::StaticType();
  WaterSorting::StaticType();
  // The egg-catch game.
  EggCatchTweenSequence::StaticType();
  EggController::StaticType();
  EggPrefabData::StaticType();
  ChickenController::StaticType();
  BasketController::StaticType();
  CountdownUI::StaticType();
  // Food animations and the video-unlocked option.
  AnimAppearance::StaticType();
  ClickAds::StaticType();
  // Sheet rolling, digging and the step emoji.
  RollObject::StaticType();
  RollObjectItem::StaticType();
  // Like ClickAds, this one derives from InteractiveItem of the sequence folder, a base class that
  // is not listed in this function.
  DigDirtRamen::StaticType();
  ShowStepEmojiController::StaticType();
  // The cup that shows a roll ice cream order. Its CupCreamModel is not listed, because that is a
  // plain class held by shared_ptr and not an engine component.
  CupCream::StaticType();
  RollCreamController::StaticType();
  RollCreamDraggableItem::StaticType();
  RollCreamDragItem::StaticType();
  RollCreamDragItemController::StaticType();
  RollCreamCutting::StaticType();
  RollCream::StaticType();
  RollCreamHandle::StaticType();
  RollCreamMixMilk::StaticType();
  RollCreamKnife::StaticType();
  RollCreamRolling::StaticType();
}

}  // namespace game
