#pragma once
// Lays its children out in a grid of equal cells, row by row, with a fixed
// column count, a fixed row count or as many columns as fit.
#include "engine/core/Math.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
  ENGINE_OBJECT(GridLayoutGroup, LayoutGroup)
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vector2 cellSize{100, 100};
  Vector2 spacing;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalcAlongAxis(int axis, float& min, float& preferred, float& flexible) override;
  void SetAlongAxis(int axis) override;
  static void Reflect(TypeBuilder<GridLayoutGroup>& t);
};

}  // namespace engine
