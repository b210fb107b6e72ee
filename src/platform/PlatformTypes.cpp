/*
 * Registers the engine's core and net types, doing the work on the first call only.
 */
#include "platform/PlatformTypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/net/NetTypes.h"

namespace platform {
void RegisterPlatformTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterCoreTypes();
  engine::RegisterNetTypes();
}

}  // namespace platform
