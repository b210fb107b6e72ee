/*
 * Registers the camera component type once, after the core types; later calls do nothing.
 */
#include "engine/camera/CameraTypes.h"

#include "engine/camera/Camera.h"
#include "engine/core/CoreTypes.h"

namespace engine {
void RegisterCameraTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterCoreTypes();
  Camera::StaticType();
}

}  // namespace engine
