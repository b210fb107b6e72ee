/*
 * Registers core and render types before ParticleSystem, once; the flag is set first, so nested
 * calls return immediately.
 */
#include "engine/particles/ParticlesTypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderTypes.h"

namespace engine {
void RegisterParticlesTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterCoreTypes();
  engine::RegisterRenderTypes();
  ParticleSystem::StaticType();
}

}  // namespace engine
