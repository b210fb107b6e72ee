/*
 * Keeps a switch's value, its check mark and its group in step. Value changes made through clicks
 * and the two setters pass through Set(), which applies the group's rule, tells the group, updates
 * the mark and then runs the listeners. The group knows the toggle only while it is enabled:
 * OnEnable() registers it and OnDisable() removes it.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Serialize.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* g) {
  // Leaves the group that really holds the toggle; the public field `group` may have been changed
  // directly since registration.
  if (m_RegisteredGroup) m_RegisteredGroup->UnregisterToggle(this);
  group = g;
  m_RegisteredGroup = nullptr;
  if (g && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    m_RegisteredGroup = g;
    if (isOn) g->NotifyToggleOn(this);
  }
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (group) {
    group->RegisterToggle(this);
    m_RegisteredGroup = group;
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (m_RegisteredGroup) m_RegisteredGroup->UnregisterToggle(this);
  m_RegisteredGroup = nullptr;
  Selectable::OnDisable();
}

void Toggle::Set(bool on, bool notify) {
  if (isOn == on) return;
  // In a group that needs one toggle on, the last one on stays on.
  if (!on && group && !group->allowSwitchOff && m_RegisteredGroup && group->ActiveToggles().size() <= 1 && isOn &&
      IsActive())
    return;
  // Must precede the group call: when B turns on while A is on, ActiveToggles() counts two, so A
  // passes the last-one check and can go off.
  isOn = on;
  if (on && m_RegisteredGroup) m_RegisteredGroup->NotifyToggleOn(this, notify);
  ShowGraphic();
  if (notify) {
    onValueChanged.Invoke(isOn);
    onValueChangedCalls.Invoke(MethodArg(isOn));
  }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::ShowGraphic() {
  if (graphic) graphic->SetCrossFadeAlpha(isOn ? 1.f : 0.f);
}

void Toggle::Update() {
  Selectable::Update();
  ShowGraphic();  // isOn may have been written directly
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsActive() || !IsInteractable()) return;
  SetIsOn(!isOn);
}

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
  t.Field("isOn", &Toggle::isOn)
      .Field("graphic", &Toggle::graphic)
      .Field("group", &Toggle::group)
      .Field("onValueChanged", &Toggle::onValueChangedCalls)
      .Method("SetIsOn", &Toggle::SetIsOn);
}

ENGINE_REGISTER(Toggle)

}  // namespace engine
