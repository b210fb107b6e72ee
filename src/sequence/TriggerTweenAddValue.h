#pragma once
// A step action that adds its value to a threshold counter.
#include "sequence/TriggerTweenOnThreshold.h"
#include "sequence/TweenEventModel.h"

namespace game {

class TriggerTweenAddValue : public TweenEventModel {
  ENGINE_OBJECT(TriggerTweenAddValue, TweenEventModel)
 public:
  engine::Ref<TriggerTweenOnThreshold> triggerOnThreshold;
  int valueToAdd = 0;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<TriggerTweenAddValue>& t);
};

}  // namespace game
