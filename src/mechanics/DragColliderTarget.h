#pragma once
// One target of a touch-every-target drag: it runs its actions the first
// time it is touched and stays active afterwards.
#include <vector>

#include "engine/core/Script.h"
#include "sequence/TweenEventModel.h"

namespace game {

class DragColliderTarget : public engine::Script {
  ENGINE_OBJECT(DragColliderTarget, engine::Script)
 public:
  bool IS_ACTIVE = false;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnActive;

  // Takes every action on the object and below it, inactive ones included.
  void Awake() override;
  void DoActiveTween();
  static void Reflect(engine::TypeBuilder<DragColliderTarget>& t);
};

}  // namespace game
