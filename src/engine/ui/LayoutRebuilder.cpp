#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutInternal.h"
#include "engine/ui/SafeAreaFitter.h"

namespace engine {

using detail::Axis;
using detail::Near;
using detail::ParentSize;
using detail::SetAxis;

namespace detail {

std::vector<RectTransform*> LayoutChildren(const RectTransform& rt) {
  std::vector<RectTransform*> out;
  for (Transform* c : rt.children()) {
    auto* crt = dynamic_cast<RectTransform*>(c);
    if (!crt || !crt->gameObject()->activeInHierarchy()) continue;
    auto* le = crt->GetComponent<LayoutElement>();
    if (le && le->enabled() && le->ignoreLayout) continue;
    out.push_back(crt);
  }
  return out;
}

Vector2 ParentSize(const RectTransform& rt) {
  if (auto* p = dynamic_cast<RectTransform*>(rt.parent())) return p->rect().size();
  return {0, 0};
}

}  // namespace detail

namespace layout {

LayoutSizes GetSizes(RectTransform& rt, int axis) {
  LayoutSizes s;
  for (auto* g : rt.GetComponents<LayoutGroup>()) {
    if (!g->enabled()) continue;
    float mn, pf, fx;
    g->CalcAlongAxis(axis, mn, pf, fx);
    s.min = std::max(s.min, mn);
    s.preferred = std::max(s.preferred, pf);
    s.flexible = std::max(s.flexible, fx);
  }
  for (auto* g : rt.GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    float pf = axis == 0 ? g->preferredWidth() : g->preferredHeight();
    if (pf >= 0) s.preferred = std::max(s.preferred, pf);
  }
  if (auto* le = rt.GetComponent<LayoutElement>(); le && le->enabled()) {
    float mn = axis == 0 ? le->minWidth : le->minHeight;
    float pf = axis == 0 ? le->preferredWidth : le->preferredHeight;
    float fx = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
    if (mn >= 0) s.min = mn;
    if (pf >= 0) s.preferred = pf;
    if (fx >= 0) s.flexible = fx;
  }
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

void SetChildAlongAxis(RectTransform& rt, int axis, float pos, float size) {
  if (size < 0) size = Axis(rt.rect().size(), axis);
  Vector2 amin = rt.anchorMin, amax = rt.anchorMax;
  float anchor = axis == 0 ? 0.f : 1.f;
  SetAxis(amin, axis, anchor);
  SetAxis(amax, axis, anchor);
  Vector2 sd = rt.sizeDelta(), ap = rt.anchoredPosition();
  SetAxis(sd, axis, size);
  float p = Axis(rt.pivot, axis);
  SetAxis(ap, axis, axis == 0 ? pos + size * p : -pos - size * (1 - p));
  bool anchorsChanged = amin != rt.anchorMin || amax != rt.anchorMax;
  if (anchorsChanged) {
    rt.anchorMin = amin;
    rt.anchorMax = amax;
  }
  if (!Near(sd.x, rt.sizeDelta().x) || !Near(sd.y, rt.sizeDelta().y)) rt.SetSizeDelta(sd);
  if (anchorsChanged || !Near(ap.x, rt.anchoredPosition().x) || !Near(ap.y, rt.anchoredPosition().y))
    rt.SetAnchoredPosition(ap);
}

void SetSizeWithCurrentAnchors(RectTransform& rt, int axis, float size) {
  Vector2 ps = ParentSize(rt);
  Vector2 sd = rt.sizeDelta();
  SetAxis(sd, axis, size - Axis(ps, axis) * (Axis(rt.anchorMax, axis) - Axis(rt.anchorMin, axis)));
  if (!Near(sd.x, rt.sizeDelta().x) || !Near(sd.y, rt.sizeDelta().y)) rt.SetSizeDelta(sd);
}

}  // namespace layout

namespace {
void ApplyAspect(AspectRatioFitter& f, RectTransform& rt, int axis) {
  using M = AspectRatioFitter::AspectMode;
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
      if (axis != 0) return;
      Vector2 ps = ParentSize(rt);
      Vector2 size = ps;
      bool fit = f.aspectMode == M::FitInParent;
      if ((ps.y * aspect < ps.x) != fit) size.y = ps.x / aspect;
      else size.x = ps.y * aspect;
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
  if (!rt.gameObject()->activeInHierarchy()) return;
  if (axis == 0)
    if (auto* sa = rt.GetComponent<SafeAreaFitter>(); sa && sa->enabled()) sa->Apply();
  if (auto* ar = rt.GetComponent<AspectRatioFitter>(); ar && ar->enabled()) ApplyAspect(*ar, rt, axis);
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
