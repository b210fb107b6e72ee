/*
 * Holds the enabled toggles of a group and switches the others off when one turns on.
 * Toggle::Set() calls NotifyToggleOn(), which calls Set(false) on the others; that path does not
 * notify the group again, so the exchange ends there.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* t) {
  for (auto& r : m_Toggles)
    if (r.get() == t) return;
  m_Toggles.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  std::erase_if(m_Toggles, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
  // A copy, because listeners run by Set() may enable or disable toggles and so change m_Toggles
  // during the loop.
  auto toggles = m_Toggles;
  for (auto& r : toggles)
    if (r && r.get() != on && r->isOn) r->Set(false, sendCallback);
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(m_Toggles.begin(), m_Toggles.end(), [](const Ref<Toggle>& r) { return r && r->isOn; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : m_Toggles)
    if (r && r->isOn) out.push_back(r.get());
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool old = allowSwitchOff;
  // Lifts the last-one-on rule that Toggle::Set() checks.
  allowSwitchOff = true;
  auto toggles = m_Toggles;
  for (auto& r : toggles)
    if (r) r->Set(false, sendCallback);
  allowSwitchOff = old;
}

void ToggleGroup::Reflect(TypeBuilder<ToggleGroup>& t) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

ENGINE_REGISTER(ToggleGroup)

}  // namespace engine
