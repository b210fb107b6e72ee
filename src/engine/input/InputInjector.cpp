/*
 * Turns calls into InjectedEvent records and appends them to one shared queue, which keeps their
 * order across fingers, buttons and keys. World-point variants first convert to screen pixels,
 * then take the same path.
 */
#include "engine/input/InputInjector.h"

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputSystemInternal.h"

namespace engine {

using detail::InjectedEvent;
using detail::State;

using detail::ValidButton;

namespace {
// Mid-frame the system is not created, since adding one then is unsafe. The event is queued in
// either case, even without a world, and a new InputSystem keeps what is already pending.
void Push(InjectedEvent e) {
  // The system that latches must exist by the next frame.
  if (World* w = World::CurrentOrNull(); w && !w->InFrame()) w->GetSystem<InputSystem>();
  State().pending.push_back(e);
}

bool ToScreen(Vector3 world, Vector2& out, const char* what) {
  Camera* cam = Camera::main();
  if (!cam) {
    Debug::LogError(std::string("InputInjector::") + what + ": there is no main camera; the event is dropped");
    return false;
  }
  // The conversion happens at injection, so a camera that moves before the latch does not shift
  // the event.
  Vector3 s = cam->WorldToScreenPoint(world);
  out = {s.x, s.y};
  return true;
}
}  // namespace

void InputInjector::Press(Vector2 p, int finger) { Push({InjectedEvent::Press, finger, p, true}); }
void InputInjector::Move(Vector2 p, int finger) { Push({InjectedEvent::Move, finger, p, true}); }
// The final false marks the position as absent, so the empty vector is not meant as the point
// (0,0).
void InputInjector::Release(int finger) { Push({InjectedEvent::Release, finger, {}, false}); }
void InputInjector::Release(Vector2 p, int finger) { Push({InjectedEvent::Release, finger, p, true}); }
void InputInjector::Cancel(int finger) { Push({InjectedEvent::Cancel, finger, {}, false}); }
void InputInjector::MouseButtonDown(int button, Vector2 p) {
  // The left button is finger 0, so it shares the touch path and must be handled before the
  // general check.
  if (button == 0) return Press(p, 0);
  if (!ValidButton(button)) return Debug::LogError("InputInjector::MouseButtonDown: no mouse button " + std::to_string(button));
  // For button events the finger slot carries the button number.
  Push({InjectedEvent::ButtonDown, button, p, true});
}
void InputInjector::MouseButtonUp(int button) {
  if (button == 0) return Release(0);
  if (!ValidButton(button)) return Debug::LogError("InputInjector::MouseButtonUp: no mouse button " + std::to_string(button));
  Push({InjectedEvent::ButtonUp, button, {}, false});
}
void InputInjector::KeyDown(KeyCode k) { Push({InjectedEvent::KeyDown, 0, {}, false, k}); }
void InputInjector::KeyUp(KeyCode k) { Push({InjectedEvent::KeyUp, 0, {}, false, k}); }
void InputInjector::PressWorld(Vector3 w, int finger) {
  Vector2 s;
  // When there is no main camera, ToScreen has logged the error and nothing is queued.
  if (ToScreen(w, s, "PressWorld")) Press(s, finger);
}
void InputInjector::MoveWorld(Vector3 w, int finger) {
  Vector2 s;
  if (ToScreen(w, s, "MoveWorld")) Move(s, finger);
}
void InputInjector::ReleaseWorld(Vector3 w, int finger) {
  Vector2 s;
  if (ToScreen(w, s, "ReleaseWorld")) Release(s, finger);
}
size_t InputInjector::pendingCount() { return State().pending.size(); }

}  // namespace engine
