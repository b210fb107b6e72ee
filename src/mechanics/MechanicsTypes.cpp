#include "mechanics/MechanicsTypes.h"

#include "mechanics/CustomTween.h"
#include "mechanics/DragObject.h"
#include "mechanics/DragStep.h"
#include "mechanics/DragObjectHold.h"
#include "mechanics/DragCollider.h"
#include "mechanics/DragColliderTarget.h"
#include "mechanics/CutSpriteByDragProgress.h"
#include "mechanics/DragObjectMultiTargetSlot.h"
#include "mechanics/DragObjectMultiDragItem.h"
#include "mechanics/DragObjectMulti.h"
#include "mechanics/DragObjectMulti2.h"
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
  DragStep::StaticType();
  DragObjectHold::StaticType();
  DragCollider::StaticType();
  DragColliderTarget::StaticType();
  CutSpriteByDragProgress::StaticType();
  DragObjectMultiTargetSlot::StaticType();
  DragObjectMultiDragItem::StaticType();
  DragObjectMulti::StaticType();
  DragObjectMulti2::StaticType();
}

}  // namespace game
