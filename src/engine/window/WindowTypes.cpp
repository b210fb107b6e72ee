/*
 * Runs the render and input registrations that the window needs, once per process.
 */
#include "engine/window/WindowTypes.h"

#include "engine/input/InputTypes.h"
#include "engine/render/RenderTypes.h"

namespace engine {
void RegisterWindowTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterRenderTypes();
  engine::RegisterInputTypes();
}

}  // namespace engine
