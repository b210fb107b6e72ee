#pragma once
// A button: a click (or Press) runs its onClick event list.
#include "engine/core/Events.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  ENGINE_OBJECT(Button, Selectable)
 public:
  EventList onClick;

  // Clicks the button as a pointer would (nothing when not interactable).
  void Press();
  void OnPointerClick(PointerEventData& e) override;

  static void Reflect(TypeBuilder<Button>& t);
};

}  // namespace engine
