/*
 * Registers the animation layer on the first call and returns at once on later ones: core and
 * render types first, then the two asset loaders, then the component types.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/CoreTypes.h"
#include "engine/render/RenderTypes.h"

namespace engine {
void RegisterAnimationClipLoader();
void RegisterAnimatorControllerLoader();

void RegisterAnimTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterCoreTypes();
  engine::RegisterRenderTypes();
  RegisterAnimationClipLoader();
  RegisterAnimatorControllerLoader();
  Animator::StaticType();
  Animation::StaticType();
}

}  // namespace engine
