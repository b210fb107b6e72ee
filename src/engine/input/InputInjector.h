#pragma once
// The entry of input events: tests, the replay player and the window inject
// presses, moves, releases and keys here; each takes effect at the next
// frame's latch, in the order injected.
#include <cstddef>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

class InputInjector {
 public:
  // Finger 0 is the mouse's left button.
  static void Press(Vector2 screen, int finger = 0);
  // Moves a held finger, screen pixels; finger 0 moves the mouse pointer also when not pressed.
  static void Move(Vector2 screen, int finger = 0);
  // Lifts a finger where it is.
  static void Release(int finger = 0);
  // Lifts a finger at `screen`.
  static void Release(Vector2 screen, int finger = 0);
  // Ends a touch without a release: no click, no mouse up.
  static void Cancel(int finger = 0);
  // Mouse buttons 1 (right) and 2 (middle); button 0 is Press/Release.
  static void MouseButtonDown(int button, Vector2 screen);
  // Releases mouse button 1 or 2 (0 is Release).
  static void MouseButtonUp(int button);
  // Presses a key.
  static void KeyDown(KeyCode key);
  // Releases a key.
  static void KeyUp(KeyCode key);

  // The same at world points, through the main camera (an error when there
  // is none).
  static void PressWorld(Vector3 world, int finger = 0);
  // Move at a world point.
  static void MoveWorld(Vector3 world, int finger = 0);
  // Release at a world point.
  static void ReleaseWorld(Vector3 world, int finger = 0);

  // Events injected and not yet latched.
  static size_t pendingCount();
};

}  // namespace engine
