#pragma once
// A slot of the sorting step: it has an index, may take only one object,
// and runs its drop actions on every accepted drop.
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Script.h"
#include "sequence/TweenEventModel.h"

namespace game {

class DragObjectMultiTargetSlot : public engine::Script {
  ENGINE_OBJECT(DragObjectMultiTargetSlot, engine::Script)
 public:
  bool ACTIVE = false;  // a closed slot takes nothing
  int m_SlotIndex = 0;
  bool m_IsUnique = false;
  std::vector<engine::Ref<engine::GameObject>> m_ListDragItemContain;
  engine::Ref<engine::GameObject> m_TweenOnDropHolder;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnDrop;
  engine::Delegate<> SlotDone;

  void Start() override;
  void PlayDropActions();
  static void Reflect(engine::TypeBuilder<DragObjectMultiTargetSlot>& t);
};

}  // namespace game
