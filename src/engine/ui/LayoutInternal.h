#pragma once
// What the layout components and the layout pass share; included by their
// .cpp files only.
#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"

namespace engine {

// Sizes along an axis that the layout sees for a rect (its LayoutElement,
// layout group and graphic combined).
struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};

namespace layout {
LayoutSizes GetSizes(RectTransform& rt, int axis);
// Sets one axis of `rt` to sit at `pos` from the parent's left (x) or top
// (y) edge, with `size` (the current size when negative).
void SetChildAlongAxis(RectTransform& rt, int axis, float pos, float size = -1);
void SetSizeWithCurrentAnchors(RectTransform& rt, int axis, float size);
}  // namespace layout

namespace detail {
inline float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
inline void SetAxis(Vector2& v, int axis, float f) { (axis == 0 ? v.x : v.y) = f; }
inline bool Near(float a, float b) { return std::fabs(a - b) < 1e-4f; }
// Active children with a rect that take part in their parent's layout.
std::vector<RectTransform*> LayoutChildren(const RectTransform& rt);
// The parent's rect size (zero under a parent without a rect).
Vector2 ParentSize(const RectTransform& rt);
}  // namespace detail

}  // namespace engine
