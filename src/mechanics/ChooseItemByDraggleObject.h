#pragma once
// An option of the choose-by-dragging step: its own trigger collider
// reports the tool (the collider tagged "DraggableItemCollider") entering
// and leaving.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Script.h"

namespace engine {
class Collider2D;
}

namespace game {

class ChooseItemByDraggleObject : public engine::Script {
  ENGINE_OBJECT(ChooseItemByDraggleObject, engine::Script)
 public:
  std::function<void(ChooseItemByDraggleObject*, int)> m_OnTrigger;
  std::function<void(ChooseItemByDraggleObject*, int, const std::string&, const std::vector<std::string>&)> OnEndTrigger;
  int index = 0;  // the option's number, from 1
  std::string pathSkeletonAnim;
  std::vector<std::string> listPathSkeletonAnim;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  static void Reflect(engine::TypeBuilder<ChooseItemByDraggleObject>& t);
};

}  // namespace game
