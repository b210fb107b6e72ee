#pragma once
// Base of the layout groups, which place and size their active children
// (those without an ignoring LayoutElement) inside their padding.
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  // left + right, in canvas units.
  int horizontal() const { return left + right; }
  // top + bottom, in canvas units.
  int vertical() const { return top + bottom; }
  static void Reflect(TypeBuilder<RectOffset>& t);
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

}  // namespace engine
