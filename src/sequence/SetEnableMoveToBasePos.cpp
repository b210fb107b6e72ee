/*
 * Sets a draggable item's snapToBasePos and brings its position and drag look in line with the new
 * value.
 */
#include "sequence/SetEnableMoveToBasePos.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"

namespace game {

void SetEnableMoveToBasePos::PlayAction() {
  if (!draggableItem) return;
  DraggableItem* item = draggableItem.get();
  item->snapToBasePos = snapToBasePos;
  if (snapToBasePos) {
    // An active item takes on the drag look before it is asked to move; an inactive one is placed
    // directly and its drag look ended.
    if (item->gameObject()->activeInHierarchy()) {
      item->ModOnStartDrag();
      item->CheckMoveToSnapPos();
    } else {
      item->SetPositionToBasePos();
      item->ModOnEndDrag();
    }
    return;
  }
  // With keepModWhenDisableSnap the item keeps its drag look.
  if (!keepModWhenDisableSnap) item->ModOnEndDrag();
  item->StopMoveToSnapPos();
}

void SetEnableMoveToBasePos::Reflect(engine::TypeBuilder<SetEnableMoveToBasePos>& t) {
  t.Field("draggableItem", &SetEnableMoveToBasePos::draggableItem)
      .Field("snapToBasePos", &SetEnableMoveToBasePos::snapToBasePos)
      .Field("keepModWhenDisableSnap", &SetEnableMoveToBasePos::keepModWhenDisableSnap);
}

ENGINE_REGISTER(SetEnableMoveToBasePos)

}  // namespace game
