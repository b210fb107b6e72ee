#pragma once
// A wrong drop zone: when the drag collider box of one of its listed
// draggable items enters its trigger, its fail actions start.
#include <vector>

#include "engine/core/Script.h"
#include "engine/physics/Collider2D.h"
#include "sequence/DraggableItem.h"
#include "sequence/TweenEventModel.h"

namespace game {

class FailBox : public engine::Script {
  ENGINE_OBJECT(FailBox, engine::Script)
 public:
  std::vector<engine::Ref<DraggableItem>> m_ListSelectedItem;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnFail;

  void OnTriggerEnter2D(engine::Collider2D* other) override;

  static void Reflect(engine::TypeBuilder<FailBox>& t);
};

}  // namespace game
