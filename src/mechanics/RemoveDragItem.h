#pragma once
// A step action that takes items out of a multi-item drag's list for the
// rest of the level: the drag no longer counts them towards its task.
#include <vector>

#include "mechanics/DragObjectMulti.h"
#include "mechanics/DragObjectMultiDragItem.h"
#include "sequence/TweenEventModel.h"

namespace game {

class RemoveDragItem : public TweenEventModel {
  ENGINE_OBJECT(RemoveDragItem, TweenEventModel)
 public:
  engine::Ref<DragObjectMulti> m_DragObjectMulti;
  std::vector<engine::Ref<DragObjectMultiDragItem>> m_ListDragItem;  // left as it is

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<RemoveDragItem>& t);
};

}  // namespace game
