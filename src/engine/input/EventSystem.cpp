/*
 * Static access to the current world's InputSystem, where the state lives. Setters and
 * RegisterRaycaster use Get, which makes the system if needed; queries and UnregisterRaycaster use
 * Find, so they never create one and fall back to a default.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>

#include "engine/input/InputSystem.h"

namespace engine {

void EventSystem::RegisterRaycaster(PointerRaycaster* r) { InputSystem::Get().AddRaycaster(r); }
void EventSystem::UnregisterRaycaster(PointerRaycaster* r) {
  if (auto* s = InputSystem::Find()) s->RemoveRaycaster(r);
}
bool EventSystem::IsPointerOverGameObject(int id) {
  auto* s = InputSystem::Find();
  return s && s->PointerOverUI(id < 0 ? 0 : id);
}
GameObject* EventSystem::currentSelectedGameObject() {
  auto* s = InputSystem::Find();
  return s ? s->selected.get() : nullptr;
}
void EventSystem::SetSelectedGameObject(GameObject* go) { InputSystem::Get().selected = go; }
bool EventSystem::enabled() {
  auto* s = InputSystem::Find();
  // The fallbacks here and in pixelDragThreshold equal a new InputSystem's initial values.
  return !s || s->uiEnabled;
}
void EventSystem::SetEnabled(bool on) { InputSystem::Get().uiEnabled = on; }
int EventSystem::pixelDragThreshold() {
  auto* s = InputSystem::Find();
  return s ? s->dragThreshold : 10;
}
void EventSystem::SetPixelDragThreshold(int px) { InputSystem::Get().dragThreshold = std::max(0, px); }
const PointerEventData* EventSystem::GetPointerData(int id) {
  auto* s = InputSystem::Find();
  if (!s) return nullptr;
  auto it = s->pointerData.find(id);
  // Points into the map itself, so it is valid only while that entry exists.
  return it == s->pointerData.end() ? nullptr : &it->second;
}

}  // namespace engine
