/*
 * Bridges a canvas to pointer input: while enabled it is registered with the event system, and a
 * raycast turns the interface system's hits into pointer hits.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/Serialize.h"
#include "engine/input/EventSystem.h"

namespace engine {

std::vector<UIHit> GraphicRaycaster::RaycastGraphics(Vector2 screen) const {
  auto* canvas = GetComponent<Canvas>();
  // Without a canvas beside it, or while inactive, it reports no hit.
  if (!canvas || !isActiveAndEnabled()) return {};
  return UI().Raycast(screen, canvas->rootCanvas());
}

bool GraphicRaycaster::Raycast(Vector2 screen, std::vector<PointerHit>& hits) {
  auto found = RaycastGraphics(screen);
  for (auto& h : found) {
    PointerHit p;
    p.gameObject = h.gameObject;
    p.module = this;
    p.sortingOrder = h.sortingOrder;
    p.depth = h.depth;
    p.screenPosition = screen;
    p.worldPosition = Vector3(screen.x, screen.y, 0);
    // Hits are appended, so entries already in the list stay; the result tells whether this
    // raycaster added one.
    hits.push_back(p);
  }
  return !found.empty();
}

int GraphicRaycaster::Priority() const {
  auto* canvas = GetComponent<Canvas>();
  return canvas ? canvas->effectiveSortingOrder() : 0;
}

void GraphicRaycaster::OnEnable() { EventSystem::RegisterRaycaster(this); }
void GraphicRaycaster::OnDisable() { EventSystem::UnregisterRaycaster(this); }

ENGINE_REGISTER(GraphicRaycaster)

}  // namespace engine
