/*
 * A raycaster being destroyed takes itself off the input system, if there is one.
 */
#include "engine/input/PointerRaycaster.h"

#include "engine/input/InputSystem.h"

namespace engine {

PointerRaycaster::~PointerRaycaster() {
  if (auto* s = InputSystem::Find()) s->RemoveRaycaster(this);
}

}  // namespace engine
