/*
 * Answers input queries from the shared detail state, without changing it except in ResetState.
 * Button queries check the number before indexing, and touches are built on request from the
 * reported pointers.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputSystemInternal.h"

namespace engine {

using detail::State;
using detail::ValidButton;

bool Input::GetMouseButton(int b) { return ValidButton(b) && State().buttons[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && State().buttonsDown[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && State().buttonsUp[b]; }
Vector3 Input::mousePosition() { return State().mousePosition; }

int Input::touchCount() { return static_cast<int>(detail::Reported().size()); }

Touch Input::GetTouch(int index) {
  auto list = detail::Reported();
  if (index < 0 || index >= static_cast<int>(list.size())) {
    Debug::LogError("Input::GetTouch(" + std::to_string(index) + "): there are " + std::to_string(list.size()) +
                    " touches");
    return {};
  }
  const auto& f = *list[static_cast<size_t>(index)];
  Touch t;
  t.fingerId = f.id;
  t.position = f.position;
  // A finger that went down this frame has no earlier position to compare with, so its delta is
  // zero.
  t.deltaPosition = f.pressed ? Vector2{} : f.position - f.previous;
  // The order matters: a finger pressed and released within one frame reports Ended, not Began.
  t.phase = f.canceled   ? TouchPhase::Canceled
            : f.released ? TouchPhase::Ended
            : f.pressed  ? TouchPhase::Began
            : (t.deltaPosition.sqrMagnitude() > 0 ? TouchPhase::Moved : TouchPhase::Stationary);
  return t;
}

bool Input::GetKey(KeyCode k) { return State().keys.count(k) > 0; }
bool Input::GetKeyDown(KeyCode k) { return State().keysDown.count(k) > 0; }
bool Input::GetKeyUp(KeyCode k) { return State().keysUp.count(k) > 0; }
bool Input::anyKeyDown() {
  auto& s = State();
  return !s.keysDown.empty() || s.buttonsDown[0] || s.buttonsDown[1] || s.buttonsDown[2];
}

// Pending events go too, which is why the InputSystem constructor moves them out first and back
// afterwards; multiTouchEnabled is kept outside this state and survives.
void Input::ResetState() { State() = detail::InputState{}; }

}  // namespace engine
