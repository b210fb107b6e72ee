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
  // Held this frame: 0 left (touch 0), 1 right, 2 middle; false for other buttons.
  static bool GetMouseButton(int button);
  // Went down in this frame's latch.
  static bool GetMouseButtonDown(int button);
  // Went up in this frame's latch.
  static bool GetMouseButtonUp(int button);
  // Last known pointer 0 position, screen pixels from the bottom-left (z 0).
  static Vector3 mousePosition();

  // Touches down this frame, those that ended this frame included.
  static int touchCount();
  // The touch at `index` (0..touchCount()-1, by the time it went down); an error and an empty touch outside.
  static Touch GetTouch(int index);
  // Off: only the first finger down is reported.
  static inline bool multiTouchEnabled = true;

  // Held this frame.
  static bool GetKey(KeyCode key);
  // Went down in this frame's latch.
  static bool GetKeyDown(KeyCode key);
  // Went up in this frame's latch.
  static bool GetKeyUp(KeyCode key);
  // A key or mouse button went down in this frame's latch.
  static bool anyKeyDown();

  // Clears every pointer, key and injected event (a new world does it).
  static void ResetState();
};

}  // namespace engine
