#pragma once
// A step action that takes actions out of another step's action list, so that
// step does not run them when it is reached. It runs its own routine: with
// no delay it acts and reports its end within StartTween. On a running step
// the index follows the removal, and the running action itself stays.
#include <vector>

#include "sequence/TweenEventModel.h"
#include "sequence/TweenSequence.h"

namespace game {

class RemoveTweenSequence : public TweenEventModel {
  ENGINE_OBJECT(RemoveTweenSequence, TweenEventModel)
 public:
  engine::Ref<TweenStep> m_TweenStep;
  std::vector<engine::Ref<TweenEventModel>> m_TweenModels;
  bool way2 = false;  // not read

  void StartTween() override;
  void PlayAction() override;

 private:
  engine::Routine IERemove();

 public:
  static void Reflect(engine::TypeBuilder<RemoveTweenSequence>& t);
};

}  // namespace game
