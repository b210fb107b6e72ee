#pragma once
// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
#include <vector>

#include "engine/ui/UIBehaviour.h"

namespace engine {

class Toggle;

class ToggleGroup : public UIBehaviour {
  ENGINE_OBJECT(ToggleGroup, UIBehaviour)
 public:
  bool allowSwitchOff = false;

  // Adds a toggle (once); toggles do it when enabled.
  void RegisterToggle(Toggle* t);
  // Removes a toggle; toggles do it when disabled.
  void UnregisterToggle(Toggle* t);
  // Turns every other toggle of the group off.
  void NotifyToggleOn(Toggle* t, bool sendCallback = true);
  // Whether any toggle of the group is on.
  bool AnyTogglesOn() const;
  // The toggles that are on, in registration order.
  std::vector<Toggle*> ActiveToggles() const;
  // Turns every toggle off, even when the group does not allow switching off.
  void SetAllTogglesOff(bool sendCallback = true);

  static void Reflect(TypeBuilder<ToggleGroup>& t);

 private:
  std::vector<Ref<Toggle>> m_Toggles;
};

}  // namespace engine
