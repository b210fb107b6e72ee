#pragma once
// A step action that switches draggable items on or off (an item reacts to
// press, drag and release only while its ACTIVE is set).
#include <vector>

#include "sequence/DraggableItem.h"
#include "sequence/TweenEventModel.h"

namespace game {

class SetActiveDraggableItem : public TweenEventModel {
  ENGINE_OBJECT(SetActiveDraggableItem, TweenEventModel)
 public:
  engine::Ref<DraggableItem> m_DraggableItem;
  std::vector<engine::Ref<DraggableItem>> m_ListDraggableItem;
  bool m_Active = false;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<SetActiveDraggableItem>& t);
};

}  // namespace game
