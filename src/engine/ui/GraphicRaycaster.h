#pragma once
// Hit-testing of a canvas for the pointer: the graphics with raycastTarget
// under a screen point, topmost first (higher canvas sorting order first,
// then the later drawn), skipping subtrees whose canvas groups do not block
// raycasts and points clipped away by masks.
#include <vector>

#include "engine/input/PointerRaycaster.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Registered with the event system while enabled; its priority is its
// canvas's sorting order.
class GraphicRaycaster : public UIBehaviour, public PointerRaycaster {
  ENGINE_OBJECT(GraphicRaycaster, UIBehaviour)
 public:
  // Hits in this raycaster's canvas (and the canvases nested in it).
  std::vector<UIHit> RaycastGraphics(Vector2 screen) const;

  bool Raycast(Vector2 screenPosition, std::vector<PointerHit>& hits) override;
  int Priority() const override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<GraphicRaycaster>&) {}
};

}  // namespace engine
