#pragma once
// The layout pass: fitters size their own rect (content size, aspect
// ratio, the screen's safe area), layout groups place and size their
// children, widths first, then heights. It runs each frame before the
// interface is hit-tested or drawn, and on demand.
#include "engine/core/RectTransform.h"

namespace engine {

class LayoutRebuilder {
 public:
  // Lays out `rect` and everything below it now.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  // The same for a pointer; a null rect does nothing.
  static void ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (rect) ForceRebuildLayoutImmediate(*rect);
  }
  // The same, used by the interface system every frame.
  static void RebuildTree(RectTransform& rect);
};

}  // namespace engine
