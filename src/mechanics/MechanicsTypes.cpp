#include "mechanics/MechanicsTypes.h"

#include "mechanics/CustomTween.h"
#include "mechanics/DragObject.h"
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
}

}  // namespace game
