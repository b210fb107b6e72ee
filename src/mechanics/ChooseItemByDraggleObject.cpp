/*
 * Reports to its owner's callbacks when a collider tagged as a draggable item enters or leaves
 * this object's trigger, passing its index and, on leaving, its animation paths.
 */
#include "mechanics/ChooseItemByDraggleObject.h"

#include "engine/core/Serialize.h"
#include "engine/physics/Collider2D.h"

namespace game {

namespace {
bool IsTool(engine::Collider2D* c) { return c && c->gameObject()->tag == "DraggableItemCollider"; }
}  // namespace

void ChooseItemByDraggleObject::OnTriggerEnter2D(engine::Collider2D* other) {
  if (IsTool(other) && m_OnTrigger) m_OnTrigger(this, index);
}

void ChooseItemByDraggleObject::OnTriggerExit2D(engine::Collider2D* other) {
  if (IsTool(other) && OnEndTrigger) OnEndTrigger(this, index, pathSkeletonAnim, listPathSkeletonAnim);
}

// The callbacks are not reflected, so code must assign them; until then trigger events are
// ignored.
void ChooseItemByDraggleObject::Reflect(engine::TypeBuilder<ChooseItemByDraggleObject>& t) {
  t.Field("index", &ChooseItemByDraggleObject::index)
      .Field("pathSkeletonAnim", &ChooseItemByDraggleObject::pathSkeletonAnim)
      .Field("listPathSkeletonAnim", &ChooseItemByDraggleObject::listPathSkeletonAnim);
}

ENGINE_REGISTER(ChooseItemByDraggleObject)

}  // namespace game
