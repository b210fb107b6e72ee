/*
 * Runs the core, camera, render and UI type registrations on the first call; later calls return at
 * once.
 */
#include "engine/tween/TweenTypes.h"

#include "engine/camera/CameraTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine {
void RegisterTweenTypes() {
  static bool done = false;
  if (done) return;
  // Set before the calls below, so that one leading back here returns instead of recursing.
  done = true;
  engine::RegisterCoreTypes();
  engine::RegisterCameraTypes();
  engine::RegisterRenderTypes();
  engine::RegisterUiTypes();
}

}  // namespace engine
