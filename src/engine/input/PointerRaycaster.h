#pragma once
// The raycaster interface the UI layer implements per canvas.
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/PointerEventData.h"

namespace engine {

// Finds the interface objects under a screen point. The UI layer implements
// it per canvas and registers it while enabled.
class PointerRaycaster {
 public:
  virtual ~PointerRaycaster();
  // Appends the hits under the point, front-most first; true when any.
  // Only objects that block raycasts should be reported.
  virtual bool Raycast(Vector2 screenPosition, std::vector<PointerHit>& hits) = 0;
  // Higher first.
  virtual int Priority() const { return 0; }
};

}  // namespace engine
