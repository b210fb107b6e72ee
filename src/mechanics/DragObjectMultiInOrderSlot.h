#pragma once
// A numbered place of the ordering step that can take a drop.
#include <vector>

#include "engine/core/Script.h"
#include "sequence/TweenEventModel.h"

namespace game {

class DragObjectMultiInOrderSlot : public engine::Script {
  ENGINE_OBJECT(DragObjectMultiInOrderSlot, engine::Script)
 public:
  bool ACTIVE = false;
  int m_SlotIndex = 0;
  bool m_IsUnique = false;
  engine::Ref<engine::GameObject> m_TweenOnDropHolder;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnDrop;

  void Start() override;
  void PlayDropActions() { StartActions(m_ListTweenOnDrop); }
  static void Reflect(engine::TypeBuilder<DragObjectMultiInOrderSlot>& t);
};

}  // namespace game
