#pragma once
// A step action that turns a draggable item's snap back to its base position
// on or off. Turning it on moves a touched item back (or, when the item is
// inactive, puts it there at once); turning it off stops a move back.
#include "sequence/DraggableItem.h"
#include "sequence/TweenEventModel.h"

namespace game {

class SetEnableMoveToBasePos : public TweenEventModel {
  ENGINE_OBJECT(SetEnableMoveToBasePos, TweenEventModel)
 public:
  engine::Ref<DraggableItem> draggableItem;
  bool snapToBasePos = true;
  bool keepModWhenDisableSnap = false;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<SetEnableMoveToBasePos>& t);
};

}  // namespace game
