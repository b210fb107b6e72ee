#pragma once
// Sizes its own rect to the minimum or preferred size of its content (its
// layout group, graphic and LayoutElement), per axis.
#include "engine/ui/UIBehaviour.h"

namespace engine {

class ContentSizeFitter : public UIBehaviour {
  ENGINE_OBJECT(ContentSizeFitter, UIBehaviour)
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  static void Reflect(TypeBuilder<ContentSizeFitter>& t);
};

}  // namespace engine
