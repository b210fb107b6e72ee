#pragma once
// Clips its children to its rect; draws its own graphic when showMaskGraphic.
// Masks clip to the rectangle (the screen-aligned bounds of the rect),
// whatever the sprite's shape.
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Mask : public UIBehaviour {
  ENGINE_OBJECT(Mask, UIBehaviour)
 public:
  bool showMaskGraphic = true;
  static void Reflect(TypeBuilder<Mask>& t);
};

}  // namespace engine
