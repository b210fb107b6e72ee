#pragma once
// The sorting step with actions for the first, second, third ... accepted
// drop, and a pause after each during which releases are ignored.
#include <vector>

#include "mechanics/DragObjectMulti.h"

namespace game {

class DragObjectMulti2 : public DragObjectMulti {
  ENGINE_OBJECT(DragObjectMulti2, DragObjectMulti)
 public:
  float waitBetweenDoneDrag = 0.5f;
  std::vector<engine::Ref<engine::GameObject>> m_ListDoneDragEachItem;
  double m_WaitDoneDragEach = 0;  // game time before which releases are ignored
  std::vector<std::vector<engine::Ref<TweenEventModel>>> m_ListTweenOnDoneDragEach;

  void Start() override;
  void OnEndDrag(DraggableItem* item) override;
  static void Reflect(engine::TypeBuilder<DragObjectMulti2>& t);
};

}  // namespace game
