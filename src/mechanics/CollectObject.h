#pragma once
// The collect step: waits until every collectable added to it has been
// dropped onto one target. Each addition raises the number to collect and
// re-arms the step; it ends 0.05 s after the last one is collected.
#include <vector>

#include "mechanics/DragStep.h"

namespace engine {
class Collider2D;
}

namespace game {

class CollectObjectItem;
class DraggableItem;

class CollectObject : public DragStep {
  ENGINE_OBJECT(CollectObject, DragStep)
 public:
  static constexpr float kEndDelay = 0.05f;

  engine::Ref<engine::Collider2D> m_Target;
  std::vector<engine::Ref<CollectObjectItem>> m_CollectObjectItems;
  int m_ItemToCollect = 0;
  int m_ItemCollected = 0;

  engine::Routine IETween() override;
  void OnEndInterativeTask() override;
  virtual void OnStartDrag(DraggableItem* d) { DoStartDrag(d); }
  virtual void OnEndDrag(DraggableItem* d) { DoEndDrag(d); }
  virtual void SetDone();
  void AddItemToCollect(CollectObjectItem* item);
  void CollectItem(CollectObjectItem* item);
  void DoStartDrag(DraggableItem* d);
  void DoEndDrag(DraggableItem* d);
  bool IsInTargetSlot(DraggableItem* d) const;

  static void Reflect(engine::TypeBuilder<CollectObject>& t);

 private:
  CollectObjectItem* Listed(DraggableItem* d) const;
};

}  // namespace game
