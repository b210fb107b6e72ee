#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/InputSystemInternal.h"
#include "engine/physics/PhysicsSystem2D.h"

namespace engine {

using detail::State;

InputSystem::InputSystem() {
  // Physics exists before the first collider appears in mid-frame (a press
  // handler creating one), when adding a system would be unsafe.
  if (World* w = World::CurrentOrNull()) w->GetSystem<PhysicsSystem2D>();
  auto pending = std::move(State().pending);
  Input::ResetState();
  State().pending = std::move(pending);
}

InputSystem::~InputSystem() = default;

void InputSystem::BeginFrame() { detail::Latch(); }

void InputSystem::AddRaycaster(PointerRaycaster* r) {
  if (std::find(m_Raycasters.begin(), m_Raycasters.end(), r) == m_Raycasters.end()) m_Raycasters.push_back(r);
}
void InputSystem::RemoveRaycaster(PointerRaycaster* r) { std::erase(m_Raycasters, r); }
bool InputSystem::PointerOverUI(int id) const { return m_OverUI.count(id) > 0; }

void InputSystem::PointerDispatch() {
  m_OverUI.clear();
  auto fingers = detail::Reported();
  bool mouseDown = false;
  for (auto* f : fingers) {
    ProcessUIPointer(*f, f->id == 0);
    mouseDown = mouseDown || f->id == 0;
  }
  if (!mouseDown) {
    // The mouse hovers without a button down.
    detail::PointerState hover;
    hover.id = 0;
    hover.position = State().mousePosition;
    ProcessUIPointer(hover, true);
  }
  ProcessColliders(m_OverUI.count(0) > 0);
}

}  // namespace engine
