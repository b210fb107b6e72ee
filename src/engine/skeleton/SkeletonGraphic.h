#pragma once
// A skeleton on the interface: a canvas graphic (see SkeletonHost.h).
#include "engine/skeleton/SkeletonHost.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Interface skeleton: a canvas graphic, drawn by the interface system in
// hierarchy order with the canvas-group alpha and mask clips. The box fills
// its RectTransform's rect; `color` (with selectable tints) tints it and its
// alpha multiplies the skeleton's. It takes raycasts like any graphic while
// raycastTarget is set.
class SkeletonGraphic : public Graphic, public SkeletonHost {
  ENGINE_OBJECT(SkeletonGraphic, Graphic)
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDraw(RenderContext& ctx, const UIDrawState& st) override;

  static void Reflect(TypeBuilder<SkeletonGraphic>& t);

 protected:
  std::string OwnerName() const override { return GetName(); }
};

}  // namespace engine
