#pragma once
// An on/off switch: a click flips it; its check mark graphic shows while
// on; in a group, turning one on turns the others off.
#include "engine/core/Delegate.h"
#include "engine/core/Events.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
  ENGINE_OBJECT(Toggle, Selectable)
 public:
  bool isOn = true;
  // The check mark, shown while on.
  Ref<Graphic> graphic;
  Ref<ToggleGroup> group;
  // Code listeners get the new value; the template-bound calls run after.
  Delegate<bool> onValueChanged;
  EventList onValueChangedCalls;

  // Sets the value; listeners run when it changed.
  void SetIsOn(bool on);
  // Sets the value without running the listeners.
  void SetIsOnWithoutNotify(bool on);
  // Moves the toggle to group `g` (null: none); when it is enabled and on, the group's others turn off.
  void SetGroup(ToggleGroup* g);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerClick(PointerEventData& e) override;

  static void Reflect(TypeBuilder<Toggle>& t);

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();
  Ref<ToggleGroup> m_RegisteredGroup;
};

}  // namespace engine
