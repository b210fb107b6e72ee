/*
 * Passes valueToAdd to the linked counter when the action plays, which may start the counter's
 * actions at once; without a link it adds nothing.
 */
#include "sequence/TriggerTweenAddValue.h"

#include "engine/core/Serialize.h"

namespace game {

void TriggerTweenAddValue::PlayAction() {
  if (triggerOnThreshold) triggerOnThreshold->AddValue(valueToAdd);
}

void TriggerTweenAddValue::Reflect(engine::TypeBuilder<TriggerTweenAddValue>& t) {
  t.Field("triggerOnThreshold", &TriggerTweenAddValue::triggerOnThreshold)
      .Field("valueToAdd", &TriggerTweenAddValue::valueToAdd);
}

ENGINE_REGISTER(TriggerTweenAddValue)

}  // namespace game
