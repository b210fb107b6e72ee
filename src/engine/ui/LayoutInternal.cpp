/*
 * Holds the measuring and placing steps that the layout pass and the groups share. GetSizes
 * gathers what a rect asks for on one axis, and the two setters turn a wanted size or position
 * into anchors, size delta and anchored position. Both setters write only on a real change, so a
 * settled layout can run again without touching the transforms.
 */
#include "engine/ui/LayoutInternal.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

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
    // A disabled LayoutElement has no say, so its ignoreLayout does not take the child out.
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
    // These start uninitialized, so each CalcAlongAxis override must write all three.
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
    // Unlike the groups and graphics, which are merged by maximum, the LayoutElement replaces the
    // result and can also lower it.
    if (mn >= 0) s.min = mn;
    if (pf >= 0) s.preferred = pf;
    if (fx >= 0) s.flexible = fx;
  }
  // Keeps preferred at or above min: a minWidth of 100 over a text that prefers 80 gives 100 for
  // both.
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

void SetChildAlongAxis(RectTransform& rt, int axis, float pos, float size) {
  if (size < 0) size = Axis(rt.rect().size(), axis);
  Vector2 amin = rt.anchorMin, amax = rt.anchorMax;
  // Pins both anchors to the left or the top edge, so the size delta on this axis equals the size
  // itself.
  float anchor = axis == 0 ? 0.f : 1.f;
  SetAxis(amin, axis, anchor);
  SetAxis(amax, axis, anchor);
  Vector2 sd = rt.sizeDelta(), ap = rt.anchoredPosition();
  SetAxis(sd, axis, size);
  float p = Axis(rt.pivot, axis);
  // The anchored position locates the pivot, and y points up. For y with pos 10, size 40 and pivot
  // 0.5 it is -10 - 20 = -30.
  SetAxis(ap, axis, axis == 0 ? pos + size * p : -pos - size * (1 - p));
  bool anchorsChanged = amin != rt.anchorMin || amax != rt.anchorMax;
  if (anchorsChanged) {
    rt.anchorMin = amin;
    rt.anchorMax = amax;
  }
  if (!Near(sd.x, rt.sizeDelta().x) || !Near(sd.y, rt.sizeDelta().y)) rt.SetSizeDelta(sd);
  // After an anchor change the same numbers mean another place, so the position is set again even
  // if it looks equal.
  if (anchorsChanged || !Near(ap.x, rt.anchoredPosition().x) || !Near(ap.y, rt.anchoredPosition().y))
    rt.SetAnchoredPosition(ap);
}

void SetSizeWithCurrentAnchors(RectTransform& rt, int axis, float size) {
  Vector2 ps = ParentSize(rt);
  Vector2 sd = rt.sizeDelta();
  // The anchors already span part of the parent, and the size delta adds the rest: stretched
  // across a parent of 400, a size of 300 needs -100.
  SetAxis(sd, axis, size - Axis(ps, axis) * (Axis(rt.anchorMax, axis) - Axis(rt.anchorMin, axis)));
  if (!Near(sd.x, rt.sizeDelta().x) || !Near(sd.y, rt.sizeDelta().y)) rt.SetSizeDelta(sd);
}

}  // namespace layout

}  // namespace engine
