/*
 * Sizes and places a tree of rects in two passes, horizontal and then vertical. For one axis, Pass
 * lets the fitters on a rect settle its own size, has its layout groups place the children and
 * then descends, so parents are settled before their children. Wishes travel the other way:
 * GetSizes asks a rect's groups, graphics and layout element how much room they want, and groups
 * ask the same of the children they control. Placement goes through the layout functions, which
 * compare before they write, so a settled tree causes few writes.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Screen.h"
#include "engine/core/Serialize.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int axis, float f) { (axis == 0 ? v.x : v.y) = f; }
bool Near(float a, float b) { return std::fabs(a - b) < 1e-4f; }

// Active children with a rect that take part in their parent's layout.
std::vector<RectTransform*> LayoutChildren(const RectTransform& rt) {
  std::vector<RectTransform*> out;
  for (Transform* c : rt.children()) {
    auto* crt = dynamic_cast<RectTransform*>(c);
    // Plain transforms fail the cast and inactive children are left out, so neither takes room in
    // a group.
    if (!crt || !crt->gameObject()->activeInHierarchy()) continue;
    auto* le = crt->GetComponent<LayoutElement>();
    if (le && le->enabled() && le->ignoreLayout) continue;
    out.push_back(crt);
  }
  return out;
}

Vector2 ParentSize(const RectTransform& rt) {
  if (auto* p = dynamic_cast<RectTransform*>(rt.parent())) return p->rect().size();
  // Without a rect as parent the anchors span nothing, so sizes equal size deltas.
  return {0, 0};
}
}  // namespace

namespace layout {

// Collects what a rect asks for on one axis. Enabled groups and graphics raise the sizes to the
// largest request; an enabled LayoutElement then overrides them. Measuring a row or column
// measures its controlled children through here again, so the call can descend the tree.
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
    // Values of zero or more replace the collected size even when smaller: a group's minimum of 50
    // with an element's minWidth of 20 gives 20. Negative ones leave it alone.
    if (mn >= 0) s.min = mn;
    if (pf >= 0) s.preferred = pf;
    if (fx >= 0) s.flexible = fx;
  }
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

// Places a child at a distance from the parent's left edge (axis 0) or top edge (axis 1). Both
// anchors are pinned to that edge, so the child's size no longer stretches with the parent's.
void SetChildAlongAxis(RectTransform& rt, int axis, float pos, float size) {
  // A negative size keeps the present one, for children whose size the group does not control.
  if (size < 0) size = Axis(rt.rect().size(), axis);
  Vector2 amin = rt.anchorMin, amax = rt.anchorMax;
  float anchor = axis == 0 ? 0.f : 1.f;
  SetAxis(amin, axis, anchor);
  SetAxis(amax, axis, anchor);
  Vector2 sd = rt.sizeDelta(), ap = rt.anchoredPosition();
  SetAxis(sd, axis, size);
  float p = Axis(rt.pivot, axis);
  // The anchored position refers to the pivot, and y grows upward while pos grows downward: pos
  // 10, size 30 and pivot 0.5 give 25 on x and -25 on y.
  SetAxis(ap, axis, axis == 0 ? pos + size * p : -pos - size * (1 - p));
  bool anchorsChanged = amin != rt.anchorMin || amax != rt.anchorMax;
  if (anchorsChanged) {
    rt.anchorMin = amin;
    rt.anchorMax = amax;
  }
  if (!Near(sd.x, rt.sizeDelta().x) || !Near(sd.y, rt.sizeDelta().y)) rt.SetSizeDelta(sd);
  // New anchors change what the position is measured from, so it is set again even when its
  // numbers match.
  if (anchorsChanged || !Near(ap.x, rt.anchoredPosition().x) || !Near(ap.y, rt.anchoredPosition().y))
    rt.SetAnchoredPosition(ap);
}

void SetSizeWithCurrentAnchors(RectTransform& rt, int axis, float size) {
  Vector2 ps = ParentSize(rt);
  Vector2 sd = rt.sizeDelta();
  // The size delta is what the size has beyond the anchored part of the parent: 300 wanted in a
  // parent of 400 with anchors 0.25 and 0.75 gives 300 - 200 = 100.
  SetAxis(sd, axis, size - Axis(ps, axis) * (Axis(rt.anchorMax, axis) - Axis(rt.anchorMin, axis)));
  if (!Near(sd.x, rt.sizeDelta().x) || !Near(sd.y, rt.sizeDelta().y)) rt.SetSizeDelta(sd);
}

}  // namespace layout

// ---------------------------------------------------------------- groups

float LayoutGroup::AlignmentOnAxis(int axis) const {
  // Reads the alignment as a cell of a 3 by 3 grid numbered row by row: 5 gives 1 on x (right) and
  // 0.5 on y (middle).
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  float available = Axis(rectTransform()->rect().size(), axis);
  // The space left over is split by the alignment: width 200 with 10 padding on both sides and 100
  // required leaves 80, so centring starts at 10 + 40 = 50. A negative surplus moves the start
  // back, and centred content overflows on both sides.
  float surplus = available - (requiredWithoutPadding + pad);
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

namespace {
void ChildSizes(RectTransform& child, int axis, bool control, bool expand, float& mn, float& pf, float& fx) {
  if (!control) {
    mn = pf = Axis(child.rect().size(), axis);
    fx = 0;
  } else {
    LayoutSizes s = layout::GetSizes(child, axis);
    mn = s.min;
    pf = s.preferred;
    fx = s.flexible;
  }
  // Applies to uncontrolled children too: they get a larger slot, not a larger size.
  if (expand) fx = std::max(fx, 1.f);
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, float& totalMin, float& totalPreferred,
                                                    float& totalFlexible) {
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  // Tells the cross axis from the main one: a column gives true on axis 0 and false on axis 1.
  bool alongOther = isVertical() != (axis == 1);
  totalMin = totalPreferred = pad;
  totalFlexible = 0;
  auto children = LayoutChildren(*rectTransform());
  for (auto* c : children) {
    float mn, pf, fx;
    ChildSizes(*c, axis, control, expand, mn, pf, fx);
    if (alongOther) {
      totalMin = std::max(mn + pad, totalMin);
      totalPreferred = std::max(pf + pad, totalPreferred);
      totalFlexible = std::max(fx, totalFlexible);
    } else {
      totalMin += mn + spacing;
      totalPreferred += pf + spacing;
      totalFlexible += fx;
    }
  }
  if (!alongOther && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
}

// Places the children on one axis. Across the main axis they are handled independently. Along it
// they share the group's size: below the preferred total they shrink toward their minimums, above
// it the surplus goes to flexible children, or to alignment when none is flexible.
void HorizontalOrVerticalLayoutGroup::SetAlongAxis(int axis) {
  RectTransform* self = rectTransform();
  float size = Axis(self->rect().size(), axis);
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float align = AlignmentOnAxis(axis);
  bool alongOther = isVertical() != (axis == 1);
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  auto children = LayoutChildren(*self);
  if (alongOther) {
    float inner = size - pad;
    for (auto* c : children) {
      float mn, pf, fx;
      ChildSizes(*c, axis, control, expand, mn, pf, fx);
      float required = Mathf::Clamp(inner, mn, fx > 0 ? size : pf);
      float start = StartOffset(axis, required);
      if (control) {
        layout::SetChildAlongAxis(*c, axis, start, required);
      } else {
        float offset = (required - Axis(c->rect().size(), axis)) * align;
        layout::SetChildAlongAxis(*c, axis, start + offset);
      }
    }
    return;
  }
  float totalMin, totalPreferred, totalFlexible;
  CalcAlongAxis(axis, totalMin, totalPreferred, totalFlexible);
  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float flexMultiplier = 0;
  float surplus = size - totalPreferred;
  // A surplus of 300 over a total flexible of 3 adds 100 to a child with 1 and 200 to a child with
  // 2.
  if (surplus > 0) {
    if (totalFlexible == 0) pos = StartOffset(axis, totalPreferred - pad);
    else flexMultiplier = surplus / totalFlexible;
  }
  float minMaxLerp = 0;
  // How far to go from minimum to preferred: totals 120 and 220 in a size of 145 give 0.25. Below
  // the minimum total it is 0, so children keep their minimums and run past the end.
  if (totalMin != totalPreferred) minMaxLerp = Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
  for (auto* c : children) {
    float mn, pf, fx;
    ChildSizes(*c, axis, control, expand, mn, pf, fx);
    float childSize = Mathf::Lerp(mn, pf, minMaxLerp) + fx * flexMultiplier;
    if (control) {
      layout::SetChildAlongAxis(*c, axis, pos, childSize);
    } else {
      float offset = (childSize - Axis(c->rect().size(), axis)) * align;
      layout::SetChildAlongAxis(*c, axis, pos + offset);
    }
    pos += childSize + spacing;
  }
}

namespace {
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
}

// Width follows from child count and constraint alone, while a flexible grid's height also reads
// the rect's width, which must be set by then. The flexible result stays 0, so a grid claims no
// surplus by itself.
void GridLayoutGroup::CalcAlongAxis(int axis, float& mn, float& pf, float& fx) {
  int n = static_cast<int>(LayoutChildren(*rectTransform()).size());
  int count = std::max(1, constraintCount);
  fx = 0;
  if (axis == 0) {
    int minCols, prefCols;
    if (constraint == Constraint::FixedColumnCount) {
      minCols = prefCols = count;
    } else if (constraint == Constraint::FixedRowCount) {
      minCols = prefCols = CeilDiv(n, count);
    } else {
      minCols = 1;
      prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float pad = static_cast<float>(padding.horizontal());
    mn = pad + (cellSize.x + spacing.x) * minCols - spacing.x;
    pf = pad + (cellSize.x + spacing.x) * prefCols - spacing.x;
    return;
  }
  int rows;
  if (constraint == Constraint::FixedColumnCount) {
    rows = CeilDiv(n, count);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = count;
  } else {
    float width = rectTransform()->rect().width;
    int cols = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                       (cellSize.x + spacing.x))));
    rows = CeilDiv(n, cols);
  }
  mn = pf = static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * rows - spacing.y;
}

void GridLayoutGroup::SetAlongAxis(int axis) {
  // Cells are placed once both axes are known: in the vertical pass.
  if (axis == 0) return;
  auto children = LayoutChildren(*rectTransform());
  int n = static_cast<int>(children.size());
  if (n == 0) return;
  Vector2 size = rectTransform()->rect().size();
  int count = std::max(1, constraintCount);
  int cols, rows;
  auto fit = [](float avail, int pad, float cell, float gap) {
    if (cell + gap <= 0) return 1 << 20;
    return std::max(1, static_cast<int>(std::floor((avail - pad + gap + 0.001f) / (cell + gap))));
  };
  if (constraint == Constraint::FixedColumnCount) {
    cols = count;
    rows = CeilDiv(n, cols);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = count;
    cols = CeilDiv(n, rows);
  } else {
    cols = fit(size.x, padding.horizontal(), cellSize.x, spacing.x);
    rows = fit(size.y, padding.vertical(), cellSize.y, spacing.y);
  }
  // Wrapping uses the full column count, while the aligned block uses the occupied columns: 3
  // children with a fixed count of 5 wrap at 5 and are aligned as 3 columns.
  int perRow = cols;
  int actualCols = std::clamp(cols, 1, n);
  int actualRows = std::clamp(rows, 1, CeilDiv(n, perRow));
  Vector2 required{actualCols * cellSize.x + (actualCols - 1) * spacing.x,
                   actualRows * cellSize.y + (actualRows - 1) * spacing.y};
  float sx = StartOffset(0, required.x), sy = StartOffset(1, required.y);
  for (int i = 0; i < n; ++i) {
    int cx = i % perRow, cy = i / perRow;
    layout::SetChildAlongAxis(*children[static_cast<size_t>(i)], 0, sx + (cellSize.x + spacing.x) * cx, cellSize.x);
    layout::SetChildAlongAxis(*children[static_cast<size_t>(i)], 1, sy + (cellSize.y + spacing.y) * cy, cellSize.y);
  }
}

// ---------------------------------------------------------------- fitters

void SafeAreaFitter::Apply() {
  RectTransform* rt = rectTransform();
  if (!rt || Screen::width <= 0 || Screen::height <= 0) return;
  Rect safe = Screen::safeArea();
  float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  // Anchors are fractions of the parent, here taken from the screen: a safe area from y 100 to
  // 1900 on a height of 2000 gives 0.05 and 0.95. The rect matches the safe area when its parent
  // covers the screen.
  Vector2 amin{safe.x / w, safe.y / h}, amax{safe.xMax() / w, safe.yMax() / h};
  if (amin == rt->anchorMin && amax == rt->anchorMax && rt->sizeDelta() == Vector2{} &&
      rt->anchoredPosition() == Vector2{})
    return;
  rt->anchorMin = amin;
  rt->anchorMax = amax;
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
}

namespace {
void ApplyAspect(AspectRatioFitter& f, RectTransform& rt, int axis) {
  using M = AspectRatioFitter::AspectMode;
  // The ratio is width over height; zero or less counts as 1, which keeps the divisions below
  // valid.
  float aspect = f.aspectRatio > 0 ? f.aspectRatio : 1;
  switch (f.aspectMode) {
    case M::None:
      return;
    case M::WidthControlsHeight:
      // Waits for the vertical pass, when the width is settled: width 320 at aspect 1.6 gives
      // height 200.
      if (axis == 1) layout::SetSizeWithCurrentAnchors(rt, 1, rt.rect().width / aspect);
      return;
    case M::HeightControlsWidth:
      if (axis == 0) layout::SetSizeWithCurrentAnchors(rt, 0, rt.rect().height * aspect);
      return;
    case M::FitInParent:
    case M::EnvelopeParent: {
      // Both dimensions are set at once, in the horizontal pass.
      if (axis != 0) return;
      Vector2 ps = ParentSize(rt);
      Vector2 size = ps;
      bool fit = f.aspectMode == M::FitInParent;
      // The inner comparison is true when the parent is wider than the aspect. A 400x200 parent at
      // aspect 1 gives 200x200 when fitting and 400x400 when enveloping.
      if ((ps.y * aspect < ps.x) != fit) size.y = ps.x / aspect;
      else size.x = ps.y * aspect;
      // With anchors stretched over the parent, the delta is the difference to its size.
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
  // Fits to content before the groups run, since they read the rect's size to spread the children.
  if (auto* cf = rt.GetComponent<ContentSizeFitter>(); cf && cf->enabled()) {
    auto mode = axis == 0 ? cf->horizontalFit : cf->verticalFit;
    if (mode != ContentSizeFitter::FitMode::Unconstrained) {
      LayoutSizes s = layout::GetSizes(rt, axis);
      layout::SetSizeWithCurrentAnchors(rt, axis, mode == ContentSizeFitter::FitMode::MinSize ? s.min : s.preferred);
    }
  }
  for (auto* g : rt.GetComponents<LayoutGroup>())
    if (g->enabled()) g->SetAlongAxis(axis);
  // Walks the transform's own children, not LayoutChildren, so a child with ignoreLayout still
  // gets its subtree laid out. The descent stops at a child without a rect.
  for (Transform* c : rt.children())
    if (auto* crt = dynamic_cast<RectTransform*>(c)) Pass(*crt, axis);
}
}  // namespace

// The whole tree finishes the horizontal pass before the vertical one starts, because a flexible
// grid counts its columns from its width and WidthControlsHeight derives the height from it.
void LayoutRebuilder::RebuildTree(RectTransform& rect) {
  Pass(rect, 0);
  Pass(rect, 1);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) { RebuildTree(rect); }

// ---------------------------------------------------------------- reflection

ENGINE_ENUM(GridLayoutGroup::Constraint, {GridLayoutGroup::Constraint::Flexible, "Flexible"},
            {GridLayoutGroup::Constraint::FixedColumnCount, "FixedColumnCount"},
            {GridLayoutGroup::Constraint::FixedRowCount, "FixedRowCount"})
ENGINE_ENUM(ContentSizeFitter::FitMode, {ContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
            {ContentSizeFitter::FitMode::MinSize, "MinSize"},
            {ContentSizeFitter::FitMode::PreferredSize, "PreferredSize"})
ENGINE_ENUM(AspectRatioFitter::AspectMode, {AspectRatioFitter::AspectMode::None, "None"},
            {AspectRatioFitter::AspectMode::WidthControlsHeight, "WidthControlsHeight"},
            {AspectRatioFitter::AspectMode::HeightControlsWidth, "HeightControlsWidth"},
            {AspectRatioFitter::AspectMode::FitInParent, "FitInParent"},
            {AspectRatioFitter::AspectMode::EnvelopeParent, "EnvelopeParent"})

void RectOffset::Reflect(TypeBuilder<RectOffset>& t) {
  t.Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
}

void LayoutElement::Reflect(TypeBuilder<LayoutElement>& t) {
  // Negative sizes count as unset when GetSizes reads them.
  t.Field("ignoreLayout", &LayoutElement::ignoreLayout)
      .Field("minWidth", &LayoutElement::minWidth)
      .Field("minHeight", &LayoutElement::minHeight)
      .Field("preferredWidth", &LayoutElement::preferredWidth)
      .Field("preferredHeight", &LayoutElement::preferredHeight)
      .Field("flexibleWidth", &LayoutElement::flexibleWidth)
      .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

void LayoutGroup::Reflect(TypeBuilder<LayoutGroup>& t) {
  t.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}

void HorizontalOrVerticalLayoutGroup::Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t) {
  using G = HorizontalOrVerticalLayoutGroup;
  t.Field("spacing", &G::spacing)
      .Field("childForceExpandWidth", &G::childForceExpandWidth)
      .Field("childForceExpandHeight", &G::childForceExpandHeight)
      .Field("childControlWidth", &G::childControlWidth)
      .Field("childControlHeight", &G::childControlHeight);
}

void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup>& t) {
  // A constraintCount below 1 is read as 1 when measuring and placing.
  t.Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Field("constraint", &GridLayoutGroup::constraint)
      .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

void ContentSizeFitter::Reflect(TypeBuilder<ContentSizeFitter>& t) {
  t.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void AspectRatioFitter::Reflect(TypeBuilder<AspectRatioFitter>& t) {
  t.Field("aspectMode", &AspectRatioFitter::aspectMode).Field("aspectRatio", &AspectRatioFitter::aspectRatio);
}

ENGINE_REGISTER(LayoutElement)
ENGINE_REGISTER(LayoutGroup)
ENGINE_REGISTER(HorizontalOrVerticalLayoutGroup)
ENGINE_REGISTER(HorizontalLayoutGroup)
ENGINE_REGISTER(VerticalLayoutGroup)
ENGINE_REGISTER(GridLayoutGroup)
ENGINE_REGISTER(ContentSizeFitter)
ENGINE_REGISTER(AspectRatioFitter)
ENGINE_REGISTER(SafeAreaFitter)

}  // namespace engine
