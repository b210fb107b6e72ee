/*
 * Queued input events become one frame's state here. Latch drops the fingers that ended last
 * frame, clears the one-frame edges, then replays the pending queue in arrival order into the
 * single shared InputState. Reported lists that state's fingers as pointers into the map, so a
 * list must not be kept across the next Latch.
 */
#include "engine/input/InputSystemInternal.h"

#include <algorithm>

#include "engine/input/Input.h"

// The latched state: pending events applied once a frame.
namespace engine {

namespace detail {
InputState& State() {
  static InputState s;
  return s;
}

void Latch() {
  auto& s = State();
  // Ended fingers are erased only now, one Latch after they ended, so that released and canceled
  // stay readable for a whole frame.
  for (auto it = s.fingers.begin(); it != s.fingers.end();) {
    if (it->second.released || it->second.canceled) it = s.fingers.erase(it);
    else ++it;
  }
  for (auto& [id, f] : s.fingers) {
    f.previous = f.position;
    f.pressed = false;
  }
  for (int i = 0; i < 3; ++i) s.buttonsDown[i] = s.buttonsUp[i] = false;
  s.keysDown.clear();
  s.keysUp.clear();
  auto events = std::move(s.pending);
  // A moved-from vector has unspecified contents, so it is cleared explicitly.
  s.pending.clear();
  for (auto& e : events) {
    switch (e.type) {
      case InjectedEvent::Press: {
        PointerState& f = s.fingers[e.finger];
        // Pressing a finger that is already held only moves it: it keeps its order and gets no
        // second pressed edge.
        if (f.held) {
          f.position = e.position;
        } else {
          f = PointerState{e.finger, e.position, e.position, true, true, false, false, s.nextOrder++};
        }
        if (e.finger == 0) {
          s.buttons[0] = s.buttonsDown[0] = true;
          s.mousePosition = e.position;
        }
        break;
      }
      case InjectedEvent::Move: {
        if (e.finger == 0) s.mousePosition = e.position;
        auto it = s.fingers.find(e.finger);
        if (it != s.fingers.end() && it->second.held) it->second.position = e.position;
        break;
      }
      case InjectedEvent::Release:
      case InjectedEvent::Cancel: {
        if (e.hasPosition && e.finger == 0) s.mousePosition = e.position;
        auto it = s.fingers.find(e.finger);
        if (it == s.fingers.end() || !it->second.held) break;
        if (e.hasPosition) it->second.position = e.position;
        it->second.held = false;
        (e.type == InjectedEvent::Release ? it->second.released : it->second.canceled) = true;
        if (e.finger == 0) {
          s.buttons[0] = false;
          s.buttonsUp[0] = true;
        }
        break;
      }
      case InjectedEvent::ButtonDown:
        // Edges are raised only on a real change. Down and up in one batch leave both edges set
        // and the button itself false, so a quick click is still seen.
        if (!s.buttons[e.finger]) s.buttonsDown[e.finger] = true;
        s.buttons[e.finger] = true;
        s.mousePosition = e.position;
        break;
      case InjectedEvent::ButtonUp:
        if (s.buttons[e.finger]) s.buttonsUp[e.finger] = true;
        s.buttons[e.finger] = false;
        break;
      case InjectedEvent::KeyDown:
        if (!s.keys.count(e.key)) s.keysDown.insert(e.key);
        s.keys.insert(e.key);
        break;
      case InjectedEvent::KeyUp:
        // erase returns the number removed, so releasing a key that was not down raises no edge.
        if (s.keys.erase(e.key)) s.keysUp.insert(e.key);
        break;
    }
  }
}

std::vector<const PointerState*> Reported() {
  std::vector<const PointerState*> out;
  for (auto& [id, f] : State().fingers) out.push_back(&f);
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->order < b->order; });
  if (!Input::multiTouchEnabled && out.size() > 1) out.resize(1);
  return out;
}
}  // namespace detail

}  // namespace engine
