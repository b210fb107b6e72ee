/*
 * Keeps one row's text and sends it on click through an event that several rows can share; whoever
 * fills the row assigns that event separately from SetAction.
 */
#include "ui/setting/ActionButton.h"

#include "engine/core/Serialize.h"

namespace game {

void ActionButton::SetAction(const std::string& actionText, const std::string& label) {
  action = actionText;
  if (txtLabel) txtLabel->text = label;
}

void ActionButton::OnClick() {
  if (action.empty() || !buttonAction) return;
  auto event = buttonAction;  // a listener may destroy this row
  // The local shared_ptr keeps the event alive until Invoke returns.
  event->Invoke(action);
}

void ActionButton::Reflect(engine::TypeBuilder<ActionButton>& t) {
  t.Field("action", &ActionButton::action).Field("txtLabel", &ActionButton::txtLabel).Method("OnClick", &ActionButton::OnClick);
}

ENGINE_REGISTER(ActionButton)

}  // namespace game
