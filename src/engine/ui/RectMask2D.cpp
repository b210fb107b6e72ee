/*
 * Registers the mask component, which has no fields to reflect.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/Serialize.h"

namespace engine {

void RectMask2D::Reflect(TypeBuilder<RectMask2D>&) {}

ENGINE_REGISTER(RectMask2D)

}  // namespace engine
