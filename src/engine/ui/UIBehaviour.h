#pragma once
// Base of the interface components: scripts, so they get per-frame hooks.
#include "engine/core/RectTransform.h"
#include "engine/core/Script.h"

namespace engine {

class UIBehaviour : public Script {
  ENGINE_OBJECT(UIBehaviour, Script)
 public:
  // The object's transform as a rect transform (null when it has a plain transform).
  RectTransform* rectTransform() const;
  // Enabled and on an active object.
  bool IsActive() const { return isActiveAndEnabled(); }
};

}  // namespace engine
