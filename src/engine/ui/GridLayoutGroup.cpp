/*
 * Reports how much room a grid of equal cells wants and then places the cells. CalcAlongAxis
 * derives columns and rows from the child count and the constraint; SetAlongAxis makes that choice
 * again against the real rect and positions the children by index. The horizontal pass has to
 * finish first, because a flexible grid's height depends on how many columns its width holds.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Serialize.h"
#include "engine/ui/LayoutInternal.h"

namespace engine {

using detail::LayoutChildren;

namespace {
// Division rounded up, for the lines needed to hold a items at b per line: 7 items at 3 give (7 +
// 2) / 3 = 3.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
}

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
      // A flexible grid prefers a near-square shape: 7 children give ceil(2.65) = 3 columns.
      prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float pad = static_cast<float>(padding.horizontal());
    // The step includes a gap that the last column does not need: 3 columns of 100 with spacing 10
    // take 3 * 110 - 10 = 320 plus padding.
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
    // One extra spacing makes up for the gap missing after the last column, and 0.001 keeps an
    // exact fit from rounding down: 320 wide gives 330.001 / 110 = 3 columns.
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
    // Avoids dividing by zero or a negative step; the huge column count puts the children in one
    // row.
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
  int perRow = cols;
  // The block to align counts just the occupied columns, so 2 children in a 5-column grid are
  // aligned as 2 columns; perRow keeps the full count for wrapping.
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

ENGINE_ENUM(GridLayoutGroup::Constraint, {GridLayoutGroup::Constraint::Flexible, "Flexible"},
            {GridLayoutGroup::Constraint::FixedColumnCount, "FixedColumnCount"},
            {GridLayoutGroup::Constraint::FixedRowCount, "FixedRowCount"})

void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup>& t) {
  t.Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Field("constraint", &GridLayoutGroup::constraint)
      .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

ENGINE_REGISTER(GridLayoutGroup)

}  // namespace engine
