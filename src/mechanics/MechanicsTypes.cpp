#include "mechanics/MechanicsTypes.h"

#include "mechanics/CustomTween.h"
#include "mechanics/DragObject.h"
#include "mechanics/PluckItem.h"
#include "mechanics/PluckObject.h"
#include "mechanics/PryItem.h"
#include "mechanics/PryObject.h"
#include "mechanics/RotateByTouchDirectItem.h"
#include "mechanics/RotateByTouchDirectObject.h"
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
}

}  // namespace game
