#pragma once
// The latched input state that Input, InputInjector and InputSystem share;
// included by the input layer's .cpp files only.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine::detail {

struct InjectedEvent {
  enum Type { Press, Move, Release, Cancel, ButtonDown, ButtonUp, KeyDown, KeyUp } type;
  int finger = 0;  // or mouse button
  Vector2 position;
  bool hasPosition = false;
  KeyCode key = KeyCode::None;
};

struct PointerState {
  int id = 0;
  Vector2 position, previous;
  bool held = false, pressed = false, released = false, canceled = false;
  int64_t order = 0;  // when it went down
};

struct InputState {
  std::vector<InjectedEvent> pending;
  std::map<int, PointerState> fingers;  // down, or released this frame
  Vector2 mousePosition;
  bool buttons[3] = {}, buttonsDown[3] = {}, buttonsUp[3] = {};
  std::set<KeyCode> keys, keysDown, keysUp;
  int64_t nextOrder = 0;
};

// Mouse buttons 0 (left), 1 (right) and 2 (middle).
inline bool ValidButton(int b) { return b >= 0 && b < 3; }

// The one state of the process (a new world resets it).
InputState& State();
// Applies the pending events: the start of a frame.
void Latch();
// Fingers as reported: by the time they went down; only the first one
// unless multi-touch is on.
std::vector<const PointerState*> Reported();

}  // namespace engine::detail
