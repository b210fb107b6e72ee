/*
 * Sends pointer clicks and direct presses through one check, so onClick runs only while the button
 * is active and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/Serialize.h"

namespace engine {

void Button::Press() {
  if (!IsActive() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Reflect(TypeBuilder<Button>& t) { t.Field("onClick", &Button::onClick).Method("Press", &Button::Press); }

ENGINE_REGISTER(Button)

}  // namespace engine
