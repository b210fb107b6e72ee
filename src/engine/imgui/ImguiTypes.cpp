/*
 * Registers the core, render and input types on the first call and does nothing on later ones.
 */
#include "engine/imgui/ImguiTypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/render/RenderTypes.h"

namespace engine {
void RegisterImguiTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterCoreTypes();
  engine::RegisterRenderTypes();
  engine::RegisterInputTypes();
}

}  // namespace engine
