#pragma once
// A target of the grab-and-throw step: the tool entering it throws the held
// object in; the first entry of the tool is ignored.
#include <functional>

#include "engine/core/Script.h"

namespace engine {
class Collider2D;
}

namespace game {

class MultiObjectTargetSlotByDraggaleItem : public engine::Script {
  ENGINE_OBJECT(MultiObjectTargetSlotByDraggaleItem, engine::Script)
 public:
  std::function<void(MultiObjectTargetSlotByDraggaleItem*)> m_OnTrigger;
  std::function<void(MultiObjectTargetSlotByDraggaleItem*)> OnEndTrigger;
  bool flag1 = true;  // the next entering tool is ignored once

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  static void Reflect(engine::TypeBuilder<MultiObjectTargetSlotByDraggaleItem>& t);
};

}  // namespace game
