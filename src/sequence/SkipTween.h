#pragma once
// A step action that moves another step on to its next action without waiting
// for the current one.
#include "sequence/TweenEventModel.h"
#include "sequence/TweenSequence.h"

namespace game {

class SkipTween : public TweenEventModel {
  ENGINE_OBJECT(SkipTween, TweenEventModel)
 public:
  engine::Ref<TweenStep> sequence;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<SkipTween>& t);
};

}  // namespace game
