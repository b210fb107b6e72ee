#pragma once
// Pointer and key input, latched once a frame (at the start of the frame):
// every query answers the same all frame long. The mouse's left button is
// touch 0; other touches are fingers 1 and up. Escape is the back key.
//
// Tests and the replay player inject events with InputInjector; injected
// events take effect at the next frame's latch, in the order injected.
#include <string>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode {
  None, Backspace, Tab, Return, Escape, Space, Delete,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  UpArrow, DownArrow, RightArrow, LeftArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Count
};

// "Escape", "A", "Alpha1"...; KeyCode::None when unknown.
KeyCode KeyCodeFromName(const std::string& name);
const char* KeyCodeName(KeyCode k);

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

// Injects input events; each takes effect at the next frame's latch.
class InputInjector {
 public:
  // Finger 0 is the mouse's left button.
  static void Press(Vector2 screen, int finger = 0);
  static void Move(Vector2 screen, int finger = 0);
  static void Release(int finger = 0);
  static void Release(Vector2 screen, int finger = 0);
  static void Cancel(int finger = 0);
  // Mouse buttons 1 (right) and 2 (middle); button 0 is Press/Release.
  static void MouseButtonDown(int button, Vector2 screen);
  static void MouseButtonUp(int button);
  static void KeyDown(KeyCode key);
  static void KeyUp(KeyCode key);

  // The same at world points, through the main camera (an error when there
  // is none).
  static void PressWorld(Vector3 world, int finger = 0);
  static void MoveWorld(Vector3 world, int finger = 0);
  static void ReleaseWorld(Vector3 world, int finger = 0);

  static size_t PendingCount();
};

}  // namespace engine
