#pragma once
// A slot of the drag-into-slots step: its own trigger collider reports the
// step's object, and only that object, entering and leaving.
#include <functional>
#include <vector>

#include "engine/core/Script.h"
#include "sequence/TweenEventModel.h"

namespace engine {
class Collider2D;
}

namespace game {

class DraggableItemMultiSlot;

class DragMultiSlotTargetSlot : public engine::Script {
  ENGINE_OBJECT(DragMultiSlotTargetSlot, engine::Script)
 public:
  engine::Ref<DraggableItemMultiSlot> m_DragItem;  // set by the step
  engine::Ref<engine::GameObject> m_TweenOnTriggerHolder;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnTrigger;
  std::function<void(DragMultiSlotTargetSlot*)> m_OnTrigger, m_OnTriggerExit;
  engine::Ref<engine::Collider2D> collider;

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  void PlayTriggerActions() { StartActions(m_ListTweenOnTrigger); }
  void DisableCollider();

  static void Reflect(engine::TypeBuilder<DragMultiSlotTargetSlot>& t);

 private:
  bool IsMyItem(engine::Collider2D* other) const;
};

}  // namespace game
