#pragma once
// A step action that copies its axis locks and blocked directions into a
// draggable item.
#include "sequence/DraggableItem.h"
#include "sequence/TweenEventModel.h"

namespace game {

class SetLockMoveDraggableItem : public TweenEventModel {
  ENGINE_OBJECT(SetLockMoveDraggableItem, TweenEventModel)
 public:
  engine::Ref<DraggableItem> m_DraggableItem;
  bool isLockVertical = false;
  bool isLockHorizontal = false;
  bool blockMoveUp = false;
  bool blockMoveDown = false;
  bool blockMoveLeft = false;
  bool blockMoveRight = false;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<SetLockMoveDraggableItem>& t);
};

}  // namespace game
