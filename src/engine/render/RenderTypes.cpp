/*
 * Sets up the types rendering depends on, then calls StaticType on the renderer classes, once per
 * run.
 */
#include "engine/render/RenderTypes.h"

#include "engine/camera/CameraTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
void RegisterSpriteLoader();

void RegisterRenderTypes() {
  static bool done = false;
  if (done) return;
  // Set before the calls below, so a nested call returns at once.
  done = true;
  engine::RegisterCoreTypes();
  engine::RegisterCameraTypes();
  RegisterSpriteLoader();
  Renderer::StaticType();
  SpriteRenderer::StaticType();
  SpriteMask::StaticType();
  SortingGroup::StaticType();
  LineRenderer::StaticType();
}

}  // namespace engine
