#pragma once
// Overrides the sizes a child asks of its layout group (negative: not set),
// or takes it out of the layout (ignoreLayout).
#include "engine/ui/UIBehaviour.h"

namespace engine {

class LayoutElement : public UIBehaviour {
  ENGINE_OBJECT(LayoutElement, UIBehaviour)
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  static void Reflect(TypeBuilder<LayoutElement>& t);
};

}  // namespace engine
