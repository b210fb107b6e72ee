#pragma once
// A step action that makes another action report its end at once, when that
// action is the running action of the step that holds it (or no step holds
// it).
#include "sequence/TweenEventModel.h"

namespace game {

class ForceDoneTween : public TweenEventModel {
  ENGINE_OBJECT(ForceDoneTween, TweenEventModel)
 public:
  engine::Ref<TweenEventModel> m_Item;

  void PlayAction() override;
  // m_Item may be ended now: no step holds it, or it is its step's running
  // action.
  bool ItemIsCurrent() const;

  static void Reflect(engine::TypeBuilder<ForceDoneTween>& t);
};

}  // namespace game
