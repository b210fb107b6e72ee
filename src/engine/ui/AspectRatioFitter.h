#pragma once
// Keeps its rect at a width-to-height ratio: one side follows the other, or
// the rect fits inside or envelops its parent.
#include "engine/ui/UIBehaviour.h"

namespace engine {

class AspectRatioFitter : public UIBehaviour {
  ENGINE_OBJECT(AspectRatioFitter, UIBehaviour)
 public:
  enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
  AspectMode aspectMode = AspectMode::None;
  float aspectRatio = 1;  // width / height
  static void Reflect(TypeBuilder<AspectRatioFitter>& t);
};

}  // namespace engine
