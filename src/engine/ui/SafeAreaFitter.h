#pragma once
// Fits its rect transform to Screen::safeArea(): anchors from the safe
// rectangle over the screen size, no offsets. Follows changes each frame.
#include "engine/ui/UIBehaviour.h"

namespace engine {

class SafeAreaFitter : public UIBehaviour {
  ENGINE_OBJECT(SafeAreaFitter, UIBehaviour)
 public:
  // Sets the anchors to the current safe area now (the layout pass calls it each frame).
  void Apply();
  static void Reflect(TypeBuilder<SafeAreaFitter>&) {}
};

}  // namespace engine
