/*
 * Registers the core types once; later calls return at the flag.
 */
#include "engine/net/NetTypes.h"

#include "engine/core/CoreTypes.h"

namespace engine {
void RegisterNetTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterCoreTypes();
}

}  // namespace engine
