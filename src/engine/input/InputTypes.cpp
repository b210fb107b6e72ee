/*
 * Registers the core, camera, physics and render types; the static flag, set before the calls,
 * makes later calls do nothing.
 */
#include "engine/input/InputTypes.h"

#include "engine/camera/CameraTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"

namespace engine {
void RegisterInputTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterCoreTypes();
  engine::RegisterCameraTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();
}

}  // namespace engine
