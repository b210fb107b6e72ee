/*
 * Turns a group's padding and childAlignment into the offset at which its row, column or grid of
 * children begins, and registers these fields.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Serialize.h"
#include "engine/ui/LayoutInternal.h"

namespace engine {

using detail::Axis;

float LayoutGroup::AlignmentOnAxis(int axis) const {
  // Relies on TextAnchor listing its values row by row: LowerCenter is 7, so x gives 7 % 3 = 1, or
  // 0.5, and y gives 7 / 3 = 2, or 1.
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  float available = Axis(rectTransform()->rect().size(), axis);
  // With width 300, padding 10 + 10 and 200 required, 80 is left; centred, the start is 10 + 40 =
  // 50. Content that is too large makes this negative, so a centred start moves back.
  float surplus = available - (requiredWithoutPadding + pad);
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void RectOffset::Reflect(TypeBuilder<RectOffset>& t) {
  t.Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
}

void LayoutGroup::Reflect(TypeBuilder<LayoutGroup>& t) {
  t.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}

ENGINE_REGISTER(LayoutGroup)

}  // namespace engine
