#pragma once
// A step action that moves objects under a new parent, keeping their world
// position, rotation and scale.
#include <vector>

#include "sequence/TweenEventModel.h"

namespace game {

class SetChildGameObject : public TweenEventModel {
  ENGINE_OBJECT(SetChildGameObject, TweenEventModel)
 public:
  engine::Ref<engine::GameObject> m_ParentGameObject;
  std::vector<engine::Ref<engine::GameObject>> m_ListChildGameObject;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<SetChildGameObject>& t);
};

}  // namespace game
