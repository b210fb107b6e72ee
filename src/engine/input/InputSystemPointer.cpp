/*
 * Each pointer is carried from a raycast to handler calls. ProcessUIPointer refreshes the
 * pointer's PointerEventData, finds the object under it with RaycastUI, and works through press,
 * release, hover and drag in that order. The data persists between frames in pointerData, which is
 * how a release finds its press and a drag its start. Handlers are found by walking up the
 * parents, then run through Execute, which logs a handler's standard exceptions and goes on.
 */
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputSystemInternal.h"
#include "engine/input/PointerHandlers.h"

// Interface pointer events: the object under each pointer from the
// raycasters, and enter, exit, down, up, click and drag sent to its
// handlers.
namespace engine {

namespace {

// Runs fn on the enabled components of go that implement H, and returns whether there were any,
// even if they threw. Targets are collected first so that a handler can change the component list.
// The Ref is kept beside the interface pointer to tell whether its component is still alive.
template <typename H>
bool Execute(GameObject* go, const char* hook, const std::function<void(H*)>& fn) {
  if (!IsAlive(go) || !go->activeInHierarchy()) return false;
  std::vector<std::pair<Ref<Component>, H*>> targets;
  for (auto& c : go->components())
    if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) targets.emplace_back(c.get(), h);
  for (auto& [ref, h] : targets) {
    if (!ref) continue;
    try {
      fn(h);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Exception in ") + ref->GetType().name + "." + hook + " of '" + ref->GetName() +
                      "': " + e.what());
    }
  }
  return !targets.empty();
}

// Returns the nearest object, starting at go itself, with an enabled H component; null when go is
// null or no parent has one.
template <typename H>
GameObject* GetEventHandler(GameObject* go) {
  for (GameObject* g = IsAlive(go) ? go : nullptr; g; g = g->ParentObject()) {
    for (auto& c : g->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return g;
  }
  return nullptr;
}

// Returns the object that was found, not whether its handler succeeded, so the caller can record
// it as the press object.
template <typename H>
GameObject* ExecuteHierarchy(GameObject* go, const char* hook, const std::function<void(H*)>& fn) {
  GameObject* h = GetEventHandler<H>(go);
  if (h) Execute<H>(h, hook, fn);
  return h;
}

bool IsAncestorOrSelf(GameObject* maybeAncestor, GameObject* go) {
  for (GameObject* g = go; g; g = g->ParentObject())
    if (g == maybeAncestor) return true;
  return false;
}

}  // namespace

GameObject* InputSystem::RaycastUI(Vector2 screen, PointerHit& hit) {
  if (!uiEnabled || m_Raycasters.empty()) return nullptr;
  // A copy is sorted, leaving m_Raycasters in its own order. The stable sort lets raycasters of
  // equal priority keep that order.
  auto rays = m_Raycasters;
  std::stable_sort(rays.begin(), rays.end(),
                   [](PointerRaycaster* a, PointerRaycaster* b) { return a->Priority() > b->Priority(); });
  std::vector<PointerHit> hits;
  for (PointerRaycaster* r : rays) {
    hits.clear();
    if (!r->Raycast(screen, hits)) continue;
    for (auto& h : hits) {
      // Hits without a live object are passed over; if a raycaster has no others, the next one is
      // asked.
      if (!h.gameObject) continue;
      hit = h;
      if (!hit.module) hit.module = r;
      hit.screenPosition = screen;
      return hit.gameObject.get();
    }
  }
  return nullptr;
}

// Moves the hover from e.pointerEnter to newEnter. With A the parent of B and D, and C under B,
// going from C to D sends exit to C and B, then enter to D; A hears nothing, since the pointer is
// still within it.
void InputSystem::HandleEnterExit(PointerEventData& e, GameObject* newEnter) {
  // With no old object or no new one there is no shared parent to spare, so everything still in
  // hovered is exited.
  if (!newEnter || !e.pointerEnter) {
    for (auto& h : e.hovered)
      Execute<IPointerExitHandler>(h.get(), "OnPointerExit", [&](IPointerExitHandler* x) { x->OnPointerExit(e); });
    e.hovered.clear();
    e.pointerEnter = nullptr;
    if (!newEnter) return;
  }
  if (e.pointerEnter.get() == newEnter) return;
  // The nearest object that both the old and the new are under.
  GameObject* common = nullptr;
  for (GameObject* g = e.pointerEnter.get(); g && !common; g = g->ParentObject())
    if (IsAncestorOrSelf(g, newEnter)) common = g;
  for (GameObject* g = e.pointerEnter.get(); g && g != common; g = g->ParentObject()) {
    Execute<IPointerExitHandler>(g, "OnPointerExit", [&](IPointerExitHandler* x) { x->OnPointerExit(e); });
    std::erase_if(e.hovered, [&](const Ref<GameObject>& r) { return r.raw() == g; });
  }
  e.pointerEnter = newEnter;
  for (GameObject* g = newEnter; g && g != common; g = g->ParentObject()) {
    Execute<IPointerEnterHandler>(g, "OnPointerEnter", [&](IPointerEnterHandler* x) { x->OnPointerEnter(e); });
    e.hovered.emplace_back(g);
  }
}

void InputSystem::ProcessUIPointer(const detail::PointerState& p, bool isMouse) {
  // A new pointer has no earlier position. Without this test its first delta would be measured
  // from the default position and look like a large jump.
  bool fresh = !pointerData.count(p.id);
  PointerEventData& e = pointerData[p.id];
  e.pointerId = p.id;
  e.button = 0;
  e.delta = (fresh || p.pressed) ? Vector2{} : p.position - e.position;
  e.position = p.position;
  e.used = false;
  PointerHit hit;
  GameObject* over = RaycastUI(p.position, hit);
  e.pointerCurrentRaycast = hit;
  if (over) m_OverUI.insert(p.id);

  if (p.pressed) {
    e.eligibleForClick = true;
    e.delta = {};
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = p.position;
    e.pointerPressRaycast = hit;
    // Hover is updated before the press, so that an object touched by a finger gets enter before
    // down.
    HandleEnterExit(e, over);
    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(over, "OnPointerDown", [&](IPointerDownHandler* h) { h->OnPointerDown(e); });
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over);
    double now = Time::unscaledTime;
    // Counts presses on the same object less than 0.3 seconds after the previous one: presses at
    // 0, 0.2 and 0.4 count 1, 2, 3, while one at 0.9 starts again at 1.
    if (pressed && pressed == e.lastPress.get() && now - e.clickTime < 0.3) ++e.clickCount;
    else e.clickCount = 1;
    e.clickTime = now;
    e.pointerPress = pressed;
    e.lastPress = pressed;
    e.rawPointerPress = over;
    e.pointerDrag = GetEventHandler<IDragHandler>(over);
    selected = pressed;
  }
  // A tap latched within one frame has both pressed and released set, so it runs the press block
  // above and then this one. The fields are reset only after the up, click and end-drag handlers
  // have read them.
  if (p.released || p.canceled) {
    if (e.pointerPress)
      Execute<IPointerUpHandler>(e.pointerPress.get(), "OnPointerUp", [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
    // An object that takes both the press and the drag is still clicked here if released over
    // itself; only a different drag object clears pointerPress below.
    if (!p.canceled && e.pointerPress && e.pointerPress.get() == clickHandler && e.eligibleForClick)
      Execute<IPointerClickHandler>(clickHandler, "OnPointerClick",
                                    [&](IPointerClickHandler* h) { h->OnPointerClick(e); });
    if (e.pointerDrag && e.dragging)
      Execute<IEndDragHandler>(e.pointerDrag.get(), "OnEndDrag", [&](IEndDragHandler* h) { h->OnEndDrag(e); });
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.dragging = false;
    e.pointerDrag = nullptr;
    // A lifted finger hovers over nothing, while the mouse stays over what is beneath it.
    HandleEnterExit(e, isMouse ? over : nullptr);
    return;
  }
  HandleEnterExit(e, over);
  if (!p.held || !e.pointerDrag || !e.IsPointerMoving()) return;
  if (!e.dragging) {
    float t = static_cast<float>(dragThreshold);
    // Squared lengths avoid a root: with a threshold of 10, a move of 6 by 8 gives 100 >= 100 and
    // starts the drag. The distance is from the press point, so slow movement adds up.
    if (!e.useDragThreshold || (e.pressPosition - e.position).sqrMagnitude() >= t * t) {
      Execute<IBeginDragHandler>(e.pointerDrag.get(), "OnBeginDrag", [&](IBeginDragHandler* h) { h->OnBeginDrag(e); });
      e.dragging = true;
    }
  }
  if (e.dragging) {
    if (e.pointerPress && e.pointerPress != e.pointerDrag) {
      Execute<IPointerUpHandler>(e.pointerPress.get(), "OnPointerUp", [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
      e.eligibleForClick = false;
      e.pointerPress = nullptr;
      e.rawPointerPress = nullptr;
    }
    if (e.pointerDrag) Execute<IDragHandler>(e.pointerDrag.get(), "OnDrag", [&](IDragHandler* h) { h->OnDrag(e); });
  }
}

}  // namespace engine
