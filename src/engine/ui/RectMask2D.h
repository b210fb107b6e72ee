#pragma once
// Clips its children to its rect (the screen-aligned bounds of the rect),
// without a graphic of its own.
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectMask2D : public UIBehaviour {
  ENGINE_OBJECT(RectMask2D, UIBehaviour)
 public:
  static void Reflect(TypeBuilder<RectMask2D>& t);
};

}  // namespace engine
