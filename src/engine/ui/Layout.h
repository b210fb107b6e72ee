#pragma once
// Automatic layout: layout groups place and size their children, fitters
// size their own rect (content size, aspect ratio, the screen's safe area),
// and LayoutElement overrides the sizes a child asks for. Layout runs each
// frame before the interface is hit-tested or drawn, and on demand through
// LayoutRebuilder::ForceRebuildLayoutImmediate.
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                        LowerCenter, LowerRight };
inline const std::vector<std::pair<TextAnchor, const char*>>& EngineEnumNames(TextAnchor*) {
  static const std::vector<std::pair<TextAnchor, const char*>> names{
      {TextAnchor::UpperLeft, "UpperLeft"},     {TextAnchor::UpperCenter, "UpperCenter"},
      {TextAnchor::UpperRight, "UpperRight"},   {TextAnchor::MiddleLeft, "MiddleLeft"},
      {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
      {TextAnchor::LowerLeft, "LowerLeft"},     {TextAnchor::LowerCenter, "LowerCenter"},
      {TextAnchor::LowerRight, "LowerRight"}};
  return names;
}

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  static void Reflect(TypeBuilder<RectOffset>& t);
};

class LayoutElement : public UIBehaviour {
  ENGINE_OBJECT(LayoutElement, UIBehaviour)
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  static void Reflect(TypeBuilder<LayoutElement>& t);
};

class LayoutGroup : public UIBehaviour {
  ENGINE_OBJECT(LayoutGroup, UIBehaviour)
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Sizes this group asks of its parent along an axis (0 x, 1 y), from its
  // children: min, preferred, flexible.
  virtual void CalcAlongAxis(int /*axis*/, float& min, float& preferred, float& flexible) {
    min = preferred = flexible = 0;
  }
  // Places and sizes the children along an axis.
  virtual void SetAlongAxis(int /*axis*/) {}

  static void Reflect(TypeBuilder<LayoutGroup>& t);

 protected:
  float StartOffset(int axis, float requiredWithoutPadding) const;
  float AlignmentOnAxis(int axis) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  ENGINE_OBJECT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
 public:
  float spacing = 0;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  bool childControlWidth = true, childControlHeight = true;

  void CalcAlongAxis(int axis, float& min, float& preferred, float& flexible) override;
  void SetAlongAxis(int axis) override;
  static void Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t);

 protected:
  virtual bool isVertical() const = 0;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  ENGINE_OBJECT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
 protected:
  bool isVertical() const override { return false; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  ENGINE_OBJECT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
 protected:
  bool isVertical() const override { return true; }
};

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

class ContentSizeFitter : public UIBehaviour {
  ENGINE_OBJECT(ContentSizeFitter, UIBehaviour)
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  static void Reflect(TypeBuilder<ContentSizeFitter>& t);
};

class AspectRatioFitter : public UIBehaviour {
  ENGINE_OBJECT(AspectRatioFitter, UIBehaviour)
 public:
  enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
  AspectMode aspectMode = AspectMode::None;
  float aspectRatio = 1;  // width / height
  static void Reflect(TypeBuilder<AspectRatioFitter>& t);
};

// Fits its rect transform to Screen::safeArea(): anchors from the safe
// rectangle over the screen size, no offsets. Follows changes each frame.
class SafeAreaFitter : public UIBehaviour {
  ENGINE_OBJECT(SafeAreaFitter, UIBehaviour)
 public:
  void Apply();
  static void Reflect(TypeBuilder<SafeAreaFitter>&) {}
};

// Sizes along an axis that the layout sees for a rect (its LayoutElement,
// layout group and graphic combined).
struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};

class LayoutRebuilder {
 public:
  // Lays out `rect` and everything below it now.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  static void ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (rect) ForceRebuildLayoutImmediate(*rect);
  }
  // The same, used by the interface system every frame.
  static void RebuildTree(RectTransform& rect);
};

namespace layout {
LayoutSizes GetSizes(RectTransform& rt, int axis);
// Sets one axis of `rt` to sit at `pos` from the parent's left (x) or top
// (y) edge, with `size` (the current size when negative).
void SetChildAlongAxis(RectTransform& rt, int axis, float pos, float size = -1);
void SetSizeWithCurrentAnchors(RectTransform& rt, int axis, float size);
}  // namespace layout

}  // namespace engine
