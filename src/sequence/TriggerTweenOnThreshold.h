#pragma once
// A counter that starts its holder's actions once its value reaches the
// threshold: on every addition that keeps it there, or, with
// triggerOnPlayAction, only when this action itself runs.
#include <vector>

#include "sequence/TweenEventModel.h"

namespace game {

class TriggerTweenOnThreshold : public TweenEventModel {
  ENGINE_OBJECT(TriggerTweenOnThreshold, TweenEventModel)
 public:
  int threshold = 0;
  int currentValue = 0;
  bool triggerOnPlayAction = false;
  bool resetOnTrigger = false;
  engine::Ref<engine::GameObject> onTriggerHolder;
  std::vector<engine::Ref<TweenEventModel>> m_ListOnTrigger;  // rebuilt at each trigger

  void PlayAction() override;
  // Adds `value`; without triggerOnPlayAction, triggers at or above the
  // threshold.
  virtual void AddValue(int value);
  // Starts the holder's actions (collected now), then resets when
  // resetOnTrigger.
  virtual void TriggerTween();
  virtual void ResetValue();

  static void Reflect(engine::TypeBuilder<TriggerTweenOnThreshold>& t);
};

}  // namespace game
