#pragma once
// A step action that switches the sequence-free hint controller off and,
// with continueTweenTut, unblocks the step controller it held.
#include "sequence/TweenEventModel.h"

namespace game {

class HandTutNoSequenceNeeded;

class HandTutNoSequenceOffline : public TweenEventModel {
  ENGINE_OBJECT(HandTutNoSequenceOffline, TweenEventModel)
 public:
  engine::Ref<HandTutNoSequenceNeeded> m_HandTutNoSequence;
  bool continueTweenTut = false;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<HandTutNoSequenceOffline>& t);
};

}  // namespace game
