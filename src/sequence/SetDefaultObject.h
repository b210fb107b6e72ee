#pragma once
// A step action that resets the local pose of objects: position (0, 0, 0),
// identity rotation and scale (1, 1, 1), each by its own switch.
#include <vector>

#include "sequence/TweenEventModel.h"

namespace game {

class SetDefaultObject : public TweenEventModel {
  ENGINE_OBJECT(SetDefaultObject, TweenEventModel)
 public:
  std::vector<engine::Ref<engine::GameObject>> m_ListGameObject;
  bool applyPosition = true;
  bool applyRotation = true;
  bool applyScale = true;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<SetDefaultObject>& t);
};

}  // namespace game
