/*
 * Registers the core, render and interface types, the skeleton data loader and both skeleton
 * components, once per process.
 */
#include "engine/skeleton/SkeletonTypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/UiTypes.h"

namespace engine {
void RegisterSkeletonDataLoader();

void RegisterSkeletonTypes() {
  static bool done = false;
  if (done) return;
  // Set before the calls below, so a nested call returns at once.
  done = true;
  engine::RegisterCoreTypes();
  engine::RegisterRenderTypes();
  engine::RegisterUiTypes();
  RegisterSkeletonDataLoader();
  SkeletonAnimation::StaticType();
  SkeletonGraphic::StaticType();
}

}  // namespace engine
