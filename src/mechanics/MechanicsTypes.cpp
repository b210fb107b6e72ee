#include "mechanics/MechanicsTypes.h"

#include "mechanics/CustomTween.h"
#include "mechanics/DragObject.h"
#include "mechanics/PluckItem.h"
#include "mechanics/PluckObject.h"
#include "mechanics/PryItem.h"
#include "mechanics/PryObject.h"
#include "mechanics/RotateByTouchDirectItem.h"
#include "mechanics/RotateByTouchDirectObject.h"
#include "mechanics/ScratchCard.h"
#include "mechanics/ScratchObject.h"
#include "mechanics/PizzaCutter.h"
#include "mechanics/FadeSpriteByScratchProgress.h"
#include "mechanics/FadeSpriteByDragProgress.h"
#include "mechanics/MoveObjectByHoldProgress.h"
#include "mechanics/MoveObjByClickHold.h"
#include "mechanics/ScaleObjectByDragProgress.h"
#include "mechanics/RunAnimationByDragProgress.h"
#include "mechanics/RoundProgressByDragProgress.h"
#include "sequence/SequenceTypes.h"

namespace game {

void RegisterMechanicsTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  game::RegisterSequenceTypes();
  DragOntoTarget::StaticType();
  DragObject::StaticType();
  DragHoverObject::StaticType();
  DragRotateObject::StaticType();
  CustomTween::StaticType();
  PluckItem::StaticType();
  PluckObject::StaticType();
  RotateByTouchDirectItem::StaticType();
  RotateByTouchDirectObject::StaticType();
  PryItem::StaticType();
  PryObject::StaticType();
  ScratchCard::StaticType();
  ScratchObject::StaticType();
  PizzaCutter::StaticType();
  FadeSpriteByScratchProgress::StaticType();
  FadeSpriteByDragProgress::StaticType();
  MoveObjectByHoldProgress::StaticType();
  MoveObjByClickHold::StaticType();
  ScaleObjectByDragProgress::StaticType();
  RunAnimationByDragProgress::StaticType();
  RoundProgressByDragProgress::StaticType();
}

}  // namespace game
