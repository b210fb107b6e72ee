#pragma once
// Pointer and key input, latched once a frame (at the start of the frame):
// every query answers the same all frame long. The mouse's left button is
// touch 0; other touches are fingers 1 and up. Escape is the back key.
//
// Events come from InputInjector (tests, the replay player, the window);
// they take effect at the next frame's latch, in the order injected.
#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

class Input {
 public:
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();

  // Touches down this frame, those that ended this frame included.
  static int touchCount();
  static Touch GetTouch(int index);
  // Off: only the first finger down is reported.
  static inline bool multiTouchEnabled = true;

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKeyDown();

  // Clears every pointer, key and injected event (a new world does it).
  static void ResetState();
};

}  // namespace engine
