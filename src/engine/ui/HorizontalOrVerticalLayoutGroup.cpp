/*
 * Arranges children one after another along the group's main axis and stretches or aligns them
 * across it. CalcAlongAxis adds up the children's sizes or takes their maximum, depending on the
 * axis; SetAlongAxis uses those totals to share out the real size and writes positions through the
 * layout helpers. Both get a child's sizes from ChildSizes, so measuring and placing agree on
 * them.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "engine/ui/LayoutInternal.h"

namespace engine {

using detail::Axis;
using detail::LayoutChildren;

namespace {
// An uncontrolled child counts with its present size as both minimum and preferred; a controlled
// one is measured through its own layout components.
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
  // Forced expansion gives a share of at least 1 and keeps a larger flexible value.
  if (expand) fx = std::max(fx, 1.f);
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, float& totalMin, float& totalPreferred,
                                                    float& totalFlexible) {
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  // True across the main axis: for a row at axis 1, false != true.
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
  // The loop added a spacing for each child, one more than there are gaps.
  if (!alongOther && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
}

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
      // A flexible child takes the inner size, others stop at preferred: inner 180 with minimum 20
      // and preferred 50 gives 180 or 50. The minimum wins when the room is smaller.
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
  if (surplus > 0) {
    // StartOffset adds the padding itself, so it is taken off the total here.
    if (totalFlexible == 0) pos = StartOffset(axis, totalPreferred - pad);
    else flexMultiplier = surplus / totalFlexible;
  }
  float minMaxLerp = 0;
  // Between the minimum and preferred totals the children grow in step: totals 100 and 300 in a
  // size of 200 give 0.5. The test avoids dividing by zero.
  if (totalMin != totalPreferred) minMaxLerp = Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
  for (auto* c : children) {
    float mn, pf, fx;
    ChildSizes(*c, axis, control, expand, mn, pf, fx);
    float childSize = Mathf::Lerp(mn, pf, minMaxLerp) + fx * flexMultiplier;
    if (control) {
      layout::SetChildAlongAxis(*c, axis, pos, childSize);
    } else {
      // The child keeps its own size and is aligned inside the slot of childSize.
      float offset = (childSize - Axis(c->rect().size(), axis)) * align;
      layout::SetChildAlongAxis(*c, axis, pos + offset);
    }
    pos += childSize + spacing;
  }
}

void HorizontalOrVerticalLayoutGroup::Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t) {
  using G = HorizontalOrVerticalLayoutGroup;
  t.Field("spacing", &G::spacing)
      .Field("childForceExpandWidth", &G::childForceExpandWidth)
      .Field("childForceExpandHeight", &G::childForceExpandHeight)
      .Field("childControlWidth", &G::childControlWidth)
      .Field("childControlHeight", &G::childControlHeight);
}

ENGINE_REGISTER(HorizontalOrVerticalLayoutGroup)
ENGINE_REGISTER(HorizontalLayoutGroup)
ENGINE_REGISTER(VerticalLayoutGroup)

}  // namespace engine
