/*
 * Walks a rect tree twice, first for widths and then for heights, so that heights can follow from
 * final widths. At each active rect the fitters settle its own size before its groups place the
 * children, and only then does the walk go down, so that nested groups work from the rect their
 * parent gave them.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutInternal.h"
#include "engine/ui/SafeAreaFitter.h"

namespace engine {

using detail::Near;
using detail::ParentSize;

namespace {
void ApplyAspect(AspectRatioFitter& f, RectTransform& rt, int axis) {
  using M = AspectRatioFitter::AspectMode;
  // A zero or negative ratio counts as 1, which also keeps the divisions below defined.
  float aspect = f.aspectRatio > 0 ? f.aspectRatio : 1;
  switch (f.aspectMode) {
    case M::None:
      return;
    case M::WidthControlsHeight:
      if (axis == 1) layout::SetSizeWithCurrentAnchors(rt, 1, rt.rect().width / aspect);
      return;
    case M::HeightControlsWidth:
      if (axis == 0) layout::SetSizeWithCurrentAnchors(rt, 0, rt.rect().height * aspect);
      return;
    case M::FitInParent:
    case M::EnvelopeParent: {
      // Both axes are set at once in the width pass, so the height pass has nothing to do.
      if (axis != 0) return;
      Vector2 ps = ParentSize(rt);
      Vector2 size = ps;
      bool fit = f.aspectMode == M::FitInParent;
      // For a 400 x 200 parent and aspect 1, fitting takes the height and gives 200 x 200, while
      // enveloping takes the width and gives 400 x 400.
      if ((ps.y * aspect < ps.x) != fit) size.y = ps.x / aspect;
      else size.x = ps.y * aspect;
      // With the anchors stretched over the parent, the delta is the difference to its size:
      // (-200, 0) for the fitted case above.
      Vector2 sd = size - ps;
      if (rt.anchorMin == Vector2{0, 0} && rt.anchorMax == Vector2{1, 1} && Near(rt.sizeDelta().x, sd.x) &&
          Near(rt.sizeDelta().y, sd.y) && rt.anchoredPosition() == Vector2{})
        return;
      rt.anchorMin = {0, 0};
      rt.anchorMax = {1, 1};
      rt.SetSizeDelta(sd);
      rt.SetAnchoredPosition({0, 0});
      return;
    }
  }
}

void Pass(RectTransform& rt, int axis) {
  // An inactive rect ends the walk here, so its whole subtree keeps its old layout.
  if (!rt.gameObject()->activeInHierarchy()) return;
  if (axis == 0)
    if (auto* sa = rt.GetComponent<SafeAreaFitter>(); sa && sa->enabled()) sa->Apply();
  if (auto* ar = rt.GetComponent<AspectRatioFitter>(); ar && ar->enabled()) ApplyAspect(*ar, rt, axis);
  // Runs after the aspect fitter, so on an axis where both set a size, this one wins.
  if (auto* cf = rt.GetComponent<ContentSizeFitter>(); cf && cf->enabled()) {
    auto mode = axis == 0 ? cf->horizontalFit : cf->verticalFit;
    if (mode != ContentSizeFitter::FitMode::Unconstrained) {
      LayoutSizes s = layout::GetSizes(rt, axis);
      layout::SetSizeWithCurrentAnchors(rt, axis, mode == ContentSizeFitter::FitMode::MinSize ? s.min : s.preferred);
    }
  }
  for (auto* g : rt.GetComponents<LayoutGroup>())
    if (g->enabled()) g->SetAlongAxis(axis);
  for (Transform* c : rt.children())
    if (auto* crt = dynamic_cast<RectTransform*>(c)) Pass(*crt, axis);
}
}  // namespace

void LayoutRebuilder::RebuildTree(RectTransform& rect) {
  Pass(rect, 0);
  Pass(rect, 1);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) { RebuildTree(rect); }

}  // namespace engine
