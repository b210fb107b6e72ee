/*
 * Calls RegisterCoreTypes once; a static flag turns repeated calls into no-ops.
 */
#include "engine/localization/LocalizationTypes.h"

#include "engine/core/CoreTypes.h"

namespace engine {
void RegisterLocalizationTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterCoreTypes();
}

}  // namespace engine
