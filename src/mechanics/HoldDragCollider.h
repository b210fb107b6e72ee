#pragma once
// Holds its step list until a dragged object has touched every target of a
// list and is then released. Each target runs its actions when first
// touched.
#include <vector>

#include "mechanics/WaitStep.h"

namespace engine {
class Collider2D;
}

namespace game {

class DraggableItem;
class DragColliderTarget;

class HoldDragCollider : public WaitStep {
  ENGINE_OBJECT(HoldDragCollider, WaitStep)
 public:
  engine::Ref<DraggableItem> m_DragItem;
  std::vector<engine::Ref<DragColliderTarget>> m_ListTarget;
  bool m_TaskDone = false;  // run-time: every target has been touched

  // Takes over the object's touch and release callbacks (other subscribers
  // are dropped).
  void Start() override;
  void OnDragTriggerEnter(engine::Collider2D* collider);
  // True when every target has been touched.
  bool CheckTaskProgress() const;
  void OnEndDrag(DraggableItem* item);

  static void Reflect(engine::TypeBuilder<HoldDragCollider>& t);
};

}  // namespace game
