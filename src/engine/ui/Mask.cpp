/*
 * Registers the mask component and its one field by name.
 */
#include "engine/ui/Mask.h"

#include "engine/core/Serialize.h"

namespace engine {

void Mask::Reflect(TypeBuilder<Mask>& t) { t.Field("showMaskGraphic", &Mask::showMaskGraphic); }

ENGINE_REGISTER(Mask)

}  // namespace engine
