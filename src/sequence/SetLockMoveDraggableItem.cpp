/*
 * Overwrites the movement limits of one draggable item with this action's own values.
 */
#include "sequence/SetLockMoveDraggableItem.h"

#include "engine/core/Serialize.h"

namespace game {

void SetLockMoveDraggableItem::PlayAction() {
  if (!m_DraggableItem) return;
  DraggableItem* item = m_DraggableItem.get();
  // All six flags are written, so a false here lifts a limit set earlier. The limits do not add
  // up: an action with only blockMoveUp set, run after one with only blockMoveLeft, leaves just
  // blockMoveUp true.
  item->isLockVertical = isLockVertical;
  item->isLockHorizontal = isLockHorizontal;
  item->blockMoveUp = blockMoveUp;
  item->blockMoveDown = blockMoveDown;
  item->blockMoveLeft = blockMoveLeft;
  item->blockMoveRight = blockMoveRight;
}

void SetLockMoveDraggableItem::Reflect(engine::TypeBuilder<SetLockMoveDraggableItem>& t) {
  t.Field("m_DraggableItem", &SetLockMoveDraggableItem::m_DraggableItem)
      .Field("isLockVertical", &SetLockMoveDraggableItem::isLockVertical)
      .Field("isLockHorizontal", &SetLockMoveDraggableItem::isLockHorizontal)
      .Field("blockMoveUp", &SetLockMoveDraggableItem::blockMoveUp)
      .Field("blockMoveDown", &SetLockMoveDraggableItem::blockMoveDown)
      .Field("blockMoveLeft", &SetLockMoveDraggableItem::blockMoveLeft)
      .Field("blockMoveRight", &SetLockMoveDraggableItem::blockMoveRight);
}

ENGINE_REGISTER(SetLockMoveDraggableItem)

}  // namespace game
