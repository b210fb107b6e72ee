/*
 * Registers the platform, render and input types and touches AdOverlay's static type, once per
 * process, as a static flag ends later calls.
 */
#include "platform_view/PlatformViewTypes.h"

#include "engine/input/InputTypes.h"
#include "engine/render/RenderTypes.h"
#include "platform/PlatformTypes.h"
#include "platform_view/AdOverlay.h"

namespace platform {
void RegisterPlatformViewTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::RegisterPlatformTypes();
  engine::RegisterRenderTypes();
  engine::RegisterInputTypes();
  AdOverlay::StaticType();
}

}  // namespace platform
