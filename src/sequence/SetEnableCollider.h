#pragma once
// A step action that enables or disables 2D colliders, unless its gate is
// closed. m_HideOnEnd is a template field that nothing reads.
#include <vector>

#include "engine/physics/Collider2D.h"
#include "sequence/TweenEventModel.h"

namespace game {

class SetEnableCollider : public TweenEventModel {
  ENGINE_OBJECT(SetEnableCollider, TweenEventModel)
 public:
  std::vector<engine::Ref<engine::Collider2D>> m_ListCollider;
  bool m_Active = true;
  bool m_HideOnEnd = false;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<SetEnableCollider>& t);
};

}  // namespace game
