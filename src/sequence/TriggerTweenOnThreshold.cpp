/*
 * Counts up through AddValue and starts the holder's actions from TriggerTween, with
 * triggerOnPlayAction choosing which of the two entry points checks the threshold. With threshold
 * 3 and additions of 2, the value 2 does nothing, 4 triggers, and 6 triggers again unless a reset
 * came between.
 */
#include "sequence/TriggerTweenOnThreshold.h"

#include "engine/core/Serialize.h"

namespace game {

void TriggerTweenOnThreshold::PlayAction() {
  if (triggerOnPlayAction && currentValue >= threshold) TriggerTween();
}

void TriggerTweenOnThreshold::AddValue(int value) {
  currentValue += value;
  if (!triggerOnPlayAction && currentValue >= threshold) TriggerTween();
}

void TriggerTweenOnThreshold::TriggerTween() {
  m_ListOnTrigger.clear();
  if (onTriggerHolder)
    for (auto* a : HolderActions(onTriggerHolder.get())) m_ListOnTrigger.emplace_back(a);
  StartActions(m_ListOnTrigger);
  // The reset follows the start and drops any excess: a value of 4 against threshold 3 goes back
  // to 0, not 1.
  if (resetOnTrigger) ResetValue();
}

void TriggerTweenOnThreshold::ResetValue() { currentValue = 0; }

void TriggerTweenOnThreshold::Reflect(engine::TypeBuilder<TriggerTweenOnThreshold>& t) {
  t.Field("threshold", &TriggerTweenOnThreshold::threshold)
      .Field("currentValue", &TriggerTweenOnThreshold::currentValue)
      .Field("triggerOnPlayAction", &TriggerTweenOnThreshold::triggerOnPlayAction)
      .Field("resetOnTrigger", &TriggerTweenOnThreshold::resetOnTrigger)
      .Field("onTriggerHolder", &TriggerTweenOnThreshold::onTriggerHolder)
      .Field("m_ListOnTrigger", &TriggerTweenOnThreshold::m_ListOnTrigger)
      .Method("AddValue", &TriggerTweenOnThreshold::AddValue)
      .Method("TriggerTween", &TriggerTweenOnThreshold::TriggerTween)
      .Method("ResetValue", &TriggerTweenOnThreshold::ResetValue);
}

ENGINE_REGISTER(TriggerTweenOnThreshold)

}  // namespace game
