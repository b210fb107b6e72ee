#pragma once
// A step action that destroys objects (they go at the end of the frame).
// m_Active is a template field that nothing reads.
#include <vector>

#include "sequence/TweenEventModel.h"

namespace game {

class DestroyGameObject : public TweenEventModel {
  ENGINE_OBJECT(DestroyGameObject, TweenEventModel)
 public:
  std::vector<engine::Ref<engine::GameObject>> m_ListGameObject;
  bool m_Active = true;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<DestroyGameObject>& t);
};

}  // namespace game
