#pragma once
// An object of the grab-and-throw step: touched by the tool (the collider
// tagged "DraggableItemCollider") it reports itself and counts as taken.
#include "engine/core/Delegate.h"
#include "engine/core/Script.h"

namespace engine {
class Collider2D;
}

namespace game {

class MultiObjectByDraggableItem : public engine::Script {
  ENGINE_OBJECT(MultiObjectByDraggableItem, engine::Script)
 public:
  engine::Delegate<MultiObjectByDraggableItem*> m_OnTrigger;
  engine::Ref<engine::GameObject> ActionDraggableItemTriggered, ActionDraggableItemTriggered2;
  engine::Ref<engine::GameObject> ActionTargetSlotTriggered;
  bool offSpriteOnTrigger = true;
  bool offColliderOnTrigger = true;
  bool hasTaken = false;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  static void Reflect(engine::TypeBuilder<MultiObjectByDraggableItem>& t);
};

}  // namespace game
