#pragma once
// A step action that holds its step for m_Time seconds of scaled time (its
// m_Delay is not used).
#include "sequence/TweenEventModel.h"

namespace game {

class WaitMs : public TweenEventModel {
  ENGINE_OBJECT(WaitMs, TweenEventModel)
 public:
  engine::Routine IETween() override;

  static void Reflect(engine::TypeBuilder<WaitMs>& t);
};

}  // namespace game
