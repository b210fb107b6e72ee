#pragma once
// Touch every target: the player drags one object over every target of a
// list; each target runs its actions when first touched, and the release
// after the last one ends the step.
#include <vector>

#include "mechanics/DragStep.h"

namespace engine {
class Collider2D;
}

namespace game {

class DraggableItem;
class DragColliderTarget;

class DragCollider : public DragStep {
  ENGINE_OBJECT(DragCollider, DragStep)
 public:
  engine::Ref<DraggableItem> m_DragItem;
  std::vector<engine::Ref<DragColliderTarget>> m_ListTarget;
  bool m_TaskDone = false;
  float m_CooldownAfterTriggerCollider = 0;
  bool m_ActiveCooldown = false;
  float m_CurrentCooldownAfterTriggerCollider = 0;

  // Makes the item draggable and takes over its pick-up, release and
  // touch callbacks (other subscribers are dropped).
  void Start() override;
  void FixedUpdate() override;
  void OnDragTriggerEnter(engine::Collider2D* collider);
  void OnEndDrag(DraggableItem* item);
  void OnStartDrag(DraggableItem* item);
  bool CheckTaskProgress() const;
  void ResetCooldowntrigger() { m_CurrentCooldownAfterTriggerCollider = m_CooldownAfterTriggerCollider; }

  static void Reflect(engine::TypeBuilder<DragCollider>& t);
};

}  // namespace game
